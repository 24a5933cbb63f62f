/*
 * Serves one entry at a time from either of two sources: the stored bytes, through m_layout and
 * m_strings, or a decoded NgEntry. Whether m_strings holds a value tells the methods which source
 * to use, and read() can switch only one way, from stored to decoded. The methods that write items
 * and see-also lines advance a shared position, so after read() these must be written in order,
 * each once.
 */
#include "quillo-dump/dump_entry.h"

#include "guide/decode.h"
#include "guide/oem.h"
#include "quillo-dump/json_writer.h"
#include "quillo-dump/text_lines.h"

namespace quillo {

DumpEntry::DumpEntry(const NgFile& ng, Escaping escaping)
    : m_ng(ng), m_escaping(escaping), m_file(ng.storedBytes()), m_window(ng, m_file) {
    if (!m_file.empty() && StoredStrings::writesTable(ng.codePage()))
        m_strings.emplace(ng.codePage(), escaping);
}

void DumpEntry::read(std::int32_t offset) {
    m_item = 0;
    if (m_strings && readRecordLayout(m_file, offset, m_layout)) {
        m_window.reachedRecord(offset, m_layout);
        // Where the writing of strings starts: after the item table of a list, or after the 4-byte
        // see-also offsets of a text, so 12 for three of them.
        m_at = m_layout.isShort ? m_layout.firstString : 4 * m_layout.seeAlsoCount;
        return;
    }
    m_strings.reset(); // a record the layout does not read is left to NgEntry from now on
    m_entry = m_ng.entryAt(offset);
}

bool DumpEntry::isShort() const {
    return m_strings ? m_layout.isShort : m_entry.isShort();
}

std::int32_t DumpEntry::parent() const {
    return m_strings ? m_layout.parent : m_entry.parent();
}

std::int32_t DumpEntry::previous() const {
    return m_strings ? m_layout.previous : m_entry.previous();
}

std::int32_t DumpEntry::next() const {
    return m_strings ? m_layout.next : m_entry.next();
}

std::size_t DumpEntry::itemCount() const {
    // For a text, count is its number of lines, not of items.
    if (m_strings) return m_layout.isShort ? m_layout.count : 0;
    return m_entry.items().size();
}

std::int32_t DumpEntry::itemOffset(std::size_t i) const {
    if (m_strings) return m_layout.itemOffset(i);
    return i < m_entry.itemOffsets().size() ? m_entry.itemOffsets()[i] : kNoEntry;
}

std::size_t DumpEntry::seeAlsoCount() const {
    return m_strings ? m_layout.seeAlsoCount : m_entry.seeAlso().size();
}

std::int32_t DumpEntry::seeAlsoOffset(std::size_t i) const {
    if (m_strings) return m_layout.seeAlsoOffset(i);
    return i < m_entry.seeAlsoOffsets().size() ? m_entry.seeAlsoOffsets()[i] : kNoEntry;
}

void DumpEntry::writeItem(OutputBuffer& out) {
    // The position returned is where the next item starts; an item cannot be reached without
    // writing those before it.
    if (m_strings)
        m_at = m_strings->writeString(out, m_layout.body, m_at);
    else
        writeDecoded(out, m_entry.items()[m_item]);
    ++m_item;
}

void DumpEntry::writeStyledItem(OutputBuffer& out, StyleClasses& classes) {
    if (m_strings)
        m_at = m_strings->writeStyledString(out, m_layout.body, m_at, classes);
    else
        appendStyledHtml(out, m_entry.items()[m_item], m_entry.itemStyles(m_item), classes);
    ++m_item;
}

void DumpEntry::writeText(OutputBuffer& out) {
    // Written from the start of the body without touching m_at, so the see-also lines may come
    // before or after.
    if (m_strings)
        m_strings->writeLines(out, m_layout.body, m_layout.count);
    else if (m_escaping == Escaping::Text)
        appendTextLines(out, m_entry.text());
    else
        writeDecoded(out, m_entry.text());
}

void DumpEntry::writeStyledText(OutputBuffer& out, StyleClasses& classes) {
    if (m_strings)
        m_strings->writeStyledLines(out, m_layout.body, m_layout.count, classes);
    else
        appendStyledHtml(out, m_entry.text(), m_entry.textStyles(), classes);
}

void DumpEntry::writeSeeAlso(OutputBuffer& out) {
    if (m_strings)
        m_at = m_strings->writeString(out, m_layout.seeAlso, m_at);
    else
        writeDecoded(out, m_entry.seeAlso()[m_item]);
    ++m_item;
}

void DumpEntry::writeDecoded(OutputBuffer& out, std::u16string_view text) const {
    switch (m_escaping) {
    case Escaping::Json:
        out.keepTo(writeJsonEscaped(text, out.room(6 * text.size() + 16)));
        break;
    case Escaping::Html:
        appendHtmlEscaped(out, text);
        break;
    case Escaping::Text:
        // Three bytes a unit are enough: a surrogate pair takes four bytes for two units.
        out.keepTo(writeUtf8(text, out.room(3 * text.size())));
        break;
    }
}

} // namespace quillo
