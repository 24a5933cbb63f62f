// Finding a text in one entry: the items of a list or the text of a long entry.
#pragma once

#include <QString>
#include <QStringMatcher>

#include <string>
#include <vector>

namespace quillo {

/// A search text prepared once: trimmed of blanks, matched without regard to case.
class Needle final {
public:
    explicit Needle(const QString& text);
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString& text() const { return m_text; }
    /// The 0-based index of the first match in `hay` at or after `from`, or -1.
    qsizetype indexIn(QStringView hay, qsizetype from = 0) const {
        return m_matcher.indexIn(hay, from);
    }

private:
    QString m_text;
    QStringMatcher m_matcher;
};

/// The search text as the dialog keeps it: trimmed of blanks and upper-cased, for telling
/// whether it changed.
QString normalisedSearch(const QString& text);

/// Searches the items after item `nSearchPos` (1-based numbers); the matching item number, with
/// `nSearchPos` set to it, or 0 with `nSearchPos` set to 0. A match never spans two items.
int LOCALFIND(const std::vector<std::u16string>& items, const Needle& seek, int& nSearchPos);

/// Searches a text from the character after 1-based position `nSearchPos`; the 0-based offset of
/// the match, with `nSearchPos` set to its 1-based position, or -1 with `nSearchPos` set to 0.
int LOCALFIND(const std::u16string& text, const Needle& seek, int& nSearchPos);

} // namespace quillo
