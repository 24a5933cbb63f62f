/*
 * Turns an open guide into one JSON object, either indented or on a single line. The work has two
 * passes: reachedOffsets() first walks the guide and collects sorted offsets, then guideJson()
 * reads each of those entries again through one reused DumpEntry and writes it at once. The offset
 * pass can run in three ways, depending on whether a visitor is given and whether the guide holds
 * its stored bytes. Both public dump functions share guideJson() and differ only in the writer's
 * layout.
 */
#include "quillo-dump/guide_dump.h"

#include "guide/guide_walk.h"
#include "guide/record_layout.h"
#include "guide/resident_window.h"
#include "quillo-dump/dump_entry.h"
#include "quillo-dump/json_writer.h"

#include <algorithm>

namespace quillo {

namespace {

// Expects `e` to have just read the entry at `offset`. DumpEntry hands out its strings through a
// cursor, so the loops here must write each string once and in stored order; the offsets are
// fetched by index.
void entry(JsonWriter& w, std::int32_t offset, DumpEntry& e) {
    w.beginObject();
    w.key("offset");
    w.value(offset);
    w.key("kind");
    w.value(e.isShort() ? "short" : "long");
    w.key("prev");
    w.value(e.previous());
    w.key("next");
    w.value(e.next());
    // Each link: its text, then the offset it leads to.
    const auto link = [&w](auto writeText, std::int32_t target) {
        w.beginObject();
        w.key("text");
        w.stringWrittenBy(writeText);
        w.key("offset");
        w.value(target);
        w.endObject();
    };
    if (e.isShort()) {
        w.key("items");
        w.beginArray();
        for (std::size_t i = 0; i < e.itemCount(); ++i)
            link([&e](OutputBuffer& out) { e.writeItem(out); }, e.itemOffset(i));
        w.endArray();
    } else {
        // The text goes before the see-also strings because the cursor moves through the record in
        // that order.
        w.key("text");
        w.stringWrittenBy([&e](OutputBuffer& out) { e.writeText(out); });
        w.key("see_also");
        w.beginArray();
        for (std::size_t i = 0; i < e.seeAlsoCount(); ++i)
            link([&e](OutputBuffer& out) { e.writeSeeAlso(out); }, e.seeAlsoOffset(i));
        w.endArray();
    }
    w.endObject();
}

} // namespace

// The binary search relies on `entries` being ascending, which reachedOffsets() ensures by sorting
// before it returns.
bool ReachedOffsets::reaches(std::int32_t offset) const {
    return std::binary_search(entries.begin(), entries.end(), offset);
}

ReachedOffsets reachedOffsets(const NgFile& ng, const std::function<void(const NgEntry&)>& visit) {
    ReachedOffsets reached;
    if (visit) {
        // The visitor runs during the walk, so it sees entries in walk order, not in the ascending
        // order of the result.
        reached.unreadable = walkGuide(ng, [&](const NgEntry& e) {
            reached.entries.push_back(e.offset());
            visit(e);
        });
    } else if (const Bytes file = ng.storedBytes(); !file.empty()) {
        // Only the offsets are wanted: the records' layouts give their links, read from the
        // stored file into one vector that the walk hands back for the next record.
        RecordLayout layout;
        // Holds about a window of a mapped guide, however large.
        ResidentWindow window(ng, file);
        reached.unreadable =
            walkGuideOffsets(ng, [&](std::int32_t offset, std::vector<std::int32_t>& links) {
                reached.entries.push_back(offset);
                if (!readRecordLayout(file, offset, layout)) return true;
                window.reachedRecord(offset, layout);
                // The swap gives the walk this record's links without copying them. It comes after
                // reachedRecord(), which still gets the layout with its links in place.
                links.swap(layout.links);
                return true;
            });
    } else {
        // The links give them without decoding any text.
        WalkedOffsets walked = walkGuideOffsets(ng);
        reached.entries = std::move(walked.entries);
        reached.unreadable = std::move(walked.unreadable);
    }
    // The walk reaches each offset once, so sorting leaves no two alike.
    std::sort(reached.entries.begin(), reached.entries.end());
    return reached;
}

namespace {

void guideJson(const NgFile& ng, JsonWriter& w, CodePageUsed codePage) {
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
    // Without menus the condition stops at once and the array stays empty.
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
            // menuItemOffset() counts from 1: the third item of the first menu (m = 0, j = 2) is
            // asked for as (1, 3).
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
    DumpEntry e(ng, Escaping::Json);
    for (const auto offset : reached.entries) {
        e.read(offset);
        entry(w, offset, e);
    }
    w.endArray();
    w.key("unreadable");
    w.beginArray();
    for (const auto o : reached.unreadable)
        w.value(o);
    w.endArray();
    w.key("code_page");
    w.beginObject();
    w.key("number");
    w.value(codePage.number);
    w.key("guessed");
    w.logical(codePage.guessed);
    w.endObject();
    w.endObject();
}

} // namespace

void dumpGuide(const NgFile& ng, std::ostream& out, CodePageUsed codePage) {
    JsonWriter w(out);
    guideJson(ng, w, codePage);
}

void dumpGuideJsonLine(const NgFile& ng, std::ostream& out, CodePageUsed codePage) {
    // One-line layout drops the indentation, but closing the outermost object still writes a line
    // feed, so successive guides land on separate lines.
    JsonWriter w(out, JsonLayout::OneLine);
    guideJson(ng, w, codePage);
}

} // namespace quillo
