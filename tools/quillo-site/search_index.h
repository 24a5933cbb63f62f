// The search index of a site: every menu prompt and list line, for the quick find of the
// browser, and every word of every text with the texts that hold it. It is
// written as script files that the site's search loads as a query needs them (a page opened
// from disk may load scripts, not read files):
//   search/meta.js   the code page's characters, their case classes and which are word
//                    characters; the guides' folders and titles, the places of each guide,
//                    and its texts in walk order, each by its offset and place; the names
//                    of the word parts there are
//   search/q.js      the prompts and list lines, guide by guide, in library order
//   search/w/XXYY.js the words whose first two characters' case classes are XX and YY (hex
//                    of the code page bytes that stand for them; "__" for a word of one)
#pragma once

#include "guide/ng_entry.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "quillo-site/site_files.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillo {

class SearchIndex final {
public:
    /// An index of guides read through `table`.
    explicit SearchIndex(const CodePageTable& table);

    /// Starts the next guide, published in `folder`: its menus are added; `hasPage` tells
    /// whether an entry has a page of the site.
    void beginGuide(const std::string& folder, const NgFile& ng,
                    std::function<bool(std::int32_t)> hasPage);
    /// Adds an entry of the guide begun last, in walk order: a list's lines, a text's words.
    void addEntry(const NgEntry& entry);

    /// Writes the index's files.
    void write(SiteFiles& files);

    /// The characters of the guides' texts and lines indexed, and the bytes of the index.
    unsigned long long textCharacters() const { return m_textCharacters; }
    unsigned long long indexBytes() const { return m_indexBytes; }

private:
    struct Postings {
        std::string encoded;
        std::uint32_t guide = 0;
        std::uint32_t text = 0;
        bool any = false;
    };
    struct Guide {
        std::string folder;
        std::u16string title;
        std::vector<std::u16string> wheres;
        std::u16string items; // the prompts and lines, as q.js holds them
        std::string entries;  // the texts, as meta.js holds them
        std::size_t texts = 0;
        std::int32_t lastOffset = 0;
    };

    void appendShown(std::u16string_view text);
    void addPrompt(std::u16string_view text, std::uint32_t where, char kind, std::int32_t offset);
    void addWords(const NgEntry& entry, std::uint32_t where);
    std::uint32_t whereOf(int menu, int item);

    const CodePageTable& m_table;
    std::vector<std::uint8_t> m_classOf;   // per character: its case class, 0 when not in the table
    std::array<char16_t, 256> m_shownOf{}; // per class: the character that stands for it
    std::array<std::uint8_t, 256> m_byteOf{}; // per class: the byte of that character
    std::array<bool, 256> m_isWord{};
    std::vector<Guide> m_guides;
    const NgFile* m_ng = nullptr;
    std::function<bool(std::int32_t)> m_hasPage;
    std::map<std::pair<int, int>, std::uint32_t> m_whereOf;
    std::unordered_map<std::u16string, Postings> m_words;
    unsigned long long m_textCharacters = 0;
    unsigned long long m_indexBytes = 0;
};

} // namespace quillo
