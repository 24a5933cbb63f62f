#include "guide/ng_entry.h"

#include "guide/decode.h"
#include "guide/plain_run.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace quillo {

namespace {

// A file that is not held is read a record at a time: the header and, for most records, the
// whole body in one read of this size.
std::size_t firstReadSize(std::uint64_t left) {
    constexpr std::size_t kFirstRead = 4096;
    return static_cast<std::size_t>(std::min<std::uint64_t>(kFirstRead, left));
}

// Decodes strings in one pass into a buffer kept for the thread, from which each result is
// copied once: into the memory the entry had for it when that is enough, otherwise into an
// allocation of its size. The buffer always has room for what the remaining bytes can give but
// for blank runs, which make room for themselves: every other output is at most one unit per
// stored byte, plus CR LF per line.
//
// With `styles`, the style escapes are followed too, in offsets of what was appended since the
// last endText() or take. Only an escape does work; a string without any costs one test at its
// end.
class Decoder final {
public:
    Decoder(Bytes data, const CodePageTable& table, bool styles = false)
        : m_data(data), m_table(table), m_slack(3 * data.size() + 64), m_styles(styles),
          m_wide(plainRunPath() == PlainRunPath::Sse2 && showsAsciiAsItselfCached(table)) {
        if (buffer().size() < m_slack) buffer().resize(m_slack);
        m_base = m_out = buffer().data();
        m_roomEnd = m_base + (buffer().size() - m_slack);
    }

    /// Appends the string at `q` (nothing when q lies at or beyond the end); returns where the
    /// next string starts. Its formatting ends with it.
    std::size_t append(std::size_t q) {
        if (q >= m_data.size()) return q + 1;
        return appendStrings(q, 1, 0);
    }
    /// Appends the strings from `q` on, each followed by CR LF, until `count` are appended or
    /// the next would start at or beyond the end; returns where the next string starts. All the
    /// lines of a text go through one call, so that its output stays in a register throughout.
    std::size_t appendLines(std::size_t q, std::size_t count) { return appendStrings(q, count, 2); }
    /// Ends the text appended since the last endText() or take: the next one's style runs are
    /// in offsets of its own. Returns where it ends, in units since the last take.
    std::uint32_t endText() {
        m_from = static_cast<std::size_t>(m_out - m_base);
        return static_cast<std::uint32_t>(m_from);
    }
    /// Puts what was appended since the last take into `text`, in the memory it has when that
    /// is enough.
    void takeInto(std::u16string& text) {
        text.assign(m_base, static_cast<std::size_t>(m_out - m_base));
        m_out = m_base;
        m_from = 0;
    }
    /// Puts what was appended since the last take into `list`, as the texts that end at `ends`
    /// (endText() gives them), in the memory it has when that is enough.
    void takeInto(TextList& list, std::span<const std::uint32_t> ends) {
        list.assign(std::u16string_view(m_base, static_cast<std::size_t>(m_out - m_base)), ends);
        m_out = m_base;
        m_from = 0;
    }
    /// The style runs of what was appended since the last endText() or take; call before
    /// either. Like the text, they are gathered in a buffer kept for the thread and copied out
    /// at their size.
    StyleRuns takeStyles() {
        if (m_runs.empty()) return {};
        StyleRuns out(m_runs.begin(), m_runs.end());
        m_runs.clear();
        return out;
    }
    /// As takeStyles(), into `runs`, in the memory they have when that is enough.
    void takeStylesInto(StyleRuns& runs) {
        runs.assign(m_runs.begin(), m_runs.end());
        m_runs.clear();
    }

private:
    // Writes through a pointer of its own and follows the style in a copy of its own, both
    // handed back when the strings are done, so that they stay in registers throughout.
    struct Sink {
        Decoder& d;
        char16_t* out;
        const CodePageTable& table;
        std::size_t lineBreak;       // how many units of CR LF follow each string (0 or 2)
        TextStyle current{};         // normal at the start of every string
        bool styled = false;         // current is not normal
        std::size_t currentFrom = 0; // where `current` began, when it is not normal
        // The portable path's plain runs.
        std::size_t run(const std::uint8_t* from, std::size_t n) {
            const std::size_t k = decode_detail::writePlainRun(from, n, table.data(), out);
            out += k;
            return k;
        }
        // The wide path's plain runs.
        void plain(const std::uint8_t* from, std::size_t k, std::size_t n) {
            // It may write 32 units beyond the run: the slack always leaves room.
            decode_detail::writePlainWide(from, k, n, table, out);
            out += k;
        }
        void put(std::uint8_t c) { *out++ = table[c]; }
        // Inlined, so that `out` stays in a register: only making room is a call.
        [[gnu::always_inline]] void blanks(std::size_t k) {
            if (out + k > d.m_roomEnd) out = d.room(out, k);
            // The slack after the room made leaves space for what fillBlanks() writes beyond.
            decode_detail::fillBlanks(out, k, table[' ']);
            out += k;
        }
        void style(char code) {
            if (d.m_styles) restyle(withToggle(current, code));
        }
        void colour(std::uint8_t attribute) {
            if (d.m_styles) restyle(withColour(current, attribute));
        }
        // The style changes to `next` here: the run of the one before is kept.
        void restyle(const TextStyle& next) {
            const std::size_t at = d.position(out);
            if (styled) appendRun(d.m_runs, currentFrom, at - currentFrom, current);
            current = next;
            styled = !next.isNormal();
            currentFrom = at;
        }
        // A string ends here: so does its formatting. Inlined, as blanks() is.
        [[gnu::always_inline]] void endString() {
            if (styled) restyle(TextStyle{});
            // Both units are written, whether they follow or not: the slack leaves room.
            out[0] = u'\r';
            out[1] = u'\n';
            out += lineBreak;
        }
    };
    // Appends up to `count` strings from `q` on, each followed by `lineBreak` units of CR LF.
    std::size_t appendStrings(std::size_t q, std::size_t count, std::size_t lineBreak) {
        Sink sink{*this, m_out, m_table, lineBreak};
        if (m_wide) {
            q = decode_detail::walkStringsWide(m_data, q, count, sink);
        } else {
            const std::size_t n = m_data.size();
            for (std::size_t i = 0; i < count && q < n; ++i) {
                q += decode_detail::walkString(m_data.subspan(q), StringKind::Text, sink) + 1;
                sink.endString();
            }
        }
        m_out = sink.out;
        return q;
    }
    // Where `out` lies in the text that endText() ends next.
    std::size_t position(const char16_t* out) const {
        return static_cast<std::size_t>(out - m_base) - m_from;
    }
    // Most guides are read through one table: the answer for the last one is kept.
    static bool showsAsciiAsItselfCached(const CodePageTable& table) {
        static thread_local const CodePageTable* last = nullptr;
        static thread_local bool answer = false;
        if (last != &table) {
            answer = showsAsciiAsItself(table);
            last = &table;
        }
        return answer;
    }
    static std::u16string& buffer() {
        static thread_local std::u16string b;
        return b;
    }
    static StyleRuns& runBuffer() {
        static thread_local StyleRuns runs;
        runs.clear();
        return runs;
    }
    // Makes room for k more units after `out`; returns where `out` lies afterwards.
    [[gnu::noinline]] char16_t* room(char16_t* out, std::size_t k) {
        auto& b = buffer();
        const auto used = static_cast<std::size_t>(out - b.data());
        if (used + k + m_slack > b.size()) {
            b.resize(std::max(2 * b.size(), used + k + m_slack));
            m_base = b.data();
            m_roomEnd = m_base + (b.size() - m_slack);
        }
        return m_base + used;
    }

    Bytes m_data;
    const CodePageTable& m_table;
    std::size_t m_slack;
    bool m_styles;
    bool m_wide;            // strings walked by walkStringsWide()
    char16_t* m_base;       // the start of buffer()
    std::size_t m_from = 0; // where the text that endText() ends next starts
    char16_t* m_out;
    char16_t* m_roomEnd; // blanks that end beyond it need room() first
    StyleRuns& m_runs = runBuffer();
};

// Follows the style escapes of a record's strings as the Decoder does, counting the characters
// they would give instead of writing them, so that the runs come out as the Decoder's.
class StyleScan final {
public:
    explicit StyleScan(Bytes data) : m_data(data), m_wide(plainRunPath() == PlainRunPath::Sse2) {}

    /// As Decoder::append(), writing nothing.
    std::size_t append(std::size_t q) {
        if (q >= m_data.size()) return q + 1;
        // A string without a caret has no escape, so no run: it is passed over to its
        // terminator (which no escape or blank run ever skips), its characters not counted.
        const Bytes rest = m_data.subspan(q);
        const std::size_t first = decode_detail::endOrCaret(rest.data(), rest.size());
        if (first == rest.size() || rest[first] == decode_detail::kStoredEnd) return q + first + 1;
        Sink sink{*this};
        const std::size_t stop =
            decode_detail::walkString(m_data.subspan(q), StringKind::Text, sink);
        if (m_tracker.active()) m_tracker.finish(m_count, m_runs);
        return q + stop + 1;
    }
    /// Keeps the runs of the strings before apart from those after, as CR LF does in a text.
    void lineBreak() { m_count += 2; }
    /// The runs found so far.
    const StyleRuns& runs() const { return m_runs; }

private:
    struct Sink {
        StyleScan& s;
        std::size_t run(const std::uint8_t* from, std::size_t n) {
            const std::size_t k = s.m_wide ? decode_detail::plainRunLengthWide(from, n)
                                           : decode_detail::plainRunLength(from, n);
            s.m_count += k;
            return k;
        }
        void put(std::uint8_t) { ++s.m_count; }
        void blanks(std::size_t k) { s.m_count += k; }
        void style(char code) {
            s.m_tracker.change(withToggle(s.m_tracker.current(), code), s.m_count, s.m_runs);
        }
        void colour(std::uint8_t attribute) {
            s.m_tracker.change(withColour(s.m_tracker.current(), attribute), s.m_count, s.m_runs);
        }
    };
    static StyleRuns& runBuffer() {
        static thread_local StyleRuns runs;
        runs.clear();
        return runs;
    }

    Bytes m_data;
    bool m_wide; // plain runs measured by plainRunLengthWide()
    std::size_t m_count = 0;
    StyleTracker m_tracker;
    StyleRuns& m_runs = runBuffer();
};

} // namespace

NgEntry::NgEntry(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
                 const CodePageTable* table)
    : m_file(std::move(file)), m_table(table) {
    readRecord(offset);
}

const TextList& NgEntry::items() const {
    static const TextList none;
    const auto* list = std::get_if<TextList>(&m_content);
    return list ? *list : none;
}

const std::u16string& NgEntry::text() const {
    static const std::u16string none;
    const auto* t = std::get_if<std::u16string>(&m_content);
    return t ? *t : none;
}

const StyleRuns& NgEntry::itemStyles(std::size_t i) const {
    static const StyleRuns none;
    return i < m_itemStyles.size() ? m_itemStyles[i] : none;
}

std::vector<std::uint32_t>& NgEntry::endBuffer() {
    static thread_local std::vector<std::uint32_t> ends;
    return ends;
}

std::vector<std::uint8_t>& NgEntry::recordBuffer() {
    static thread_local std::vector<std::uint8_t> record;
    return record;
}

const CodePageTable& NgEntry::table() const {
    return m_table ? *m_table : cp437();
}

static_assert(std::is_nothrow_move_assignable_v<NgEntry>, "read() moves a whole entry in");

NgEntry& NgEntry::read(std::int32_t offset) {
    // Read into a fresh entry, then moved in whole (moves allocate nothing): when the memory
    // runs out half way, std::bad_alloc leaves this entry as it was, never half read.
    NgEntry fresh;
    fresh.m_file = m_file;
    fresh.m_table = m_table;
    fresh.readRecord(offset);
    *this = std::move(fresh);
    return *this;
}

NgEntry& NgEntry::readOver(std::int32_t offset) {
    try {
        clearKeepingMemory();
        readRecord(offset);
    } catch (const std::bad_alloc&) {
        clearKeepingMemory();
        throw;
    }
    return *this;
}

void NgEntry::clearKeepingMemory() {
    m_isShort = false;
    m_header = {};
    m_isRecord = false;
    if (auto* text = std::get_if<std::u16string>(&m_content)) text->clear();
    if (auto* list = std::get_if<TextList>(&m_content)) list->assign({}, {});
    m_itemOffsets.clear();
    m_menu = 0;
    m_menuItem = 0;
    m_offset = kNoEntry;
    m_parent = kNoEntry;
    m_parentLine = 0;
    m_next = kNoEntry;
    m_previous = kNoEntry;
    m_seeAlso.assign({}, {});
    m_seeAlsoOffsets.clear();
    m_textStyles.clear();
    m_itemStyles.clear();
}

Bytes NgEntry::recordAt(std::int32_t offset) const {
    if (!m_file) return {};
    const std::uint64_t fileSize = m_file->size();
    if (!holdsRecordHeader(fileSize, offset)) return {};
    const auto pos = static_cast<std::uint64_t>(offset);
    const std::uint64_t left = fileSize - pos;
    const Bytes whole = m_file->held();
    const Bytes record =
        whole.empty() ? readRecordBytes(pos, left) : whole.subspan(static_cast<std::size_t>(pos));
    return record.size() < kRecordHeaderSize ? Bytes() : record;
}

std::vector<std::int32_t> NgEntry::linksAt(std::int32_t offset,
                                           std::shared_ptr<const GuideHandle> file) {
    NgEntry reader;
    reader.m_file = std::move(file);
    std::vector<std::int32_t> links;
    const Bytes record = reader.recordAt(offset);
    if (record.empty()) return links;
    // The header is read before the body: reading the rest of a long record may move the
    // buffer the record lies in.
    const RecordHeader h = readRecordHeader(record.first(kRecordHeaderSize));
    const Bytes body = reader.recordBody(record, static_cast<std::uint64_t>(offset), h);
    recordParts(h, body).appendLinks(h, links);
    return links;
}

bool NgEntry::layoutAt(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
                       RecordLayout& layout) {
    NgEntry reader;
    reader.m_file = std::move(file);
    const Bytes record = reader.recordAt(offset);
    if (record.empty()) return false;
    // The header first, as in linksAt().
    const RecordHeader h = readRecordHeader(record.first(kRecordHeaderSize));
    fillRecordLayout(h, reader.recordBody(record, static_cast<std::uint64_t>(offset), h), layout);
    return true;
}

void NgEntry::forEachStyleAt(std::int32_t offset, std::shared_ptr<const GuideHandle> file,
                             const std::function<void(const TextStyle&)>& visit) {
    NgEntry reader;
    reader.m_file = std::move(file);
    const Bytes record = reader.recordAt(offset);
    if (record.empty()) return;
    // The header first, as in linksAt().
    const RecordHeader h = readRecordHeader(record.first(kRecordHeaderSize));
    const RecordParts parts =
        recordParts(h, reader.recordBody(record, static_cast<std::uint64_t>(offset), h));
    const Bytes body = parts.body;
    // Only an escape makes a run: a body without a caret has none.
    if (std::find(body.begin(), body.end(), decode_detail::kStoredCaret) == body.end()) return;
    StyleScan scan(body);
    // The strings readShort() and readLong() decode, in the same order.
    for (std::size_t i = 0, q = parts.firstString;
         i < parts.count && (parts.isShort || q < body.size()); ++i) {
        q = scan.append(q);
        scan.lineBreak(); // the items' runs, like the lines', are never merged
    }
    for (const StyleRun& run : scan.runs())
        visit(run.style);
}

void NgEntry::readRecord(std::int32_t offset) {
    m_offset = offset;
    const Bytes record = recordAt(offset);
    if (record.empty()) return;
    const auto pos = static_cast<std::uint64_t>(offset);
    std::copy_n(record.begin(), kRecordHeaderSize, m_header.begin());
    m_isRecord = true;

    const RecordHeader h = readRecordHeader(record.first(kRecordHeaderSize));
    m_isShort = h.isShort;
    m_parentLine = h.parentLine;
    m_parent = h.parent;
    m_menu = h.menu;
    m_menuItem = h.menuItem;
    m_previous = h.previous;
    m_next = h.next;

    const RecordParts parts = recordParts(h, recordBody(record, pos, h));
    if (m_isShort)
        readShort(parts);
    else
        readLong(parts);
}

Bytes NgEntry::readRecordBytes(std::uint64_t pos, std::uint64_t left) const {
    std::vector<std::uint8_t>& record = recordBuffer();
    const std::size_t first = firstReadSize(left);
    if (record.size() < first) record.resize(first);
    return Bytes(record.data(), m_file->readAt(pos, std::span(record.data(), first)));
}

Bytes NgEntry::recordBody(Bytes record, std::uint64_t pos, const RecordHeader& header) const {
    // Sized by what the file holds, never by the stored length alone.
    const std::uint64_t left = m_file->size() - pos;
    const std::size_t wanted = kRecordHeaderSize + header.bodySize(left - kRecordHeaderSize);
    if (record.size() >= wanted)
        return record.subspan(kRecordHeaderSize, wanted - kRecordHeaderSize);
    // A whole first read leaves the rest of a long record to read on, into the same buffer; one
    // that came up short has met the end of the file.
    std::vector<std::uint8_t>& buffer = recordBuffer();
    std::size_t have = record.size();
    if (have == firstReadSize(left)) {
        if (buffer.size() < wanted) buffer.resize(wanted);
        have += m_file->readAt(pos + have, std::span(buffer.data() + have, wanted - have));
    }
    return Bytes(buffer.data() + kRecordHeaderSize, have - kRecordHeaderSize);
}

void NgEntry::readShort(const RecordParts& parts) {
    const std::size_t k = parts.count;
    m_itemOffsets.resize(k);
    std::vector<std::uint32_t>& ends = endBuffer();
    ends.resize(k);
    for (std::size_t i = 0; i < k; ++i)
        m_itemOffsets[i] = parts.itemOffset(i);
    Decoder decoder(parts.body, table(), true);
    std::size_t q = parts.firstString;
    for (std::size_t i = 0; i < k; ++i) {
        q = decoder.append(q);
        if (StyleRuns runs = decoder.takeStyles(); !runs.empty()) {
            if (m_itemStyles.empty()) m_itemStyles.resize(k);
            m_itemStyles[i] = std::move(runs);
        }
        ends[i] = decoder.endText();
    }
    auto* list = std::get_if<TextList>(&m_content);
    decoder.takeInto(list ? *list : m_content.emplace<TextList>(), ends);
}

void NgEntry::readLong(const RecordParts& parts) {
    // Lines that would start beyond the body are not there (only a damaged record has them).
    Decoder decoder(parts.body, table(), true);
    decoder.appendLines(parts.firstString, parts.count);
    decoder.takeStylesInto(m_textStyles);
    auto* text = std::get_if<std::u16string>(&m_content);
    decoder.takeInto(text ? *text : m_content.emplace<std::u16string>());

    const std::size_t items = parts.seeAlsoCount;
    if (items == 0) return;
    m_seeAlsoOffsets.resize(items);
    std::vector<std::uint32_t>& ends = endBuffer();
    ends.resize(items);
    for (std::size_t i = 0; i < items; ++i)
        m_seeAlsoOffsets[i] = parts.seeAlsoOffset(i);
    Decoder texts(parts.seeAlso, table());
    std::size_t p = 4 * items;
    for (std::size_t i = 0; i < items; ++i) {
        p = texts.append(p);
        ends[i] = texts.endText();
    }
    texts.takeInto(m_seeAlso, ends);
}

} // namespace quillo
