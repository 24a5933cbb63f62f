#include "settings/bookmarks.h"

#include "settings/absolute_path.h"

#include <algorithm>
#include <charconv>
#include <functional>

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

/// `field` as a listing shows it: tabs and line breaks as blanks (a line and its fields stay
/// whole), every other control character escaped, so that a name cannot steer the terminal.
std::string shownField(std::string_view field) {
    std::string out;
    const auto escape = [&out](unsigned char c) {
        out += "\\x";
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 0xF];
    };
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto c = static_cast<unsigned char>(field[i]);
        const unsigned char next =
            i + 1 < field.size() ? static_cast<unsigned char>(field[i + 1]) : 0;
        if (c == '\t' || c == '\n' || c == '\r') {
            out += ' ';
        } else if (isControl(c)) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) { // U+0080 to U+009F
            escape(c);
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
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

/// True when the line of `bookmark` reads back as `bookmark` once stored.
bool readsBack(const Bookmark& bookmark) {
    const std::string line = bookmarkLine(bookmark);
    return line.size() <= kMaxIniValueLength && parseBookmarkLine(line) == bookmark;
}

/// A bookmark as read, with the line it was read from; a new or changed one has no line yet.
struct StoredBookmark {
    Bookmark bookmark;
    std::string line;
};

/// The bookmarks `entries` hold, in the order of their numbers (the order of the file for equal
/// ones); keys that are no "BookmarkN" and lines that cannot be read are passed over.
std::vector<StoredBookmark> storedBookmarks(const std::vector<IniEntry>& entries) {
    struct Numbered {
        int number;
        StoredBookmark stored;
    };
    std::vector<Numbered> numbered;
    for (const IniEntry& entry : entries) {
        const auto number = bookmarkNumber(entry.key);
        if (!number) continue;
        const std::string_view line = trimIniBlanks(entry.value);
        if (auto bookmark = parseBookmarkLine(line))
            numbered.push_back({*number, {std::move(*bookmark), std::string(line)}});
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    std::vector<StoredBookmark> list;
    for (Numbered& n : numbered)
        list.push_back(std::move(n.stored));
    return list;
}

/// The section's lines for `list`, numbered from 1; a bookmark read from a line keeps it, so a
/// line edited by hand (raw control bytes, say) is not written anew and longer.
std::vector<IniEntry> sectionOf(const std::vector<StoredBookmark>& list) {
    std::vector<IniEntry> entries;
    for (const StoredBookmark& stored : list)
        entries.push_back({std::string(kBookmarkKey) + std::to_string(entries.size() + 1),
                           stored.line.empty() ? bookmarkLine(stored.bookmark) : stored.line});
    return entries;
}

std::vector<StoredBookmark>::iterator find(std::vector<StoredBookmark>& list,
                                           const BookmarkId& id) {
    return std::find_if(list.begin(), list.end(), [&](const StoredBookmark& stored) {
        return bookmarkId(stored.bookmark) == id;
    });
}

/// Lets `change` change the stored list under the settings file's lock; written when it says
/// Done.
BookmarkChange
changeBookmarks(Settings& settings,
                const std::function<BookmarkChange(std::vector<StoredBookmark>&)>& change) {
    BookmarkChange outcome = BookmarkChange::Done;
    settings.editSection(kBookmarksSection, [&](std::vector<IniEntry>& entries) {
        std::vector<StoredBookmark> list = storedBookmarks(entries);
        const std::vector<IniEntry> before = sectionOf(list);
        outcome = change(list);
        if (outcome != BookmarkChange::Done) return false;
        std::vector<IniEntry> after = sectionOf(list);
        if (after == before && after.size() == entries.size()) return false;
        entries = std::move(after);
        return true;
    });
    return outcome;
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
    std::vector<Bookmark> list;
    for (StoredBookmark& stored : storedBookmarks(settings.sectionEntries(kBookmarksSection)))
        list.push_back(std::move(stored.bookmark));
    return list;
}

BookmarkId bookmarkId(const Bookmark& bookmark) {
    return {bookmark.guidePath, bookmark.offset};
}

BookmarkChange addBookmark(Settings& settings, Bookmark bookmark) {
    bookmark.guidePath = absolutePath(bookmark.guidePath);
    bookmark = fitted(std::move(bookmark));
    if (!readsBack(bookmark)) return BookmarkChange::Unstorable;
    const BookmarkId id = bookmarkId(bookmark);
    return changeBookmarks(settings, [&](std::vector<StoredBookmark>& list) {
        if (find(list, id) != list.end()) return BookmarkChange::AlreadyThere;
        list.push_back({bookmark, {}});
        return BookmarkChange::Done;
    });
}

BookmarkChange renameBookmark(Settings& settings, const BookmarkId& id, std::string name) {
    return changeBookmarks(settings, [&](std::vector<StoredBookmark>& list) {
        const auto found = find(list, id);
        if (found == list.end()) return BookmarkChange::Gone;
        Bookmark renamed = found->bookmark;
        renamed.name = name;
        renamed = fitted(std::move(renamed));
        if (!readsBack(renamed)) return BookmarkChange::Unstorable;
        *found = {std::move(renamed), {}};
        return BookmarkChange::Done;
    });
}

BookmarkChange moveBookmarkUp(Settings& settings, const BookmarkId& id) {
    return changeBookmarks(settings, [&](std::vector<StoredBookmark>& list) {
        const auto found = find(list, id);
        if (found == list.end()) return BookmarkChange::Gone;
        if (found != list.begin()) std::iter_swap(found - 1, found);
        return BookmarkChange::Done;
    });
}

BookmarkChange moveBookmarkDown(Settings& settings, const BookmarkId& id) {
    return changeBookmarks(settings, [&](std::vector<StoredBookmark>& list) {
        const auto found = find(list, id);
        if (found == list.end()) return BookmarkChange::Gone;
        if (found + 1 != list.end()) std::iter_swap(found, found + 1);
        return BookmarkChange::Done;
    });
}

BookmarkChange removeBookmark(Settings& settings, const BookmarkId& id) {
    return changeBookmarks(settings, [&](std::vector<StoredBookmark>& list) {
        const auto found = find(list, id);
        if (found == list.end()) return BookmarkChange::Gone;
        list.erase(found);
        return BookmarkChange::Done;
    });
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
