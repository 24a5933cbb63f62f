/*
 * Turns the line-based source into a GuideWriter, in steps that must keep their order. The read
 * loop gathers menus, entries and chains whose links are still names, so a link may name an entry
 * further down. Every entry then gets an id from the writer, names are resolved to ids, and menus
 * are added. Parents and chains come last, because they look entries up by id. The first error
 * stops the work with a message and no guide.
 */
#include "guide-writer/guide_source.h"

#include <map>
#include <sstream>
#include <vector>

namespace quillo::testing {

namespace {

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

struct PendingLink {
    std::string text;
    std::string name; // empty: leads nowhere
};

// The last " = " splits the line, so the text may contain one itself: "a = b = c" gives the text
// "a = b" and the name "c". Without a separator the whole line is text and the name stays empty.
PendingLink splitLink(std::string_view line) {
    const auto eq = line.rfind(" = ");
    if (eq == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, eq)), trim(line.substr(eq + 3))};
}

struct Entry {
    bool isShort = false;
    std::vector<PendingLink> items;
    std::vector<std::string> lines;
    std::vector<PendingLink> seeAlso;
    // Where the entry's directive stands; an unknown name in its links is reported there.
    int line = 0;
};

using Menus = std::vector<std::pair<std::string, std::vector<PendingLink>>>;

// Records in each entry where it belongs, as guide compilers do: an entry first reached from a
// menu item belongs to that item; one first reached from a list line records the list and the
// line, and belongs to the list's menu item. Entries nothing reaches belong nowhere.
void recordParents(GuideWriter& w, const std::map<std::string, int>& ids, const Menus& menus,
                   const std::vector<std::string>& order, std::map<std::string, Entry>& entries) {
    std::map<std::string, bool> placed;
    for (const std::string& name : order) {
        // Zero would stand for the first menu and its first item, so entries that nothing reaches
        // need -1.
        EntrySpec& e = w.entry(ids.at(name));
        e.menu = -1;
        e.menuItem = -1;
        e.from = Target::none();
    }
    std::vector<std::string> lists; // in the order they were placed
    const auto place = [&](const std::string& name, std::int16_t menu, std::int16_t item,
                           const std::string& parent, std::int16_t line) {
        // The first place found wins, and a list that leads back to itself or to an earlier list
        // is not queued again, so the walk ends.
        if (name.empty() || placed[name]) return;
        placed[name] = true;
        EntrySpec& e = w.entry(ids.at(name));
        e.menu = menu;
        e.menuItem = item;
        if (!parent.empty()) {
            e.from = Target::to(ids.at(parent));
            e.fromLine = line;
        }
        if (entries[name].isShort) lists.push_back(name);
    };
    for (std::size_t m = 0; m < menus.size(); ++m)
        for (std::size_t i = 0; i < menus[m].second.size(); ++i)
            place(menus[m].second[i].name, static_cast<std::int16_t>(m),
                  static_cast<std::int16_t>(i), {}, 0);
    // Lists are walked breadth first while place() appends to the same vector. Hence the index
    // instead of an iterator, and the copy of the name, which a reallocation would otherwise leave
    // dangling.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const std::string list = lists[k];
        const EntrySpec& parent = w.entry(ids.at(list));
        const auto& items = entries[list].items;
        for (std::size_t j = 0; j < items.size(); ++j)
            place(items[j].name, parent.menu, parent.menuItem, list, static_cast<std::int16_t>(j));
    }
}

} // namespace

std::optional<GuideWriter> compileGuideSource(std::string_view source, std::string* error) {
    const auto fail = [&](int line, const std::string& what) {
        if (error) *error = "line " + std::to_string(line) + ": " + what;
        return std::nullopt;
    };
    GuideWriter w;
    Menus menus;
    std::vector<std::string> order;
    std::map<std::string, Entry> entries;
    std::vector<std::vector<std::string>> chains;
    // Stays valid while entries grows, as a std::map does not move its elements; null means no
    // entry is open.
    Entry* current = nullptr;

    std::istringstream in{std::string(source)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const bool directive = !raw.empty() && raw[0] == '@';
        if (!directive) {
            // A text keeps its lines raw, blank ones and those starting with # included; only a
            // list skips them.
            if (current && !current->isShort) {
                current->lines.push_back(raw);
                continue;
            }
            const std::string t = trim(raw);
            if (t.empty() || t[0] == '#') continue;
            if (!current) return fail(number, "text outside an entry");
            current->items.push_back(splitLink(t));
            continue;
        }
        const auto space = raw.find(' ');
        // The @ is at index 0, so a space is at 1 or later and space - 1 cannot wrap: in "@title
        // Text" it is at 6, which leaves the five characters of "title".
        const std::string word =
            raw.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const std::string arg =
            space == std::string::npos ? std::string() : trim(raw.substr(space + 1));
        if (word == "title") {
            w.title = arg;
        } else if (word == "credit") {
            w.credits.push_back(arg);
        } else if (word == "menu") {
            menus.push_back({arg, {}});
            current = nullptr;
        } else if (word == "item") {
            if (menus.empty()) return fail(number, "@item before any @menu");
            menus.back().second.push_back(splitLink(arg));
        } else if (word == "short" || word == "long") {
            if (arg.empty() || entries.count(arg))
                return fail(number, "missing or repeated entry name");
            order.push_back(arg);
            current = &entries[arg];
            current->isShort = word == "short";
            current->line = number;
        } else if (word == "see") {
            if (!current || current->isShort) return fail(number, "@see outside a text");
            current->seeAlso.push_back(splitLink(arg));
        } else if (word == "chain") {
            std::istringstream names(arg);
            chains.emplace_back();
            for (std::string n; names >> n;)
                chains.back().push_back(n);
        } else {
            return fail(number, "unknown directive @" + word);
        }
    }

    std::map<std::string, int> ids;
    for (const std::string& name : order) {
        Entry& e = entries[name];
        // Trailing blank lines of a text are layout of the source, not of the entry.
        while (!e.isShort && !e.lines.empty() && trim(e.lines.back()).empty())
            e.lines.pop_back();
        // The links wait, since they may name entries that have no id yet.
        EntrySpec recipe;
        recipe.isShort = e.isShort;
        recipe.lines = e.lines;
        ids[name] = w.addEntry(std::move(recipe));
    }
    // target() has to return a Target, so it reports an unknown name here; callers check it after
    // each links() call.
    std::string missing;
    const auto target = [&](const std::string& name) {
        if (name.empty()) return Target::none();
        const auto it = ids.find(name);
        if (it == ids.end()) {
            missing = name;
            return Target::none();
        }
        return Target::to(it->second);
    };
    const auto links = [&](const std::vector<PendingLink>& pending) {
        std::vector<Link> out;
        for (const auto& l : pending)
            out.push_back({l.text, target(l.name)});
        return out;
    };
    for (const std::string& name : order) {
        EntrySpec& recipe = w.entry(ids[name]);
        recipe.items = links(entries[name].items);
        recipe.seeAlso = links(entries[name].seeAlso);
        if (!missing.empty()) return fail(entries[name].line, "no entry named " + missing);
    }
    for (std::size_t m = 0; m < menus.size(); ++m) {
        w.addMenu({menus[m].first, links(menus[m].second), {}, {}});
        if (!missing.empty()) return fail(0, "no entry named " + missing);
    }
    // Every link name is known to exist by now, which the ids.at() calls in recordParents() rely
    // on.
    recordParents(w, ids, menus, order, entries);
    for (const auto& c : chains) {
        std::vector<int> chainIds;
        for (const auto& n : c) {
            if (!ids.count(n)) return fail(0, "no entry named " + n + " in @chain");
            chainIds.push_back(ids[n]);
        }
        // Both neighbours are overwritten, so an entry named in two chains keeps those of the
        // later one.
        w.chain(chainIds);
    }
    return w;
}

} // namespace quillo::testing
