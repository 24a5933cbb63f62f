// One entry of a guide as the dumps write it: the numbers of its record and its strings,
// written escaped into the output in the order they are stored. While the guide holds its
// file, the strings go straight from the stored bytes into the output (StoredStrings);
// otherwise the entry is decoded (NgEntry) and its texts escaped. Both write the same bytes.
#pragma once

#include "guide/ng_entry.h"
#include "guide/ng_file.h"
#include "guide/record_layout.h"
#include "guide/resident_window.h"
#include "quillo-dump/html_text.h"
#include "quillo-dump/output_buffer.h"
#include "quillo-dump/stored_strings.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillo {

class DumpEntry final {
public:
    /// Reads the entries of the open guide `ng`, written as `escaping` says.
    DumpEntry(const NgFile& ng, Escaping escaping);

    /// Reads the entry at `offset`, one whose record lies inside the file (isRecordOffset());
    /// the strings are written from the first on.
    void read(std::int32_t offset);

    /// True for a list of items, false for a page of text.
    bool isShort() const;
    /// The header's offsets, as NgEntry::parent(), previous() and next() give them.
    std::int32_t parent() const;
    std::int32_t previous() const;
    std::int32_t next() const;
    /// How many items a list has (0 for a text), and the entry item `i` leads to.
    std::size_t itemCount() const;
    std::int32_t itemOffset(std::size_t i) const;
    /// How many see-also texts a text has, and the entry text `i` leads to.
    std::size_t seeAlsoCount() const;
    std::int32_t seeAlsoOffset(std::size_t i) const;

    /// Writes the next list item's text at the end of `out`.
    void writeItem(OutputBuffer& out);
    /// As writeItem(), its styles as spans of `classes` (HTML).
    void writeStyledItem(OutputBuffer& out, StyleClasses& classes);
    /// Writes a text's lines, each with its line end (CR LF in JSON, LF otherwise).
    void writeText(OutputBuffer& out);
    /// As writeText(), its styles as spans of `classes` (HTML).
    void writeStyledText(OutputBuffer& out, StyleClasses& classes);
    /// Writes the next see-also text.
    void writeSeeAlso(OutputBuffer& out);

private:
    // Writes the decoded string `text` as the escaping says.
    void writeDecoded(OutputBuffer& out, std::u16string_view text) const;

    const NgFile& m_ng;
    Escaping m_escaping;
    Bytes m_file;                           // the stored file, when the strings are written from it
    ResidentWindow m_window;                // what of a mapped file the dump holds
    std::optional<StoredStrings> m_strings; // set when they are
    RecordLayout m_layout;                  // the record, when written from the stored file
    NgEntry m_entry;                        // the record decoded, otherwise
    std::size_t m_item = 0;                 // the next item or see-also text to write
    std::size_t m_at = 0;                   // where its string starts in the stored bytes
};

} // namespace quillo
