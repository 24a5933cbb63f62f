// Finding menu prompts and list lines of a whole library as each key is typed.
#pragma once

#include "guide/ng_entry.h"
#include "guide/oem.h"
#include "match/library_scan.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// What a quick find result opens.
struct QuickFindTarget {
    enum class Kind {
        Menu,     ///< a menu's title: `offset` is the entry of its first item
        MenuItem, ///< a menu item: `offset` is the entry it leads to
        ListLine, ///< a line of a list: `offset` is the list's entry, `line` the line
    };
    Kind kind = Kind::ListLine;
    int menu = 0; ///< 1-based menu of a menu title or item, else the menu the list belongs to
    int item = 0; ///< 1-based item of a menu item, else the item the list belongs to (0: none)
    std::int32_t offset = kNoEntry;
    int line = 0; ///< 1-based line of a list line, to be made current; 0 for menu prompts
    bool operator==(const QuickFindTarget&) const = default;
};

/// How a result matches the text asked for, best first.
enum class QuickFindRank {
    Prefix,    ///< the text starts with it
    WordStart, ///< a word of the text starts with it
    Substring, ///< it lies somewhere else in the text
    Fuzzy,     ///< its characters come in the text in their order, with others between
};

/// One result of QuickFindIndex::query().
struct QuickFindResult {
    std::u16string text;        ///< the menu prompt or list line as shown, trimmed
    std::size_t guideIndex = 0; ///< the guide's place in QuickFindIndex::guides()
    std::u16string where;       ///< "guide » menu » item", or the guide's title
    QuickFindTarget target;
    QuickFindRank rank = QuickFindRank::Substring;
    std::vector<std::size_t> positions; ///< the matched characters of `text`, ascending
    bool operator==(const QuickFindResult&) const = default;
};

class QuickFindIndex;

/// What a query of a QuickFindIndex leaves for the next one: when that one extends it (the
/// user typed on), it is looked for in the texts that held this one only. Kept by whoever asks
/// the queries of one quick find field (see QuickFindQuery), one per field, never shared
/// between threads. Its memory stays small: no texts are kept for a query that many texts hold.
class QuickFindNarrowing final {
public:
    /// Forgets the last query: the next one looks in every text.
    void clear() { *this = {}; }
    /// Whether it holds the texts of the last query (of each part of the index that has any),
    /// for the next query to be looked for in.
    bool holdsTexts() const {
        for (const QuickFindNarrowing& part : m_parts)
            if (part.holdsTexts()) return true;
        return m_held;
    }

private:
    friend class QuickFindIndex;
    const QuickFindIndex* m_index = nullptr; // the index it was made by
    std::vector<std::uint8_t> m_needle;      // the last query's case classes
    bool m_scanned = false;                  // whether the last query read every text
    bool m_held = false;                     // whether m_items holds its texts
    // How long the query was when its texts were found too many to hold (0: never).
    std::size_t m_failedLength = 0;
    // The items that hold the last query's characters in their order, by length, then library
    // order: those of the n-th length of the index up to m_ends[n].
    struct Held {
        std::uint32_t item;
        std::uint32_t start; // where its text starts in the index's texts
    };
    std::vector<Held> m_items;
    std::vector<std::uint32_t> m_ends;
    // Per length of the index: how many of its texts held every character of the query the
    // texts were read for (one that extends it is held by no more).
    std::vector<std::uint32_t> m_holding;
    std::vector<QuickFindNarrowing> m_parts; // one per part of an index of several code pages
};

/// Every menu prompt (menu titles and items) and every line of every list that the walk of each
/// guide of a library reaches, to be searched as the user types. Built once (on a worker
/// thread: it reads every guide), then never changed, so that it can be shared as a
/// std::shared_ptr<const QuickFindIndex> and queried from another thread. Texts are compared
/// without regard to case as the matcher compares them (Unicode simple case folding), through
/// the code page the guides are read with.
class QuickFindIndex final {
public:
    /// An index that holds nothing.
    QuickFindIndex();
    /// Reads `guides` in their order through `table` (code page 437 when null): each file once,
    /// the records' links without decoding, the strings of lists only, never a text. A guide
    /// that cannot be read is passed over. When `stop` is requested the build ends at once,
    /// before the next guide or record, and the index holds what was read until then
    /// (complete() is false).
    explicit QuickFindIndex(std::vector<LibraryGuide> guides, const CodePageTable* table = nullptr,
                            std::stop_token stop = {});
    /// The index of `guides` as above, each guide read through the code page `codePageOf` gives
    /// for its path (437 when it gives null, or is empty): its texts are matched and shown as
    /// decoded in that code page. The guides of one code page are read together, those of the
    /// code page of the first guide first.
    static QuickFindIndex inCodePages(std::vector<LibraryGuide> guides,
                                      const CodePageOfGuide& codePageOf, std::stop_token stop = {});

    /// The results for `text`, at most `maxResults`: prefix matches first, then matches at the
    /// start of a word (one that no letter, digit or underscore comes before), then other
    /// substrings, then fuzzy matches (the characters of `text` in their order); within a rank
    /// shorter texts first, then library order (guide, then walk order). Fuzzy matches are only
    /// looked for when the others are fewer than `maxResults`, and then in at most
    /// kFuzzyLineBudget texts that hold all its characters. Nothing for an empty text.
    std::vector<QuickFindResult> query(std::u16string_view text, std::size_t maxResults) const;
    /// The results for `text` as above, looked for in the texts that held the query before when
    /// `narrowing` holds them and `text` extends it; `narrowing` is left for the next query.
    std::vector<QuickFindResult> query(std::u16string_view text, std::size_t maxResults,
                                       QuickFindNarrowing& narrowing) const;

    /// The first prompt or line, in library order, that `word` names exactly without regard to
    /// case: a menu title or item that is `word`, or a list line whose first word it is (the
    /// line starts with it, and ends there or goes on with what ends a word: a character that is
    /// no letter, digit or underscore after a word that ends in one, a blank after one that does
    /// not). Its rank is Prefix; nothing when no text is named so.
    std::optional<QuickFindResult> firstWordMatch(std::u16string_view word) const;

    /// The guides the index was built from, every one of them, in their order.
    const std::vector<LibraryGuide>& guides() const { return m_guides; }
    /// How many prompts and lines it holds.
    std::size_t size() const { return m_order.size() + m_partItems; }
    /// The memory the index holds, near enough (its own buffers, not the allocator's).
    std::size_t heldBytes() const;
    /// How many characters its prompts and lines hold, all together.
    std::size_t textCharacters() const;
    /// False when the build was stopped before its end.
    bool complete() const { return m_complete; }

    /// How many texts holding every character of a query a fuzzy search looks at, at most.
    static constexpr std::size_t kFuzzyLineBudget = 200000;
    /// How many texts holding a query's characters in order a QuickFindNarrowing keeps, at most.
    static constexpr std::size_t kMostNarrowed = std::size_t{1} << 13;

private:
    class Builder;
    // What the prompts of a menu, or the lines of a list, have in common: the items of one source
    // differ in their text and their line alone, and follow one another in library order.
    struct Source {
        std::uint32_t guide = 0;
        std::uint32_t where = 0; // its place in m_wheres
        QuickFindTarget target;  // that of its first item
        std::uint32_t first = 0; // the library order place of its first item
    };
    // Texts of one length whose first characters share a case class, in library order, one
    // after another in m_text: an item's text is found from its run without a table per item.
    struct Run {
        std::uint32_t firstItem = 0;
        std::uint32_t text = 0; // where its first text starts in m_text
        std::uint32_t length = 0;
        std::uint32_t first = 0; // the case class of its texts' first character
    };
    // A candidate result; defined with the query.
    struct Candidate;
    class BestCandidates;
    // The class of a character that is not in the code page: never matched. The classes of a
    // code page's characters number fewer (its ASCII letters pair up).
    static constexpr std::uint8_t kForeign = 0xFF;

    std::vector<QuickFindResult> queryOne(std::u16string_view text, std::size_t maxResults,
                                          QuickFindNarrowing* narrowing) const;
    // The texts that hold `needle`'s characters in order into `narrowing`; false, and nothing
    // held, when they are more than kMostNarrowed.
    bool holdTexts(const std::vector<std::uint8_t>& needle, QuickFindNarrowing& narrowing) const;
    // Those of the texts `narrowing` holds that hold `needle`'s characters in order, which
    // extends what it held.
    void narrowTexts(const std::vector<std::uint8_t>& needle, QuickFindNarrowing& narrowing) const;
    // The results among the texts `narrowing` holds, which hold `needle`; nothing when the
    // fuzzy budget may end among the texts it does not hold (every text is searched then).
    std::optional<std::vector<Candidate>> bestHeld(const std::vector<std::uint8_t>& needle,
                                                   std::size_t maxResults,
                                                   QuickFindNarrowing& narrowing) const;
    // The word start or substring match of `search` in item `item` (its text at `start`),
    // whose first match is at `at`, after the text's start.
    template <class Search>
    Candidate substringAt(const Search& search, std::size_t item, std::uint32_t length,
                          std::size_t start, std::size_t at) const;
    // The case class of each character of `text` into `folded`; false when one of them is like
    // no character of the code page.
    bool foldQuery(std::u16string_view text, std::vector<std::uint8_t>& folded) const;
    std::vector<QuickFindResult> resultsOf(const std::vector<Candidate>& candidates,
                                           const std::vector<std::uint8_t>& needle) const;
    QuickFindResult resultOf(std::size_t item, QuickFindRank rank,
                             std::vector<std::size_t> positions) const;
    // Sorts the texts, read in library order and starting at `starts`, into runs.
    void sortItems(std::vector<std::uint32_t> starts);
    // The run that holds item `item`.
    std::size_t runOf(std::size_t item) const;
    // Where item `item`'s text starts in m_text.
    std::size_t startOf(std::size_t item, const Run& run) const {
        return run.text + (item - run.firstItem) * std::size_t{run.length};
    }
    const Source& sourceOf(std::size_t item) const;
    std::size_t count() const { return m_order.size(); }
    QuickFindTarget targetOf(std::size_t item) const;

    std::vector<LibraryGuide> m_guides;
    CodePageTable m_table{};
    // Per character of the Basic Multilingual Plane: its case class (1 up), 0 when the code page
    // lacks it. Characters that are alike without regard to case share a class.
    std::vector<std::uint8_t> m_classOf;
    // Per OEM byte, the case class of its character: texts are folded as they are read.
    std::array<std::uint8_t, 256> m_classOfByte{};
    // Per case class: whether its characters are word characters (letter, digit, underscore),
    // and how many times the texts hold it.
    std::array<bool, 256> m_isWord{};
    std::array<std::size_t, 256> m_classCount{};
    // The texts as OEM bytes, one after another with nothing between, in the order of the
    // items: by the case class of their first character, then by length, then library order.
    // The best prefix matches are found in the runs of one class without a look at the others.
    std::vector<std::uint8_t> m_text;
    // The runs in item order, and one more after them where the items and texts end; those of
    // class k from m_runsOfClass[k] to m_runsOfClass[k + 1].
    std::vector<Run> m_runs;
    std::array<std::uint32_t, 257> m_runsOfClass{};
    // The runs by length, then class: fuzzy matches are looked for shortest first. Those of the
    // n-th length from m_lengthStarts[n] to m_lengthStarts[n + 1].
    std::vector<std::uint32_t> m_runsByLength;
    std::vector<std::uint32_t> m_lengthStarts;
    // Per item: its place in library order, and the case classes its text holds (class k as bit
    // k % 64): fuzzy matches are only looked for in texts that hold every character of a query.
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint64_t> m_classes;
    std::vector<Source> m_sources;          // in library order
    std::vector<std::uint16_t> m_lineAfter; // in library order: its line less its source's
    std::vector<std::u16string> m_wheres;
    bool m_complete = true;
    // A library read in more than one code page: an index per code page, each of the guides
    // read in it (their places in m_guides, ascending), and nothing held here but the guides.
    struct Part {
        std::shared_ptr<const QuickFindIndex> index;
        std::vector<std::size_t> guides;
    };
    std::vector<Part> m_parts;
    std::size_t m_partItems = 0; // how many prompts and lines the parts hold together
};

} // namespace quillo
