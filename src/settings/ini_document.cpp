/*
 * Finds and changes the keys of an INI text by byte offset. The constructor runs lineBreakAfter()
 * and describe() over the bytes once and keeps an entry for each section and key line; look-ups
 * walk those entries. Edits go either through replaceLines(), which patches the bytes and then the
 * index around the touched lines, or through replaceSection(), which builds new bytes and indexes
 * them all again. Both must leave the offsets matching m_bytes and the entries in line order,
 * since later look-ups and edits rely on that.
 */
#include "settings/ini_document.h"

#include <algorithm>
#include <utility>

namespace quillo {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i])) return false;
    return true;
}

enum class LineKind { Other, Section, Key };

/// What one line (without its line end) is, with offsets into it.
struct LineInfo {
    LineKind kind = LineKind::Other;
    std::size_t nameAt = 0; // of the section or key, blanks trimmed
    std::size_t nameSize = 0;
    std::size_t valueAt = 0; // key lines: where the value starts
};

/// Where a line of `bytes` that starts at `at` ends: its text ends at the first "\r\n", "\n" or
/// lone "\r", or at the end of the bytes; the next line starts after that line end.
struct LineBreak {
    std::size_t textEnd;
    std::size_t next;
};

LineBreak lineBreakAfter(std::string_view bytes, std::size_t at) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) return {bytes.size(), bytes.size()};
    const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    return {end, end + (crLf ? 2 : 1)};
}

// Offsets are relative to the line, and indexLines() adds where it starts. For "  Port = 80" the
// name is at 2 with size 4 and the value at 8, so the blank before 80 belongs to the value. A line
// that is no section or key comes back as Other with zero offsets.
LineInfo describe(std::string_view text, bool firstLine) {
    std::size_t at = firstLine && text.substr(0, kByteOrderMark.size()) == kByteOrderMark
                         ? kByteOrderMark.size()
                         : 0;
    at = text.find_first_not_of(kBlanks, at);
    // Only ";" marks a comment: a line such as "#a=1" goes on and is read as the key "#a".
    if (at == std::string_view::npos || text[at] == ';') return {};
    const auto offsetOf = [text](std::string_view part) {
        return static_cast<std::size_t>(part.data() - text.data());
    };
    if (text[at] == '[') {
        const auto close = text.find(']', at + 1);
        if (close == std::string_view::npos) return {};
        const std::string_view name = trimIniBlanks(text.substr(at + 1, close - at - 1));
        // An empty name views nothing in particular: it starts where the brackets do.
        return {LineKind::Section, name.empty() ? at : offsetOf(name), name.size(), 0};
    }
    const auto eq = text.find('=', at);
    if (eq == std::string_view::npos) return {};
    const std::string_view key = trimIniBlanks(text.substr(at, eq - at));
    if (key.empty()) return {};
    return {LineKind::Key, offsetOf(key), key.size(), eq + 1};
}

} // namespace

std::string_view trimIniBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(kBlanks);
    return s.substr(b, e - b + 1);
}

bool sameIniName(std::string_view a, std::string_view b) {
    return sameName(trimIniBlanks(a), trimIniBlanks(b));
}

IniDocument::IniDocument(std::string bytes, bool writable)
    : m_bytes(std::move(bytes)), m_writable(writable) {
    indexLines(0, m_bytes.size(), m_entries);
}

// The view points into m_bytes, so it holds only until the next assign() or replaceSection().
// Blanks after the "=" are part of it.
std::optional<std::string_view> IniDocument::find(std::string_view section, std::string_view key,
                                                  KeyMatch match) const {
    const auto index = keyEntry(section, key, match);
    if (!index) return std::nullopt;
    const Entry& entry = m_entries[*index];
    return std::string_view(m_bytes).substr(entry.valueAt, entry.textEnd - entry.valueAt);
}

bool IniDocument::assign(std::string_view section, std::string_view key, std::string_view value,
                         KeyMatch match) {
    if (const auto index = keyEntry(section, key, match)) {
        const Entry entry = m_entries[*index];
        if (std::string_view(m_bytes).substr(entry.valueAt, entry.textEnd - entry.valueAt) == value)
            return false;
        // The line keeps its own spelling of the key, the blanks before the "=" and its line end:
        // storing 90 in "Port = 80\r\n" gives "Port =90\r\n".
        std::string line = m_bytes.substr(entry.lineAt, entry.valueAt - entry.lineAt);
        line += value;
        line.append(m_bytes, entry.textEnd, entry.next - entry.textEnd);
        replaceLines(entry.lineAt, entry.next, line);
        return true;
    }
    const std::string eol(lineEnd());
    const std::string line = std::string(key) + "=" + std::string(value) + eol;
    if (const auto header = sectionEntry(section)) {
        // Stops at the last key before the next section line, or at the header itself when the
        // section has none, so comments below the last key end up under the new line.
        std::size_t after = *header;
        for (std::size_t i = *header + 1; i < m_entries.size(); ++i) {
            if (m_entries[i].kind == Kind::Section) break;
            after = i;
        }
        const Entry entry = m_entries[after];
        // Without a line end in between, the new key would run into this line. For "[A]\nx=1" and
        // y=2 the line at 4 is replaced by "x=1\ny=2\n", which also corrects where its entry says
        // the next line starts.
        if (entry.next == entry.textEnd) // the last line, and it has no line end yet
            replaceLines(entry.lineAt, entry.next,
                         m_bytes.substr(entry.lineAt, entry.textEnd - entry.lineAt) + eol + line);
        else
            replaceLines(entry.next, entry.next, line);
        return true;
    }
    appendSection(section, line);
    return true;
}

std::vector<IniEntry> IniDocument::entriesOf(std::string_view section) const {
    std::vector<IniEntry> entries;
    bool inSection = false;
    for (const Entry& entry : m_entries) {
        if (entry.kind == Kind::Section)
            inSection = sameName(name(entry), section);
        else if (inSection)
            entries.push_back({std::string(name(entry)),
                               m_bytes.substr(entry.valueAt, entry.textEnd - entry.valueAt)});
    }
    return entries;
}

// Copies the bytes once, leaving out the old key lines and putting the new ones in at insertAt.
// With q=9 for section A, "[A]\n;c\nx=1\n[B]\nz=0\n[A]\ny=2\n" becomes
// "[A]\n;c\nq=9\n[B]\nz=0\n[A]\n": the comment and the second header stay.
bool IniDocument::replaceSection(std::string_view section, const std::vector<IniEntry>& entries) {
    const std::string eol(lineEnd());
    std::string lines;
    for (const IniEntry& entry : entries)
        lines += entry.key + "=" + entry.value + eol;
    const auto header = sectionEntry(section);
    if (!header) {
        if (entries.empty()) return false;
        appendSection(section, lines);
        return true;
    }
    // Where the new lines go: at the first key of the first section, else after its header.
    const Entry& first = m_entries[*header];
    std::size_t insertAt = first.next;
    if (*header + 1 < m_entries.size() && m_entries[*header + 1].kind == Kind::Key)
        insertAt = m_entries[*header + 1].lineAt;
    else if (first.next == first.textEnd) // the header ends the bytes without a line end
        lines.insert(0, eol);

    std::string bytes;
    bytes.reserve(m_bytes.size() + lines.size());
    std::size_t copied = 0;
    // Appends what lies between the last copied or skipped byte and `at`. `at` must not be below
    // `copied`, or the length would wrap around; walking the entries in line order keeps to that.
    const auto copyTo = [&](std::size_t at) {
        bytes.append(m_bytes, copied, at - copied);
        copied = at;
    };
    bool inserted = false;
    bool inSection = false;
    for (const Entry& entry : m_entries) {
        if (entry.kind == Kind::Section) {
            inSection = sameName(name(entry), section);
            continue;
        }
        if (!inSection) continue;
        // The first matching key can lie in a later section of the same name; the new lines still
        // go to insertAt, and the text between the two is copied after them.
        if (!inserted && entry.lineAt >= insertAt) {
            copyTo(insertAt);
            bytes += lines;
            inserted = true;
        }
        copyTo(entry.lineAt);
        copied = entry.next;
    }
    if (!inserted) {
        copyTo(insertAt);
        bytes += lines;
    }
    copyTo(m_bytes.size());
    if (bytes == m_bytes) return false;
    m_bytes = std::move(bytes);
    m_entries.clear();
    indexLines(0, m_bytes.size(), m_entries);
    return true;
}

// Rewrites the last line together with the new section, so that replaceLines() gets whole lines
// and a last line without a line end is indexed anew. "[A]\nx=1" plus section B with "y=2\n"
// becomes "[A]\nx=1\n\n[B]\ny=2\n".
void IniDocument::appendSection(std::string_view section, std::string_view lines) {
    const std::string eol(lineEnd());
    std::size_t from = m_bytes.size();
    std::string added;
    if (!m_bytes.empty()) {
        // The last line, found from the start as the index reads lines.
        LineBreak last{0, 0};
        for (from = 0;; from = last.next) {
            last = lineBreakAfter(m_bytes, from);
            if (last.next == m_bytes.size()) break;
        }
        const std::string_view text = std::string_view(m_bytes).substr(from, last.textEnd - from);
        added = m_bytes.substr(from);
        if (last.textEnd == last.next) added += eol;
        // A blank line between the sections, unless the file ends with one.
        if (!trimIniBlanks(text).empty()) added += eol;
    }
    added += "[" + std::string(section) + "]" + eol + std::string(lines);
    replaceLines(from, m_bytes.size(), added);
}

std::string_view IniDocument::name(const Entry& entry) const {
    return std::string_view(m_bytes).substr(entry.nameAt, entry.nameSize);
}

// The first match wins, so find() and assign() do not see a later duplicate of the key. Under
// Exact, "a.txt" is passed over when "A.txt" is asked for, but the section is still compared
// without case.
std::optional<std::size_t> IniDocument::keyEntry(std::string_view section, std::string_view key,
                                                 KeyMatch match) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (entry.kind == Kind::Section)
            inSection = sameName(name(entry), section);
        else if (inSection &&
                 (match == KeyMatch::Exact ? name(entry) == key : sameName(name(entry), key)))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::sectionEntry(std::string_view section) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].kind == Kind::Section && sameName(name(m_entries[i]), section)) return i;
    return std::nullopt;
}

// Entries before `from` keep their offsets, those in the range are dropped and those from `to` on
// are shifted. With `from` equal to `to` nothing is dropped and the text is inserted. Both
// positions are looked up first, while the index still has its old offsets.
void IniDocument::replaceLines(std::size_t from, std::size_t to, std::string_view text) {
    const auto lineAtOrAfter = [this](std::size_t at) {
        return static_cast<std::size_t>(
            std::lower_bound(m_entries.begin(), m_entries.end(), at,
                             [](const Entry& e, std::size_t offset) { return e.lineAt < offset; }) -
            m_entries.begin());
    };
    const std::size_t first = lineAtOrAfter(from);
    const std::size_t last = lineAtOrAfter(to);
    m_bytes.replace(from, to - from, text);
    // Sizes wrap around as unsigned numbers: adding the wrapped difference moves back as well.
    const std::size_t shift = text.size() - (to - from);
    for (std::size_t i = last; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        for (std::size_t* offset :
             {&entry.lineAt, &entry.nameAt, &entry.valueAt, &entry.textEnd, &entry.next})
            *offset += shift;
    }
    std::vector<Entry> added;
    indexLines(from, from + text.size(), added);
    const auto at = m_entries.begin() + static_cast<std::ptrdiff_t>(first);
    const auto replaced =
        m_entries.erase(at, m_entries.begin() + static_cast<std::ptrdiff_t>(last));
    // Going in where the old entries were keeps the index sorted by line start, which the binary
    // search above needs.
    m_entries.insert(replaced, added.begin(), added.end());
}

void IniDocument::indexLines(std::size_t from, std::size_t to, std::vector<Entry>& out) const {
    const std::string_view bytes(m_bytes);
    std::size_t at = from;
    while (at < to) {
        // Cutting the text off at `to` but not at `from` keeps the offsets counted from the start
        // of the bytes.
        const LineBreak end = lineBreakAfter(bytes.substr(0, to), at);
        const LineInfo info = describe(bytes.substr(at, end.textEnd - at), at == 0);
        if (info.kind != LineKind::Other)
            out.push_back({info.kind == LineKind::Section ? Kind::Section : Kind::Key, at,
                           at + info.nameAt, info.nameSize, at + info.valueAt, end.textEnd,
                           end.next});
        at = end.next;
    }
}

std::string_view IniDocument::lineEnd() const {
    // Mixed files follow their first line end, whatever the lines near the change use.
    const std::size_t end = m_bytes.find_first_of("\r\n");
    if (end == std::string::npos || m_bytes[end] == '\n') return "\n";
    // A lone "\r" is not written: a line added before a blank line of "\n" would join it.
    return "\r\n";
}

} // namespace quillo
