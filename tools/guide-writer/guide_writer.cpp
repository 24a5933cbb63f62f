/*
 * Turns recipes for menus and entries into the bytes of a guide, and makes help files and large
 * random guides. Links hold entry indexes until build(), which first has layout() work out where
 * each entry will start and then writes the header, the menu records and the entry records with
 * those offsets filled in. The sizes added up in layout() must match, byte for byte, what
 * menuRecord() and entryRecord() produce; a change to one without the other makes links miss their
 * records.
 */
#include "guide-writer/guide_writer.h"

#include "guide/native_path.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace quillo::testing {

namespace {

// The header ends here: 48 bytes up to the credits and five credit fields of 66 bytes, 48 + 330 =
// 378.
constexpr std::size_t kFirstRecord = 378;

void putWord(std::vector<std::uint8_t>& out, std::int32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void putDword(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

void putString(std::vector<std::uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

// A 26-byte record header with every field zero, followed by `body`; then scrambled.
std::vector<std::uint8_t> record(std::vector<std::uint8_t> head,
                                 const std::vector<std::uint8_t>& body) {
    // entryRecord() fills all 26 bytes itself, while menuRecord() gives 6 and leaves the rest to
    // the padding. The XOR covers header and body but changes no length, so offsets are
    // unaffected.
    head.resize(26, 0);
    head.insert(head.end(), body.begin(), body.end());
    for (auto& b : head)
        b ^= 0x1A;
    return head;
}

} // namespace

// The id is the index in m_entries. Entries are not removed or reordered, so it stays valid and
// also gives the order in the file.
int GuideWriter::addEntry(EntrySpec entry) {
    m_entries.push_back(std::move(entry));
    return static_cast<int>(m_entries.size() - 1);
}

int GuideWriter::addShort(std::vector<Link> items) {
    EntrySpec e;
    e.isShort = true;
    e.items = std::move(items);
    return addEntry(std::move(e));
}

int GuideWriter::addLong(std::vector<std::string> lines, std::vector<Link> seeAlso) {
    EntrySpec e;
    e.lines = std::move(lines);
    e.seeAlso = std::move(seeAlso);
    return addEntry(std::move(e));
}

// Both links of each entry are replaced: with ids 4, 7, 9, entry 7 gets 4 and 9, while 4 has no
// previous and 9 no next entry.
void GuideWriter::chain(const std::vector<int>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        entry(ids[i]).prev = i > 0 ? Target::to(ids[i - 1]) : Target::none();
        entry(ids[i]).next = i + 1 < ids.size() ? Target::to(ids[i + 1]) : Target::none();
    }
}

std::vector<std::uint8_t> GuideWriter::menuRecord(const MenuSpec& m, const Layout& at) const {
    const std::size_t n = m.items.size();
    std::vector<std::uint8_t> body;
    for (const Link& item : m.items)
        putDword(body, resolve(item.target, at));
    // Eight zero bytes for each string, the title included: two items take 8 bytes of offsets and
    // 24 of zeros before the title.
    body.resize(body.size() + 8 * (n + 1), 0);
    putString(body, m.title);
    for (const Link& item : m.items)
        putString(body, item.text);
    std::vector<std::uint8_t> head;
    putWord(head, 2);
    // An override changes just the stored word; the body is written in full, so the records after
    // it stay where layout() puts them.
    putWord(head, m.bodyLength.value_or(static_cast<std::int16_t>(body.size())));
    putWord(head, m.stringCount.value_or(static_cast<std::int16_t>(n + 1)));
    return record(head, body);
}

std::vector<std::uint8_t> GuideWriter::entryRecord(const EntrySpec& e, const Layout& at) const {
    std::vector<std::uint8_t> body;
    std::int32_t seeAlsoPos = 0;
    std::size_t count = 0;
    if (e.isShort) {
        count = e.items.size();
        for (const Link& item : e.items) {
            putWord(body, 0);
            putDword(body, resolve(item.target, at));
        }
        for (const Link& item : e.items)
            putString(body, item.text);
    } else {
        count = e.lines.size();
        for (const std::string& line : e.lines)
            putString(body, line);
        if (!e.seeAlso.empty() || e.seeAlsoCount) {
            // Counted from the start of the body: after the lines "ab" and "c" it is 3 + 2 = 5.
            // Without a block it stays 0.
            seeAlsoPos = static_cast<std::int32_t>(body.size());
            putWord(body, e.seeAlsoCount.value_or(static_cast<std::int16_t>(e.seeAlso.size())));
            for (const Link& s : e.seeAlso)
                putDword(body, resolve(s.target, at));
            for (const Link& s : e.seeAlso)
                putString(body, s.text);
        }
    }
    // Length, line count and see-also position go into signed 16-bit words, and none of them can
    // exceed the body size, so this one check covers them.
    if (body.size() > 0x7FFF) throw std::length_error("entry body longer than a record can hold");
    std::vector<std::uint8_t> head;
    putWord(head, e.kindWord.value_or(e.isShort ? 0 : 1));
    putWord(head, e.bodyLength.value_or(static_cast<std::int16_t>(body.size())));
    putWord(head, e.lineCount.value_or(static_cast<std::int16_t>(count)));
    putWord(head, e.seeAlsoPos.value_or(static_cast<std::int16_t>(seeAlsoPos)));
    putWord(head, e.fromLine);
    putDword(head, resolve(e.from, at));
    putWord(head, e.menu);
    putWord(head, e.menuItem);
    putDword(head, resolve(e.prev, at));
    putDword(head, resolve(e.next, at));
    return record(head, body);
}

std::int32_t GuideWriter::resolve(const Target& t, const Layout& at) const {
    return t.entry >= 0 ? at.at(static_cast<std::size_t>(t.entry)) : t.raw;
}

GuideWriter::Layout GuideWriter::layout() const {
    // Record sizes do not depend on offsets, so the layout is the running sum of their sizes.
    std::size_t at = kFirstRecord;
    for (const MenuSpec& m : m_menus) {
        // Per item 4 bytes of offset and 8 of zeros, then 8 more zeros and the strings with their
        // NULs. A menu "File" with the item "Open" has 12 + 8 + 5 + 5 = 30 bytes, so its record
        // takes 56 and an entry right after it starts at 378 + 56 = 434.
        std::size_t b = 12 * m.items.size() + 8 + m.title.size() + 1;
        for (const Link& i : m.items)
            b += i.text.size() + 1;
        at += 26 + b;
    }
    Layout offsets;
    offsets.reserve(m_entries.size());
    for (const EntrySpec& e : m_entries) {
        offsets.push_back(static_cast<std::int32_t>(at));
        std::size_t b = 0;
        if (e.isShort) {
            for (const Link& l : e.items)
                b += 6 + l.text.size() + 1;
        } else {
            for (const std::string& l : e.lines)
                b += l.size() + 1;
            if (!e.seeAlso.empty() || e.seeAlsoCount) {
                b += 2;
                for (const Link& l : e.seeAlso)
                    b += 4 + l.text.size() + 1;
            }
        }
        at += 26 + b;
    }
    return offsets;
}

// Computed afresh on each call; adding a menu or changing a text afterwards can move the entry.
std::int32_t GuideWriter::offsetOf(int id) const {
    return layout().at(static_cast<std::size_t>(id));
}

std::vector<std::uint8_t> GuideWriter::build() const {
    std::vector<std::uint8_t> out(kFirstRecord, 0);
    for (std::size_t i = 0; i < 4 && i < magic.size(); ++i)
        out[i] = static_cast<std::uint8_t>(magic[i]);
    out[6] = menuCount.value_or(static_cast<std::uint8_t>(m_menus.size()));
    // The title field runs from 8 to 48; a title of 40 bytes or more fills it and leaves no NUL.
    std::copy_n(title.begin(), std::min<std::size_t>(title.size(), 40), out.begin() + 8);
    for (std::size_t i = 0; i < credits.size() && i < 5; ++i)
        std::copy_n(credits[i].begin(), std::min<std::size_t>(credits[i].size(), 66),
                    out.begin() + static_cast<std::ptrdiff_t>(48 + 66 * i));
    // Menu records come first yet point at entries behind them, so all offsets are needed before
    // the first record is written.
    const Layout at = layout();
    for (const MenuSpec& m : m_menus) {
        const auto r = menuRecord(m, at);
        out.insert(out.end(), r.begin(), r.end());
    }
    for (const EntrySpec& e : m_entries) {
        const auto r = entryRecord(e, at);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

bool GuideWriter::save(const std::string& path) const {
    return writeFile(path, build());
}

std::vector<std::uint8_t> scramble(const std::string& plain) {
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    for (auto& b : out)
        b ^= 0x1A;
    return out;
}

std::string blanks(std::uint8_t count) {
    return std::string("\xFF") + static_cast<char>(count);
}

std::vector<std::uint8_t> makeHelpFile(const HelpSpec& recipe) {
    std::vector<std::uint8_t> out(recipe.size, 0x20);
    const std::uint8_t magic[4] = {0x3F, 0x5F, 0x03, 0x00};
    for (std::size_t i = 0; i < 4 && i < out.size(); ++i)
        out[i] = recipe.helpMagic ? magic[i] : static_cast<std::uint8_t>('X');
    if (recipe.at) {
        const std::uint8_t sig[4] = {0x6C, 0x03, recipe.version, 0x00};
        std::vector<std::uint8_t> header(sig, sig + 4);
        // Four signature bytes and twelve fillers put the title 16 bytes in, at 616 when the
        // header is at 600.
        header.resize(16, 0x01);
        header.insert(header.end(), recipe.title.begin(), recipe.title.end());
        if (recipe.terminate) header.push_back(0);
        for (std::size_t i = 0; i < header.size() && *recipe.at + i < out.size(); ++i)
            out[*recipe.at + i] = header[i];
    }
    return out;
}

std::vector<std::uint8_t> makeLargeGuide(std::size_t bytes, std::uint32_t seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    const char* words[] = {"interrupt",    "register", "^BAX^N",  "returns", "the",  "function",
                           "^A1Fcall^A1F", "memory",   "segment", "offset",  "^C1A", "flag",
                           "carry",        "if",       "set",     "DOS"};
    const auto line = [&]() {
        std::string s;
        const int n = pick(3, 12);
        for (int i = 0; i < n; ++i) {
            s += words[pick(0, 15)];
            s +=
                pick(0, 5) == 0 ? blanks(static_cast<std::uint8_t>(pick(2, 20))) : std::string(" ");
        }
        return s;
    };
    GuideWriter w;
    w.title = "Large synthetic guide";
    w.credits = {"Written by the Quillo test support"};
    constexpr int kPerList = 100;
    constexpr int kMenus = 8;
    const std::size_t perLong = 26 + 40 * 60 + 60; // about 2.5 KB a long entry
    // For 1000000 bytes: an entry counts as 2486, a list of 100 as 248600, which gives 4 lists.
    const std::size_t lists = std::max<std::size_t>(1, bytes / (perLong * kPerList));
    std::vector<MenuSpec> menus(kMenus);
    for (int m = 0; m < kMenus; ++m)
        menus[static_cast<std::size_t>(m)].title = "Menu " + std::to_string(m + 1);
    int first = -1;
    for (std::size_t l = 0; l < lists; ++l) {
        std::vector<int> longs;
        std::vector<Link> items;
        for (int i = 0; i < kPerList; ++i) {
            std::vector<std::string> lines(static_cast<std::size_t>(pick(30, 50)));
            for (auto& s : lines)
                s = line();
            std::vector<Link> see;
            // No entry exists to point at until the first has been added; after that about one in
            // three gets the link.
            if (first >= 0 && pick(0, 2) == 0)
                see.push_back({"See the first entry", Target::to(first)});
            const int id = w.addLong(std::move(lines), std::move(see));
            if (first < 0) first = id;
            longs.push_back(id);
            items.push_back(
                {"Item " + std::to_string(l) + "." + std::to_string(i) + blanks(4) + line(),
                 Target::to(id)});
        }
        // The chain ends at the list's border. The list itself is added after its entries because
        // it needs their ids.
        w.chain(longs);
        const int list = w.addShort(std::move(items));
        menus[l % kMenus].items.push_back({"List " + std::to_string(l), Target::to(list)});
    }
    // Fewer than eight lists leave the last menus empty, and those are dropped.
    for (auto& m : menus)
        if (!m.items.empty()) w.addMenu(std::move(m));
    return w.build();
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(nativePath(path), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

} // namespace quillo::testing
