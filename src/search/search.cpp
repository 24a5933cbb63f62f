#include "search/search.h"

#include "search/local_find.h"
#include "search/search_dialog.h"
#include "search/search_length.h"

namespace quillo {

namespace {

template <class Items>
int runSearch(const SearchContext& ctx, const Items& items, std::size_t length, int nPos,
              bool lAgain, int notFound) {
    QString& cSearch = *ctx.cSearch;
    int& pos = *ctx.nSearchPos;
    const QString previous = cSearch;
    int choice = kSearchLocal;
    if (!lAgain) {
        QString shown = previous;
        while (shown.endsWith(u' '))
            shown.chop(1);
        SearchDialog dialog(ctx.parent, shown, *ctx.texts);
        choice = dialog.exec();
        cSearch = paddedSearch(dialog.searchText());
    }
    const Needle seek(cSearch);
    if (seek.isEmpty()) {
        if (!lAgain) cSearch = previous;
        return nPos;
    }
    if (choice == kSearchGlobal) {
        if (ctx.runGlobal) ctx.runGlobal(cSearch);
        return nPos;
    }
    if (choice != kSearchLocal) return nPos;
    if (normalisedSearch(cSearch) != normalisedSearch(previous)) pos = 0;
    if (pos < 0 || static_cast<std::size_t>(pos) > length) pos = 0;
    const int r = LOCALFIND(items, seek, pos);
    if (r != notFound) return r;
    if (ctx.beep) ctx.beep();
    return 1;
}

} // namespace

QString paddedSearch(const QString& text) {
    QString s = text.left(kSearchTextLength);
    if (s.size() < kSearchTextLength) s += QString(kSearchTextLength - s.size(), u' ');
    return s;
}

int SEARCH(const SearchContext& ctx, const std::vector<std::u16string>& items, int nPos,
           bool lAgain) {
    return runSearch(ctx, items, items.size(), nPos, lAgain, 0);
}

int SEARCH(const SearchContext& ctx, const std::u16string& text, int nPos, bool lAgain) {
    return runSearch(ctx, text, text.size(), nPos, lAgain, -1);
}

} // namespace quillo
