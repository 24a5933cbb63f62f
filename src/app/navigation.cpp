// History, the see-also choice, stepping along the chain of entries and the way up.
#include "app/application.h"

#include "kit/choose_dialog.h"
#include "kit/ui_services.h"
#include "views/text_window.h"
#include "views/titles.h"

#include <algorithm>

namespace quillo {

void Application::addToHistory(const QString& title, std::int32_t offset) {
    m_history.add(title, offset);
    m_searchMemory.position = 0;
}

void Application::showHistory() {
    if (m_history.isEmpty()) return;
    // Copies: opening an entry adds to the history.
    const QStringList titles = m_history.titles();
    const auto offsets = m_history.offsets();
    kit::ChooseDialog dialog(frame(), text(Text::Choose), text(Text::History), titles,
                             text(Text::Ok), text(Text::Cancel));
    dialog.setObjectName("BOXLIST");
    const int n = dialog.choose();
    if (n >= 0 && static_cast<std::size_t>(n) < offsets.size())
        openEntryAt(offsets[static_cast<std::size_t>(n)], titles[n]);
}

void Application::chooseSeeAlso(const NgEntry& entry, const QString& title) {
    QStringList lines;
    for (const auto& s : entry.seeAlso())
        lines.append(QStringView(s).toString());
    const auto offsets = entry.seeAlsoOffsets();
    kit::ChooseDialog dialog(frame(), text(Text::Choose), text(Text::SeeAlso), lines,
                             text(Text::Ok), text(Text::Cancel));
    dialog.setObjectName("BOXLIST");
    const int n = dialog.choose();
    if (n >= 0 && static_cast<std::size_t>(n) < offsets.size())
        openEntryAt(offsets[static_cast<std::size_t>(n)], title);
}

void Application::stepInPlace(TextWindow* window, std::int32_t neighbour) {
    if (linkTarget(neighbour) == kNoEntry) return;
    kit::showWaitCursor();
    NgEntry next = window->entry();
    next.read(neighbour);
    if (!next.isRecord()) {
        kit::beep();
    } else if (!next.isShort()) {
        const QString title = shortTitle(QString::fromStdU16String(next.text()));
        addToHistory(title, next.offset());
        window->showEntry(std::move(next), title);
    } else {
        // A list opens in a window of its own.
        openEntryAt(next.offset());
    }
    kit::showArrowCursor();
}

void Application::openParentOf(const NgEntry& entry) {
    const std::int32_t parent = linkTarget(entry.parent());
    if (parent == kNoEntry || !m_guide) return;
    // The line the entry is reached from is current in a list; a text opens at its top.
    const bool list = m_guide->entryAt(parent).isShort();
    openEntryAt(parent, QString(), list ? std::max(1, entry.parentLine()) : 0);
}

} // namespace quillo
