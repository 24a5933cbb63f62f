/*
 * Hands each query to the shared index together with the narrowing that the query before it left.
 */
#include "match/quick_find_query.h"

#include <utility>

namespace quillo {

QuickFindQuery::QuickFindQuery(std::shared_ptr<const QuickFindIndex> index)
    : m_index(std::move(index)) {}

void QuickFindQuery::setIndex(std::shared_ptr<const QuickFindIndex> index) {
    m_index = std::move(index);
    // The held items are numbers into the old index's texts, meaningless in another.
    m_narrowing.clear();
}

std::vector<QuickFindResult> QuickFindQuery::find(std::u16string_view text,
                                                  std::size_t maxResults) {
    if (!m_index) return {};
    return m_index->query(text, maxResults, m_narrowing);
}

} // namespace quillo
