#include "guide/ng_file.h"

#include "guide/decode.h"

#include <algorithm>
#include <array>

namespace quillo {

namespace {

// The two bytes a guide starts with: "NG", or "EH".
constexpr std::size_t kMagicSize = 2;

bool isMagic(std::uint8_t first, std::uint8_t second) {
    return (first == 'N' && second == 'G') || (first == 'E' && second == 'H');
}

// Whether the file starts as a guide does, or is too short to tell: a file of another kind is
// never read whole.
bool mayBeAGuide(const GuideHandle& handle) {
    std::array<std::uint8_t, kMagicSize> magic{};
    return handle.readAt(0, magic) < kMagicSize || isMagic(magic[0], magic[1]);
}

// Leading and trailing blanks removed; other characters, tabs among them, are text and are
// shown as the code page shows them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A credit line of white space only is no line.
bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

} // namespace

NgFile NgFile::probe(std::string path, const CodePageTable* table) {
    NgFile ng;
    ng.m_path = std::move(path);
    ng.m_codePage = table;
    ng.openAndReadHeader();
    ng.close();
    return ng;
}

NgFile NgFile::openedHolding(std::string path, const CodePageTable* table, Holding holding) {
    NgFile ng;
    ng.m_path = std::move(path);
    ng.m_codePage = table;
    ng.m_holdWholeFirst = holding == Holding::Whole || holding == Holding::Mapped;
    ng.m_mapWhole = holding == Holding::Mapped;
    ng.m_byRecords = holding == Holding::ByRecords;
    ng.open();
    return ng;
}

NgFile NgFile::opened(std::string path, const CodePageTable* table) {
    return openedHolding(std::move(path), table, Holding::OnReads);
}

NgFile NgFile::readWhole(std::string path, const CodePageTable* table) {
    return openedHolding(std::move(path), table, Holding::Whole);
}

NgFile NgFile::mapWhole(std::string path, const CodePageTable* table) {
    return openedHolding(std::move(path), table, Holding::Mapped);
}

NgFile NgFile::openedByRecords(std::string path, const CodePageTable* table) {
    return openedHolding(std::move(path), table, Holding::ByRecords);
}

NgFile NgFile::fromBytes(std::vector<std::uint8_t> bytes, const CodePageTable* table) {
    NgFile ng;
    ng.m_memory = std::move(bytes);
    ng.m_inMemory = true;
    ng.m_codePage = table;
    ng.openAndReadHeader();
    ng.close();
    return ng;
}

bool NgFile::openSource() {
    close();
    if (m_inMemory) {
        m_handle = std::make_shared<GuideHandle>(memorySource(m_memory));
        return true;
    }
    OpenedSource opened = openFileSource(m_path);
    if (const auto* error = std::get_if<OpenError>(&opened)) {
        m_error = *error;
        return false;
    }
    m_handle =
        std::make_shared<GuideHandle>(std::get<std::unique_ptr<ByteSource>>(std::move(opened)));
    if (m_mapWhole) m_handle->mapAtAnySize();
    if (m_holdWholeFirst && mayBeAGuide(*m_handle)) m_handle->holdWholeFile();
    return true;
}

const CodePageTable& NgFile::table() const {
    return m_codePage ? *m_codePage : cp437();
}

std::u16string NgFile::convert(std::string_view oem) const {
    return oemToUnicode(oem, table());
}

bool NgFile::openAndReadHeader() {
    return openSource() && readHeader();
}

NgFile NgFile::inCodePage(const CodePageTable* table) const {
    NgFile ng;
    ng.m_path = m_path;
    ng.m_memory = m_memory;
    ng.m_inMemory = m_inMemory;
    ng.m_holdWholeFirst = m_holdWholeFirst;
    ng.m_mapWhole = m_mapWhole;
    ng.m_byRecords = m_byRecords;
    ng.m_codePage = table;
    ng.m_error = m_error;
    if (!isOpen()) return ng;
    ng.m_handle = m_handle;
    if (ng.readHeader()) ng.readMenus();
    return ng;
}

bool NgFile::readHeader() {
    std::array<std::uint8_t, kFileHeaderSize> header;
    header.fill(' ');
    const std::size_t got = m_handle->readAt(0, header);
    const bool magic = got >= kMagicSize && isMagic(header[0], header[1]);
    // Foreign first bytes say more than the length; a guide's magic without the whole header
    // after it is a guide cut short.
    if (got >= kMagicSize && !magic) {
        m_error = OpenError::NotAGuide;
        close();
        return false;
    }
    if (got < kFileHeaderSize) {
        m_error = OpenError::TooShort;
        close();
        return false;
    }
    // Everything is read before any of it is kept, so that running out of memory half way
    // leaves the guide's texts as they were.
    std::string stored(header.begin(), header.end());
    std::string title(stored, 8, 40);
    std::replace(title.begin(), title.end(), '\0', ' ');
    std::u16string shownTitle = convert(trimmed(title));
    std::vector<std::u16string> credits = readCredits();
    m_error.reset();
    m_header = std::move(stored);
    m_title = std::move(shownTitle);
    m_credits = std::move(credits);
    return true;
}

bool NgFile::open() {
    if (!openAndReadHeader()) return false;
    readMenus();
    return true;
}

void NgFile::readMenus() {
    std::vector<std::string> records = readMenuRecords();
    std::vector<NgMenu> menus = decodeMenus(records);
    // Entries are read all over the file: one read of all of it costs less than one per entry.
    // It waits for the first entry, so that opening a guide reads only its header and menus.
    if (!m_byRecords) m_handle->holdWholeFileOnFirstRead();
    m_menuRecords = std::move(records);
    m_menus = std::move(menus);
}

void NgFile::close() {
    if (m_handle) m_handle->close();
    m_handle.reset();
}

std::vector<std::u16string> NgFile::readCredits() const {
    std::vector<std::u16string> credits;
    for (int i = 0; i < kCreditLines; ++i) {
        std::array<std::uint8_t, kCreditSize> field{};
        const std::size_t got =
            m_handle->readAt(kFileHeaderSize + kCreditSize * static_cast<std::size_t>(i), field);
        const auto end =
            std::find(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(got), 0);
        const std::string line(field.begin(), end);
        if (!isBlank(line)) credits.push_back(convert(trimmed(line)));
    }
    return credits;
}

int NgFile::menuCount() const {
    return m_header.size() == kFileHeaderSize ? static_cast<unsigned char>(m_header[6]) : 0;
}

std::vector<std::string> NgFile::readMenuRecords() const {
    std::vector<std::string> records;
    std::uint64_t p = kFirstRecord;
    const std::uint64_t size = m_handle->size();
    for (int i = 0; i < menuCount(); ++i) {
        std::array<std::uint8_t, kRecordHeaderSize> h{};
        if (m_handle->readAt(p, h) != h.size()) break; // a truncated guide has fewer menus
        const int length = std::max(0, readRecordHeader(h).bodyLength);
        const std::uint64_t bodyPos = p + kRecordHeaderSize;
        const std::uint64_t available = size > bodyPos ? size - bodyPos : 0;
        std::string s(2 + static_cast<std::size_t>(std::min<std::uint64_t>(
                              static_cast<std::uint64_t>(length), available)),
                      '\0');
        s[0] = static_cast<char>(h[4]);
        s[1] = static_cast<char>(h[5]);
        const std::size_t got = m_handle->readAt(
            bodyPos, std::span(reinterpret_cast<std::uint8_t*>(s.data()) + 2, s.size() - 2));
        s.resize(2 + got);
        records.push_back(std::move(s));
        p = bodyPos + static_cast<std::uint64_t>(length);
    }
    return records;
}

std::vector<NgMenu> NgFile::decodeMenus(const std::vector<std::string>& records) const {
    std::vector<NgMenu> menus;
    const CodePageTable& codePage = table();
    for (const std::string& raw : records) {
        const Bytes s(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
        // A damaged count (0 or negative) gives no items. Each item takes 12 bytes of the body
        // before the strings, so a count larger than the body can hold is cut to what it holds;
        // a count from the file never sizes the list on its own.
        const std::size_t stated =
            static_cast<std::size_t>(std::max(0, readWord(s.subspan(0, 2)) - 1));
        const std::size_t body = s.size() - 2;
        const std::size_t items = std::min(stated, body >= 8 ? (body - 8) / 12 : 0);
        const auto decode = [&](std::size_t q) {
            if (q >= s.size()) return std::u16string();
            const Bytes rest = s.subspan(q);
            std::u16string out(decodedLength(rest, StringKind::Menu), u' ');
            decodeInto(rest, StringKind::Menu, codePage, out.data());
            return out;
        };
        const auto advance = [&](std::size_t q) {
            return q >= s.size() ? q + 1 : q + storedStringLength(s.subspan(q));
        };
        std::size_t q = 2 + 12 * items + 8;
        NgMenu menu;
        menu.title = decode(q);
        menu.items.resize(items);
        for (std::size_t j = 0; j < items; ++j) {
            q = advance(q);
            menu.items[j] = decode(q);
        }
        menus.push_back(std::move(menu));
    }
    return menus;
}

std::int32_t NgFile::menuItemOffset(int menu, int item) const {
    if (!m_menuRecords || !m_menus || menu < 1 || item < 1) return kNoEntry;
    const auto m = static_cast<std::size_t>(menu - 1);
    const auto j = static_cast<std::size_t>(item - 1);
    if (m >= m_menus->size() || j >= (*m_menus)[m].items.size()) return kNoEntry;
    const std::string& s = (*m_menuRecords)[m];
    return readDword(
        Bytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()).subspan(2 + 4 * j, 4));
}

NgEntry NgFile::menuItemEntry(int menu, int item) const {
    return entryAt(menuCount() == 0 ? kFirstRecord : menuItemOffset(menu, item));
}

NgEntry NgFile::entryAt(std::int32_t offset) const {
    return NgEntry(offset, m_handle, m_codePage);
}

} // namespace quillo
