// Finding a text in one entry: the items of a list or the text of a long entry.
#pragma once

#include "guide/text_list.h"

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
    /// The form in which indexIn() compares characters, one by one: two characters outside the
    /// surrogates match when their forms are equal (Unicode simple case folding). A surrogate's
    /// form is itself.
    static char32_t comparedForm(char16_t c) { return QChar::toCaseFolded(char32_t{c}); }

private:
    QString m_text;
    QStringMatcher m_matcher;
};

/// The search text as the dialog keeps it: trimmed of blanks and upper-cased, for telling
/// whether it changed.
QString normalisedSearch(const QString& text);

/// Searches the items after item `position` (1-based numbers); the matching item number, with
/// `position` set to it, or 0 with `position` set to 0. A match never spans two items.
int findNext(const TextList& items, const Needle& needle, int& position);

/// Searches a text from the character after 1-based position `position`; the 0-based offset of
/// the match, with `position` set to its 1-based position, or -1 with `position` set to 0.
int findNext(const std::u16string& text, const Needle& needle, int& position);

} // namespace quillo
