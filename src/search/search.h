// The search of the entry on screen, with the dialog or as a repeat of the last text.
#pragma once

#include "search/search_length.h"
#include "settings/texts.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace quillo {

/// What a search reads and changes of the application: the shared search text (kept padded
/// to kSearchTextLength characters) and position, the localised texts, and the global search.
struct SearchContext {
    QWidget* parent = nullptr;
    QString* cSearch = nullptr;
    int* nSearchPos = nullptr;
    const Texts* texts = &kTextsInEnglish;
    std::function<void(const QString&)> runGlobal;
    std::function<void()> beep;
};

/// The item to make current in a list: the match, 1 when nothing was found, `nPos` when no
/// search of this list took place.
int SEARCH(const SearchContext& ctx, const std::vector<std::u16string>& items, int nPos,
           bool lAgain = false);

/// The caret position in a text: the match's 0-based offset, 1 when nothing was found, `nPos`
/// when no search of this text took place.
int SEARCH(const SearchContext& ctx, const std::u16string& text, int nPos, bool lAgain = false);

/// `text` cut or padded with blanks to kSearchTextLength characters, as the search text is kept.
QString paddedSearch(const QString& text);

} // namespace quillo
