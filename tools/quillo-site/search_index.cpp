/*
 * Gathers the search data of all guides and writes it as scripts that hand it to quilloSearch. The
 * constructor sorts the characters of the code page into case classes, which later spell the
 * indexed words and name the word files. For each guide beginGuide comes first and records the
 * menus, then addEntry takes the entries; both add to the last guide in the list. Lists become
 * rows of the guide's items, while texts are split into words in a map shared by all guides. write
 * comes last, when all guides are in.
 */
#include "quillo-site/search_index.h"

#include "match/entry_location.h"
#include "match/matcher.h"
#include "quillo-dump/json_writer.h"
#include "quillo-dump/output_buffer.h"

#include <algorithm>
#include <variant>

namespace quillo {

namespace {

// Digits come out lowest first and are turned round at the end, the sign with them: 1234 is 34 *
// 36 + 10 and gives "ya", -36 gives "-10". Zero needs its own case, as the loop would give no
// digit.
std::string base36(long long value) {
    if (value == 0) return "0";
    const bool negative = value < 0;
    unsigned long long v =
        negative ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
    std::string digits;
    while (v > 0) {
        digits += "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
        v /= 36;
    }
    if (negative) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

void appendJsonString(OutputBuffer& out, std::u16string_view text) {
    out += '"';
    // The room allows six characters for each one of the text, the length of a JSON escape with
    // four hex digits. keepTo then keeps only what was written.
    out.keepTo(writeJsonEscaped(text, out.room(6 * text.size() + 16)));
    out += '"';
}

bool matchesOne(const Matcher& matcher, char16_t c) {
    return matcher.find(std::u16string_view(&c, 1)).has_value();
}

// A menu text as quick find shows it: its accelerator marks dropped, trimmed.
std::u16string shownPrompt(const std::u16string& text) {
    std::u16string shown;
    for (const char16_t c : text)
        if (c != u'&') shown += c;
    return std::u16string(trimmedText(shown));
}

} // namespace

// m_classOf has a place for each 16-bit value, so any character can be looked up without a range
// check; 0 means it has no class.
SearchIndex::SearchIndex(const CodePageTable& table) : m_table(table), m_classOf(0x10000, 0) {
    // The case classes as quick find makes them: in byte order, each character with those
    // after it that the matcher takes for it without regard to case.
    const auto word = Matcher::compile(u"\\w", {PatternSyntax::Regex, true, false});
    // Null if the pattern did not compile; then no character counts as part of a word.
    const auto* wordMatcher = std::get_if<Matcher>(&word);
    std::uint8_t classes = 0;
    for (std::size_t b = 0; b < table.size(); ++b) {
        const char16_t c = table[b];
        // Skips a character that an earlier one has taken in, or that stands in the table twice.
        if (m_classOf[c] != 0) continue;
        // Numbers start at 1, as 0 means no class. The first character met stands for its class:
        // 'A' comes before 'a' in ASCII order, so both are shown as 'A'.
        const std::uint8_t k = ++classes;
        m_classOf[c] = k;
        m_shownOf[k] = c;
        m_byteOf[k] = static_cast<std::uint8_t>(b);
        m_isWord[k] = wordMatcher && matchesOne(*wordMatcher, c);
        auto compiled = Matcher::compile(std::u16string(1, c), MatchOptions{});
        const auto* matcher = std::get_if<Matcher>(&compiled);
        // Without a matcher the character stays alone in its class.
        if (!matcher) continue;
        for (std::size_t other = b + 1; other < table.size(); ++other) {
            const char16_t d = table[other];
            // A character joins the first class that matches it and is not moved by a later one.
            if (m_classOf[d] == 0 && matchesOne(*matcher, d)) m_classOf[d] = k;
        }
    }
}

void SearchIndex::beginGuide(const std::string& folder, const NgFile& ng,
                             std::function<bool(std::int32_t)> hasPage) {
    // Only the address is kept, so the guide must stay open until its last entry is added.
    m_ng = &ng;
    m_hasPage = std::move(hasPage);
    // Places are numbered anew for each guide, so those of the guide before must go.
    m_whereOf.clear();
    m_guides.push_back({folder, ng.title(), {}, {}, {}, 0, 0});
    static const std::vector<NgMenu> none;
    const auto& menus = ng.menus() ? *ng.menus() : none;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        const int menu = static_cast<int>(m + 1);
        // Item 0 stands for the menu itself. Its row leads to the menu's first item, as a menu has
        // no entry of its own.
        addPrompt(shownPrompt(menus[m].title), whereOf(menu, 0), 'm', ng.menuItemOffset(menu, 1));
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            const int item = static_cast<int>(i + 1);
            addPrompt(shownPrompt(menus[m].items[i]), whereOf(menu, item), 'i',
                      ng.menuItemOffset(menu, item));
        }
    }
}

// Gives the number of a place in the guide's list, adding it at the first request. The pair is
// looked up first, so the entries of one menu item share a single text.
std::uint32_t SearchIndex::whereOf(int menu, int item) {
    const auto key = std::make_pair(menu, item);
    if (const auto it = m_whereOf.find(key); it != m_whereOf.end()) return it->second;
    static const std::vector<NgMenu> none;
    const auto& menus = m_ng->menus() ? *m_ng->menus() : none;
    std::u16string where = entryLocation(m_ng->title(), menus, menu, item);
    // A place without a text of its own is named by the guide alone.
    if (where.empty()) where = guideLocation(m_ng->title());
    auto& wheres = m_guides.back().wheres;
    const auto at = static_cast<std::uint32_t>(wheres.size());
    wheres.push_back(std::move(where));
    m_whereOf.emplace(key, at);
    return at;
}

void SearchIndex::appendShown(std::u16string_view text) {
    // Tabs and line ends of a text are shown as blanks: they part the index's fields.
    std::u16string& items = m_guides.back().items;
    // Only the part added now is changed; the tabs and line ends already there are the separators.
    const std::size_t at = items.size();
    items += text;
    std::replace_if(
        items.begin() + static_cast<std::ptrdiff_t>(at), items.end(),
        [](char16_t c) { return c == u'\t' || c == u'\n'; }, u' ');
    m_textCharacters += text.size();
}

void SearchIndex::addPrompt(std::u16string_view text, std::uint32_t where, char kind,
                            std::int32_t offset) {
    text = trimmedText(text);
    // A menu text with nothing left to show gets no row.
    if (text.empty()) return;
    // "text TAB place TAB kind TAB offset" (-1: no page), the numbers in base 36.
    appendShown(text);
    // Place 37 and offset 1234 of an item give "TAB 11 TAB i TAB ya" after the text.
    const std::string fields =
        "\t" + base36(where) + "\t" + kind + "\t" + base36(m_hasPage(offset) ? offset : -1) + "\n";
    // The fields are plain ASCII, so each char can be widened to a char16_t as it is.
    m_guides.back().items.append(fields.begin(), fields.end());
}

void SearchIndex::addEntry(const NgEntry& entry) {
    const std::uint32_t where = whereOf(entry.menu(), entry.menuItem());
    if (!entry.isShort()) {
        addWords(entry, where);
        return;
    }
    // A list: "TAB place TAB offset", then each line's text, an empty row for a line of
    // blanks only, which quick find passes over.
    std::u16string& items = m_guides.back().items;
    // The row begins with a TAB. No line of a list can hold one, since appendShown makes it a
    // blank, so a heading cannot be mistaken for a line.
    const std::string heading = "\t" + base36(where) + "\t" + base36(entry.offset()) + "\n";
    items.append(heading.begin(), heading.end());
    for (const auto& item : entry.items()) {
        // Blank lines keep their row, so the third row after the heading is the third item, which
        // has the id l3 on its page.
        appendShown(trimmedText(item));
        items += u'\n';
    }
}

void SearchIndex::addWords(const NgEntry& entry, std::uint32_t where) {
    Guide& g = m_guides.back();
    const auto guide = static_cast<std::uint32_t>(m_guides.size() - 1);
    // The texts of a guide are numbered in walk order; the guide's list of them gives each
    // one's offset (after the one before) and place.
    const auto number = static_cast<std::uint32_t>(g.texts++);
    if (number > 0) g.entries += ';';
    // Offsets 1000 and then 1234 are stored as "rs" and "6i", the second being 234. The difference
    // is negative if the walk steps back, which base36 writes with a sign.
    g.entries += base36(static_cast<long long>(entry.offset()) - g.lastOffset);
    g.entries += ',';
    g.entries += base36(where);
    g.lastOffset = entry.offset();

    const std::u16string_view all = entry.text();
    std::u16string word;
    // Ends the current word and records it for this text. Called with no word begun, as between
    // two blanks, it does nothing.
    const auto add = [&] {
        if (word.empty()) return;
        Postings& p = m_words[word];
        word.clear();
        // Per word: guides apart by '|', each "guide:" and the numbers of its texts that hold
        // the word, each after the one before, apart by ','.
        if (p.any && p.guide == guide) {
            // The word is already recorded for this text, so a repeat adds nothing.
            if (p.text == number) return;
            p.encoded += ',';
            // Texts 3 and 10 of guide 0 and text 5 of guide 2 give "0:3,7|2:5". The first number
            // after a guide is whole, the later ones are steps from the one before.
            p.encoded += base36(number - p.text);
        } else {
            if (p.any) p.encoded += '|';
            p.encoded += base36(guide);
            p.encoded += ':';
            p.encoded += base36(number);
        }
        p.any = true;
        p.guide = guide;
        p.text = number;
    };
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find(u"\r\n", start);
        // The last line may lack a line end; it then runs to the end of the text.
        const std::size_t stop = end == std::u16string_view::npos ? all.size() : end;
        m_textCharacters += stop - start;
        for (std::size_t i = start; i < stop; ++i) {
            // A character outside the code page has class 0 and parts words like a blank.
            const std::uint8_t k = m_classOf[all[i]];
            if (k != 0 && m_isWord[k]) {
                // Spelled with the character that stands for the class, so words differing only in
                // case share one entry.
                word += m_shownOf[k];
            } else {
                add();
            }
        }
        // A line end closes the word, so the end of one line does not join the start of the next.
        add();
        start = end == std::u16string_view::npos ? all.size() : end + 2;
    }
}

void SearchIndex::write(SiteFiles& files) {
    const auto writeFile = [&](const std::string& name, const auto& fill) {
        std::ostream& stream = files.start(name);
        {
            OutputBuffer out(stream);
            fill(out);
        }
        // The size is read after the buffer is gone, so its last bytes are counted, and before
        // finish() ends the file.
        m_indexBytes += static_cast<unsigned long long>(stream.tellp());
        files.finish();
    };
    // The words by shard, each shard's words in order: the same input gives the same files.
    std::map<std::string, std::vector<const std::pair<const std::u16string, Postings>*>> shards;
    for (const auto& pair : m_words) {
        const std::u16string& w = pair.first;
        static const char* const hex = "0123456789abcdef";
        std::string name;
        // The name is made of the bytes of the first two characters in hex, "__" filling in for a
        // missing one: "AB" gives "4142" and "A" gives "41__" where the table follows ASCII.
        for (std::size_t i = 0; i < 2; ++i) {
            if (i < w.size()) {
                const std::uint8_t b = m_byteOf[m_classOf[w[i]]];
                name += hex[b >> 4];
                name += hex[b & 15];
            } else {
                name += "__";
            }
        }
        // Holds pointers into m_words, which must not change until the shards are written.
        shards[name].push_back(&pair);
    }
    // The parts there are, so that the search asks for no part that is not.
    std::string names;
    // Each name is four characters long, so they can stand together without a separator.
    for (const auto& shard : shards)
        names += shard.first;
    writeFile("search/meta.js", [&](OutputBuffer& out) {
        std::u16string chars, shown;
        std::string words;
        // The three strings get one character for each byte of the table, so the same position in
        // each speaks of the same byte.
        for (std::size_t b = 0; b < m_table.size(); ++b) {
            const std::uint8_t k = m_classOf[m_table[b]];
            chars += m_table[b];
            shown += m_shownOf[k];
            words += m_isWord[k] ? '1' : '0';
        }
        out += "quilloSearch.meta({\"chars\":";
        appendJsonString(out, chars);
        out += ",\n\"classes\":";
        appendJsonString(out, shown);
        out += ",\n\"words\":\"";
        out += words;
        out += "\",\n\"parts\":\"";
        out += names;
        out += "\",\n\"guides\":[";
        for (std::size_t g = 0; g < m_guides.size(); ++g) {
            out += g == 0 ? "\n" : ",\n";
            out += "{\"folder\":\"";
            out += m_guides[g].folder;
            out += "\",\"title\":";
            appendJsonString(out, m_guides[g].title);
            out += ",\"wheres\":[";
            for (std::size_t w = 0; w < m_guides[g].wheres.size(); ++w) {
                if (w > 0) out += ',';
                appendJsonString(out, m_guides[g].wheres[w]);
            }
            out += "],\"texts\":\"";
            // Holds only base 36 digits, signs, commas and semicolons, so it needs no escaping.
            out += m_guides[g].entries;
            out += "\"}";
        }
        out += "]});\n";
    });
    writeFile("search/q.js", [&](OutputBuffer& out) {
        out += "quilloSearch.items([";
        for (std::size_t g = 0; g < m_guides.size(); ++g) {
            out += g == 0 ? "\n" : ",\n";
            // One string for each guide, in the same order as the guides of meta.js, as the rows
            // do not name their guide.
            appendJsonString(out, m_guides[g].items);
        }
        out += "]);\n";
    });
    for (auto& shard : shards) {
        const std::string& name = shard.first;
        auto& words = shard.second;
        // Sorts by the words themselves, not by the pointers, whose order could differ from run to
        // run.
        std::sort(words.begin(), words.end(),
                  [](const auto* a, const auto* b) { return a->first < b->first; });
        writeFile("search/w/" + name + ".js", [&](OutputBuffer& out) {
            out += "quilloSearch.words(\"";
            out += name;
            out += "\",{";
            for (std::size_t i = 0; i < words.size(); ++i) {
                out += i == 0 ? "\n" : ",\n";
                appendJsonString(out, words[i]->first);
                out += ":\"";
                // Made of base 36 numbers and the separators of addWords, so it goes between the
                // quotes as it is.
                out += words[i]->second.encoded;
                out += '"';
            }
            out += "});\n";
        });
    }
}

} // namespace quillo
