// History, the see-also choice and stepping along the chain of entries.
#include "app/application.h"

#include "app/titles.h"
#include "kit/choose_dialog.h"
#include "kit/ui_services.h"

namespace quillo {

void Application::AddToHistory(const QString& title, std::int32_t offset) {
    m_state.history.add(title, offset);
    m_state.nSearchPos = 0;
}

void Application::ShowHistory() {
    if (m_state.history.isEmpty()) return;
    // Copies: the dispatch below adds to the history.
    const QStringList titles = m_state.history.aHistTitle();
    const auto offsets = m_state.history.aHistOffset();
    kit::ChooseDialog dialog(frame(), text(Text::Choose), text(Text::History), titles,
                             text(Text::Cancel));
    dialog.setObjectName("BOXLIST");
    const int n = dialog.choose();
    if (n >= 0 && static_cast<std::size_t>(n) < offsets.size())
        Dispatch(-1, offsets[static_cast<std::size_t>(n)], titles[n]);
}

void Application::ChooseSeeAlso(const NgEntry& entry, const QString& title) {
    QStringList lines;
    for (const auto& s : entry.seeAlso())
        lines.append(QString::fromStdU16String(s));
    const auto offsets = entry.seeAlsoOffsets();
    kit::ChooseDialog dialog(frame(), text(Text::Choose), text(Text::SeeAlso), lines,
                             text(Text::Cancel));
    dialog.setObjectName("BOXLIST");
    const int n = dialog.choose();
    if (n >= 0 && static_cast<std::size_t>(n) < offsets.size())
        Dispatch(-1, offsets[static_cast<std::size_t>(n)], title);
}

NgEntry Application::GOTONEXT(const NgEntry& entry, QWidget* window) {
    return step(entry, entry.next(), window);
}

NgEntry Application::GOTOPREV(const NgEntry& entry, QWidget* window) {
    return step(entry, entry.previous(), window);
}

NgEntry Application::step(const NgEntry& entry, std::int32_t neighbour, QWidget* window) {
    if (linkTarget(neighbour) == kNoEntry) return entry;
    kit::showWaitCursor();
    NgEntry next = entry;
    next.read(neighbour);
    NgEntry result = entry;
    if (!next.isRecord()) {
        kit::beep();
    } else if (!next.isShort()) {
        const QString title = shortTitle(QString::fromStdU16String(next.text()));
        AddToHistory(title, next.offset());
        if (window) window->setWindowTitle(title);
        result = std::move(next);
    } else {
        Dispatch(-1, next.offset(), QString());
    }
    kit::showArrowCursor();
    return result;
}

} // namespace quillo
