// The search of the entry on screen, with the dialog or as a repeat of the last text.
#pragma once

#include "base/texts.h"
#include "guide/text_list.h"
#include "search/search_length.h"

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
    QString* searchText = nullptr;
    int* searchPosition = nullptr;
    const Texts* texts = &kTextsInEnglish;
    std::function<void(const QString&)> runGlobal;
    std::function<void()> beep;
};

/// Asks for the search text, then searches a list or the whole guide as the dialog ends. The
/// item to make current in the list: the match, 1 when nothing was found, `current` when no
/// search of this list took place.
int searchEntry(const SearchContext& ctx, const TextList& items, int current);

/// Asks for the search text, then searches a text or the whole guide as the dialog ends. The
/// caret position in the text: the match's 0-based offset, 1 when nothing was found, `caret`
/// when no search of this text took place.
int searchEntry(const SearchContext& ctx, const std::u16string& text, int caret);

/// Searches a list for the shared search text again, from after its last match; the item to
/// make current as for searchEntry().
int searchEntryAgain(const SearchContext& ctx, const TextList& items, int current);

/// Searches a text for the shared search text again, from after its last match; the caret
/// position as for searchEntry().
int searchEntryAgain(const SearchContext& ctx, const std::u16string& text, int caret);

/// `text` cut or padded with blanks to kSearchTextLength characters, as the search text is kept.
QString paddedSearch(const QString& text);

} // namespace quillo
