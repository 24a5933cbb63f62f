/*
 * Turns bookmarks into single escaped text lines and back, and edits the list of them held in the
 * settings. Reading goes from section entries through key number and line parsing to a list sorted
 * by number. Each edit reads that list afresh, changes it in memory and writes the whole section
 * again, so no list is cached between calls. An index passed to an edit is therefore a position in
 * the list as read, not the number in a key: with keys Bookmark3 and Bookmark7, index 0 is
 * Bookmark3, and saving renumbers them 1 and 2.
 */
#include "settings/bookmarks.h"

#include "settings/absolute_path.h"

#include <algorithm>
#include <charconv>

namespace quillo {

namespace {

constexpr std::string_view kBookmarkKey = "Bookmark";
// Must match the number of appendField() calls in bookmarkLine(), as parseBookmarkLine() rejects a
// line with another count.
constexpr std::size_t kFieldCount = 7;
constexpr char kSeparator = '|';
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::string_view kindName(BookmarkKind kind) {
    return kind == BookmarkKind::List ? "list" : "text";
}

// Case matters here, unlike in keys: "List" is no kind, and its line is rejected.
std::optional<BookmarkKind> kindNamed(std::string_view name) {
    if (name == "list") return BookmarkKind::List;
    if (name == "text") return BookmarkKind::Text;
    return std::nullopt;
}

// Takes an unsigned char so that UTF-8 bytes from 0x80 up are not seen as negative values below
// 0x20.
bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// Escapes what would break the stored line: a raw '|' would end the field early, a line break the
// settings line. A blank is escaped only as first or last byte, so " a b" becomes "\sa b|".
void appendField(std::string& line, std::string_view field) {
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        if (c == '\\')
            line += "\\\\";
        else if (c == kSeparator)
            line += "\\|";
        else if (c == ' ' && (i == 0 || i + 1 == field.size()))
            line += "\\s";
        else if (isControl(c)) {
            // The high four bits come first, so a line feed (0x0A) is written \x0A.
            line += "\\x";
            line += kHexDigits[c >> 4];
            line += kHexDigits[c & 0xF];
        } else
            line += static_cast<char>(c);
    }
    // Written even after an empty field, which keeps the later fields in their places.
    line += kSeparator;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/// The fields of `line`, each ended by an unescaped separator, unescaped; nothing when an escape
/// is unknown or the last field has no separator after it.
std::optional<std::vector<std::string>> splitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == kSeparator) {
            fields.push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // field.
            field.clear();
            continue;
        }
        if (c != '\\') {
            field += c;
            continue;
        }
        if (++i == line.size()) return std::nullopt;
        switch (line[i]) {
        case '\\':
            field += '\\';
            break;
        case '|':
            field += kSeparator;
            break;
        case 's':
            field += ' ';
            break;
        case 'x': {
            // i is at the x, so both digits must still lie within the line: with x at 5, the line
            // needs at least 8 bytes.
            if (i + 2 >= line.size()) return std::nullopt;
            const int high = hexValue(line[i + 1]), low = hexValue(line[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            field += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    if (!field.empty()) return std::nullopt; // cut short: the last field has no end
    return fields;
}

// Digits are checked first because from_chars would accept a minus sign for a signed type. A value
// too large for the type fails as well: 2147483648 is no 32-bit offset, while 007 reads as 7.
template <typename Number> std::optional<Number> parseNumber(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    Number number = 0;
    const auto [rest, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || rest != digits.data() + digits.size()) return std::nullopt;
    return number;
}

/// The number of a key "BookmarkN" (the word in any case), or nothing for another key.
std::optional<int> bookmarkNumber(std::string_view key) {
    // The bare word has no number after it, so the key must be longer; "bookmark12" gives 12.
    if (key.size() <= kBookmarkKey.size() ||
        !sameIniName(key.substr(0, kBookmarkKey.size()), kBookmarkKey))
        return std::nullopt;
    return parseNumber<int>(key.substr(kBookmarkKey.size()));
}

// Each tab or line break byte becomes one blank, so CR LF shows as two, and the listing keeps its
// rows and columns.
std::string shownField(std::string field) {
    std::replace_if(
        field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
        ' ');
    return field;
}

/// Drops the last UTF-8 character of `text`; false when it was empty.
bool dropLastCharacter(std::string& text) {
    if (text.empty()) return false;
    std::size_t end = text.size() - 1;
    // Bytes of the form 10xxxxxx continue a character, so this steps back to the lead byte: for
    // "a»" (61 C2 BB) end goes from 2 to 1, and both bytes of » are erased.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.erase(end);
    return true;
}

/// `bookmark` with its texts shortened, by whole characters, until its line fits what the
/// settings file hands back: where it belongs first, then the guide's title, then the name.
Bookmark fitted(Bookmark bookmark) {
    // The line is built again after each cut because escapes count: dropping a '|' frees two
    // bytes, a control byte four. A text that runs empty hands over to the next one.
    for (std::string* text : {&bookmark.where, &bookmark.guideTitle, &bookmark.name})
        while (bookmarkLine(bookmark).size() > kMaxIniValueLength)
            if (!dropLastCharacter(*text)) break;
    return bookmark;
}

} // namespace

std::string bookmarkLine(const Bookmark& bookmark) {
    std::string line;
    appendField(line, bookmark.guidePath);
    appendField(line, bookmark.guideTitle);
    appendField(line, std::to_string(bookmark.offset));
    appendField(line, kindName(bookmark.kind));
    appendField(line, std::to_string(bookmark.position));
    appendField(line, bookmark.where);
    appendField(line, bookmark.name);
    return line;
}

std::optional<Bookmark> parseBookmarkLine(std::string_view line) {
    auto fields = splitFields(line);
    if (!fields || fields->size() != kFieldCount) return std::nullopt;
    auto& f = *fields;
    const auto offset = parseNumber<std::int32_t>(f[2]);
    const auto kind = kindNamed(f[3]);
    const auto position = parseNumber<int>(f[4]);
    // Position 0 passes, as it is a valid caret in a text; offset 0 does not.
    if (f[0].empty() || !offset || *offset <= 0 || !kind || !position) return std::nullopt;
    // The line holds kind and position before where, but the struct has where fourth, hence f[5]
    // ahead of them.
    return Bookmark{std::move(f[0]), std::move(f[1]), *offset,        std::move(f[5]),
                    *kind,           *position,       std::move(f[6])};
}

std::vector<Bookmark> bookmarks(const Settings& settings) {
    struct Numbered {
        int number;
        Bookmark bookmark;
    };
    std::vector<Numbered> numbered;
    for (const IniEntry& entry : settings.sectionEntries(kBookmarksSection)) {
        const auto number = bookmarkNumber(entry.key);
        if (!number) continue;
        // Blanks around the value are cut first: one after the final '|' would look like an
        // unfinished field and cost the bookmark.
        if (auto bookmark = parseBookmarkLine(trimIniBlanks(entry.value)))
            numbered.push_back({*number, std::move(*bookmark)});
    }
    // Compared as numbers, Bookmark10 follows Bookmark9, which text order would reverse.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    std::vector<Bookmark> list;
    for (Numbered& n : numbered)
        list.push_back(std::move(n.bookmark));
    return list;
}

void setBookmarks(Settings& settings, const std::vector<Bookmark>& list) {
    std::vector<IniEntry> entries;
    for (const Bookmark& bookmark : list)
        entries.push_back({std::string(kBookmarkKey) + std::to_string(entries.size() + 1),
                           bookmarkLine(bookmark)});
    settings.setSection(kBookmarksSection, std::move(entries));
}

bool addBookmark(Settings& settings, Bookmark bookmark) {
    // Made absolute before the search, since paths are compared as text and a relative one would
    // not match its stored form.
    bookmark.guidePath = absolutePath(bookmark.guidePath);
    std::vector<Bookmark> list = bookmarks(settings);
    const bool there = std::any_of(list.begin(), list.end(), [&](const Bookmark& b) {
        return b.guidePath == bookmark.guidePath && b.offset == bookmark.offset;
    });
    if (there) return false;
    // Shortening leaves path and offset alone, so the duplicate test above also holds for what is
    // stored.
    list.push_back(fitted(std::move(bookmark)));
    setBookmarks(settings, list);
    return true;
}

void renameBookmark(Settings& settings, std::size_t index, std::string name) {
    std::vector<Bookmark> list = bookmarks(settings);
    if (index >= list.size()) return;
    list[index].name = std::move(name);
    // A long new name can cost the bookmark its where and guide title, as fitted() cuts the name
    // last.
    list[index] = fitted(std::move(list[index]));
    setBookmarks(settings, list);
}

void moveBookmarkUp(Settings& settings, std::size_t index) {
    std::vector<Bookmark> list = bookmarks(settings);
    if (index == 0 || index >= list.size()) return;
    std::swap(list[index - 1], list[index]);
    setBookmarks(settings, list);
}

void moveBookmarkDown(Settings& settings, std::size_t index) {
    std::vector<Bookmark> list = bookmarks(settings);
    if (index + 1 >= list.size()) return;
    std::swap(list[index], list[index + 1]);
    setBookmarks(settings, list);
}

void removeBookmark(Settings& settings, std::size_t index) {
    std::vector<Bookmark> list = bookmarks(settings);
    if (index >= list.size()) return;
    // Later bookmarks move up one place, so indexes a caller took before this call no longer fit
    // them.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    setBookmarks(settings, list);
}

// Numbers start at 1 here, so number 3 in the listing is index 2 for the edits. The guide's title
// is left out.
std::string bookmarkListing(const std::vector<Bookmark>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Bookmark& b = list[i];
        out += std::to_string(i + 1) + '\t' + shownField(b.guidePath) + '\t' +
               std::to_string(b.offset) + '\t' + std::string(kindName(b.kind)) + '\t' +
               std::to_string(b.position) + '\t' + shownField(b.where) + '\t' + shownField(b.name) +
               '\n';
    }
    return out;
}

} // namespace quillo
