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

int LOCALFIND(const std::vector<std::u16string>& items, const Needle& seek, int& nSearchPos) {
    if (!seek.isEmpty()) {
        for (std::size_t k = static_cast<std::size_t>(std::max(0, nSearchPos)); k < items.size();
             ++k) {
            if (seek.indexIn(view(items[k])) >= 0) {
                nSearchPos = static_cast<int>(k + 1);
                return nSearchPos;
            }
        }
    }
    nSearchPos = 0;
    return 0;
}

int LOCALFIND(const std::u16string& text, const Needle& seek, int& nSearchPos) {
    if (!seek.isEmpty() && nSearchPos >= 0 && static_cast<std::size_t>(nSearchPos) < text.size()) {
        const qsizetype at = seek.indexIn(view(text), nSearchPos);
        if (at >= 0) {
            nSearchPos = static_cast<int>(at + 1);
            return static_cast<int>(at);
        }
    }
    nSearchPos = 0;
    return -1;
}

} // namespace quillo
