// Showing what a look-up, a quick find result, a hit or a bookmark leads to, and bringing the
// frame forward for it.
#include "app/application.h"

#include "app/same_file.h"
#include "kit/file_names.h"
#include "views/text_window.h"

namespace quillo {

namespace {

// Where `match` starts in `text`, as a caret position.
int matchPosition(std::u16string_view text, const EntryTarget::Match& match) {
    std::size_t start = 0;
    for (int line = 1; line < match.line; ++line) {
        const std::size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    return static_cast<int>(start) + match.start;
}

} // namespace

Result<QWidget*> Application::showTarget(const EntryTarget& target, QWidget* keep) {
    if (!m_guide) return Failure{Text::NoGuideOpened, {}};
    // Switching has reported why it could not be done.
    if (!target.guidePath.empty() && !sameFile(target.guidePath, m_guide->path()) &&
        !switchGuideKeeping(target.guidePath, keep))
        return Failure{Text::NoGuideOpened, {}, 1, true};
    QWidget* window = openEntryAt(target.offset, target.title, target.line);
    if (!window) return Failure{Text::EntryLeadsNowhere, {}};
    if (target.select)
        if (auto* text = qobject_cast<TextWindow*>(window)) {
            const int start = matchPosition(text->entry().text(), *target.select);
            text->view()->selectRange(start, start + target.select->length);
        }
    return window;
}

void Application::bringFrameForward() {
    // Restored from a minimised state as it was before (maximised stays maximised).
    m_frame->setWindowState((m_frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
}

} // namespace quillo
