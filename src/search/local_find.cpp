/*
 * Searches a list item by item, or a text as one string, for a prepared needle. The caller's
 * position carries the search on from one call to the next, and a miss resets it to 0.
 */
#include "search/local_find.h"

namespace quillo {

namespace {

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

QStringView view(const std::u16string& s) {
    return QStringView(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

Needle::Needle(const QString& text)
    : m_text(trimBlanks(text)), m_matcher(m_text, Qt::CaseInsensitive) {}

QString normalisedSearch(const QString& text) {
    return trimBlanks(text).toUpper();
}

int findNext(const TextList& items, const Needle& needle, int& position) {
    if (!needle.isEmpty()) {
        // The 1-based number of the last match is the 0-based index of the next item: after item
        // 3, the search resumes at index 3, the fourth.
        for (std::size_t k = static_cast<std::size_t>(std::max(0, position)); k < items.size();
             ++k) {
            if (needle.indexIn(QStringView(items[k])) >= 0) {
                position = static_cast<int>(k + 1);
                return position;
            }
        }
    }
    position = 0;
    return 0;
}

int findNext(const std::u16string& text, const Needle& needle, int& position) {
    if (!needle.isEmpty() && position >= 0 && static_cast<std::size_t>(position) < text.size()) {
        // Resumes one character after the last match began, so matches may overlap: "aa" in "aaa"
        // is found at 0, then at 1.
        const qsizetype at = needle.indexIn(view(text), position);
        if (at >= 0) {
            position = static_cast<int>(at + 1);
            return static_cast<int>(at);
        }
    }
    position = 0;
    return -1;
}

} // namespace quillo
