// The queries of one quick find field as the user types them.
#pragma once

#include "match/quick_find.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace quillo {

/// Asks a shared QuickFindIndex the queries of one quick find field, keeping what each leaves
/// for the next: a query that extends the one before (the user typed on) is looked for in the
/// texts that held that one only. The answers are those of QuickFindIndex::query(). One per
/// field; not to be used from two threads at once.
class QuickFindQuery final {
public:
    QuickFindQuery() = default;
    explicit QuickFindQuery(std::shared_ptr<const QuickFindIndex> index);

    /// Queries `index` from now on, none that came before narrowing the next.
    void setIndex(std::shared_ptr<const QuickFindIndex> index);
    const std::shared_ptr<const QuickFindIndex>& index() const { return m_index; }

    /// QuickFindIndex::query(text, maxResults) of the index; nothing when there is none.
    std::vector<QuickFindResult> find(std::u16string_view text, std::size_t maxResults);

    /// Whether the next query, if it extends the last, is looked for in the texts that held it.
    bool narrows() const { return m_narrowing.holdsTexts(); }

private:
    std::shared_ptr<const QuickFindIndex> m_index;
    QuickFindNarrowing m_narrowing;
};

} // namespace quillo
