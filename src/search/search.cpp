/*
 * Searches the entry on screen, a list or a text, and returns the position to make current. The
 * public overloads differ only in the value that means no match: 0 for a list, -1 for a text,
 * where 0 is a valid offset. The templates share the search text and position through the pointers
 * in SearchContext, which must be set, so a repeat carries on from an earlier search.
 */
#include "search/search.h"

#include "search/local_find.h"
#include "search/search_dialog.h"
#include "search/search_length.h"

namespace quillo {

namespace {

// Searches `items` (of `length` units) for the shared text, continuing from the shared position
// unless the text differs from `previous`; `notFound` is what findNext() gives for no match.
template <class Items>
int findFromLast(const SearchContext& ctx, const Items& items, std::size_t length,
                 const QString& previous, int notFound) {
    const QString& searchText = *ctx.searchText;
    int& position = *ctx.searchPosition;
    // Compared in normalised form, so a change that normalising removes doesn't restart the
    // search.
    if (normalisedSearch(searchText) != normalisedSearch(previous)) position = 0;
    // The position may come from a longer entry: 80 in a list of 20 items starts again at 0.
    if (position < 0 || static_cast<std::size_t>(position) > length) position = 0;
    const int found = findNext(items, Needle(searchText), position);
    if (found != notFound) return found;
    if (ctx.beep) ctx.beep();
    return 1;
}

template <class Items>
int searchWithDialog(const SearchContext& ctx, const Items& items, std::size_t length, int current,
                     int notFound) {
    QString& searchText = *ctx.searchText;
    const QString previous = searchText;
    QString shown = previous;
    // The padding is taken off for the dialog; a field already holding its 40 characters would
    // accept no more.
    while (shown.endsWith(u' '))
        shown.chop(1);
    SearchDialog dialog(ctx.parent, shown, *ctx.texts);
    const int choice = dialog.exec();
    searchText = paddedSearch(dialog.searchText());
    if (Needle(searchText).isEmpty()) {
        // An empty needle is no search, so the earlier text is put back for the next repeat.
        searchText = previous;
        return current;
    }
    if (choice == kSearchGlobal) {
        if (ctx.runGlobal) ctx.runGlobal(searchText);
        return current;
    }
    if (choice != kSearchLocal) return current;
    return findFromLast(ctx, items, length, previous, notFound);
}

template <class Items>
int searchAgain(const SearchContext& ctx, const Items& items, std::size_t length, int current,
                int notFound) {
    if (Needle(*ctx.searchText).isEmpty()) return current;
    // The text is passed as its own predecessor, so the comparison never resets the position.
    return findFromLast(ctx, items, length, *ctx.searchText, notFound);
}

} // namespace

QString paddedSearch(const QString& text) {
    QString s = text.left(kSearchTextLength);
    // "menu" gets 36 blanks; a text of 50 characters was already cut to 40.
    if (s.size() < kSearchTextLength) s += QString(kSearchTextLength - s.size(), u' ');
    return s;
}

int searchEntry(const SearchContext& ctx, const TextList& items, int current) {
    return searchWithDialog(ctx, items, items.size(), current, 0);
}

int searchEntry(const SearchContext& ctx, const std::u16string& text, int caret) {
    return searchWithDialog(ctx, text, text.size(), caret, -1);
}

int searchEntryAgain(const SearchContext& ctx, const TextList& items, int current) {
    return searchAgain(ctx, items, items.size(), current, 0);
}

int searchEntryAgain(const SearchContext& ctx, const std::u16string& text, int caret) {
    return searchAgain(ctx, text, text.size(), caret, -1);
}

} // namespace quillo
