/*
 * Gathers the offsets of the entries a guide's menus lead to, and writes the guide as one JSON
 * object. dumpGuide() takes the header and menus first, then calls reachedOffsets() without a
 * visitor and reads each entry again by its offset to write it. JsonWriter places commas and
 * indents from its own nesting, so each begin needs its matching end, and each key its value
 * straight after.
 */
#include "quillo-dump/guide_dump.h"

#include "guide/guide_walk.h"
#include "quillo-dump/json_writer.h"

#include <algorithm>

namespace quillo {

namespace {

// Pairs texts and offsets by index, and the texts set the length: three texts with two offsets
// give a third object holding kNoEntry, while surplus offsets are dropped.
void links(JsonWriter& w, const TextList& texts, const std::vector<std::int32_t>& offsets) {
    w.beginArray();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        w.beginObject();
        w.key("text");
        w.value(texts[i]);
        w.key("offset");
        w.value(i < offsets.size() ? offsets[i] : kNoEntry);
        w.endObject();
    }
    w.endArray();
}

void entry(JsonWriter& w, const NgEntry& e) {
    w.beginObject();
    w.key("offset");
    w.value(e.offset());
    w.key("kind");
    w.value(e.isShort() ? "short" : "long");
    w.key("prev");
    w.value(e.previous());
    w.key("next");
    w.value(e.next());
    // The kind settles which keys follow: "items" for a list, "text" and "see_also" for a text.
    if (e.isShort()) {
        w.key("items");
        links(w, e.items(), e.itemOffsets());
    } else {
        w.key("text");
        w.value(e.text());
        w.key("see_also");
        links(w, e.seeAlso(), e.seeAlsoOffsets());
    }
    w.endObject();
}

} // namespace

bool ReachedOffsets::reaches(std::int32_t offset) const {
    // The binary search relies on `entries` being ascending, which reachedOffsets() sees to before
    // it returns.
    return std::binary_search(entries.begin(), entries.end(), offset);
}

ReachedOffsets reachedOffsets(const NgFile& ng, const std::function<void(const NgEntry&)>& visit) {
    ReachedOffsets reached;
    if (visit) {
        // `visit` sees the entries in the order of the walk; only the returned list is sorted.
        reached.unreadable = walkGuide(ng, [&](const NgEntry& e) {
            reached.entries.push_back(e.offset());
            visit(e);
        });
    } else {
        // Only the offsets are wanted: the links give them without decoding any text.
        WalkedOffsets walked = walkGuideOffsets(ng);
        reached.entries = std::move(walked.entries);
        reached.unreadable = std::move(walked.unreadable);
    }
    // The walk reaches each offset once, so sorting leaves no two alike.
    std::sort(reached.entries.begin(), reached.entries.end());
    return reached;
}

void dumpGuide(const NgFile& ng, std::ostream& out) {
    JsonWriter w(out);
    w.beginObject();
    w.key("magic");
    w.value(ng.header().substr(0, 2));
    w.key("title");
    w.value(ng.title());
    w.key("credits");
    w.beginArray();
    for (const auto& c : ng.credits())
        w.value(c);
    w.endArray();

    w.key("menus");
    w.beginArray();
    const auto& menus = ng.menus();
    // Without menus the loop doesn't run, and "menus" is still written, as an empty array.
    for (std::size_t m = 0; menus && m < menus->size(); ++m) {
        w.beginObject();
        w.key("title");
        w.value((*menus)[m].title);
        w.key("items");
        w.beginArray();
        for (std::size_t j = 0; j < (*menus)[m].items.size(); ++j) {
            w.beginObject();
            w.key("prompt");
            w.value((*menus)[m].items[j]);
            w.key("offset");
            // Menus and items count from 1 here: the first item of the second menu (m = 1, j = 0)
            // is asked for as (2, 1).
            w.value(ng.menuItemOffset(static_cast<int>(m + 1), static_cast<int>(j + 1)));
            w.endObject();
        }
        w.endArray();
        w.endObject();
    }
    w.endArray();

    const ReachedOffsets reached = reachedOffsets(ng);
    w.key("entries");
    w.beginArray();
    for (const auto offset : reached.entries)
        entry(w, ng.entryAt(offset));
    w.endArray();
    w.key("unreadable");
    w.beginArray();
    for (const auto o : reached.unreadable)
        w.value(o);
    w.endArray();
    // Closing the outermost object leaves no nesting, which makes the writer end the dump with a
    // line feed.
    w.endObject();
}

} // namespace quillo
