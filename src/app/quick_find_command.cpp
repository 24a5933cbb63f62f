// Quick find: the Quick Find command, the field of the hit-list windows, and opening what a
// result names.
#include "app/actions.h"

#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "search/quick_find_field.h"
#include "views/hit_list_window.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace quillo {

QuickFindField* Application::makeQuickFindField(QWidget* parent, QWidget* keep) {
    auto* field = new QuickFindField(m_texts, parent);
    m_libraryIndex.follow(field);
    connect(field, &QuickFindField::currentDescribed, this, &Application::showLocation);
    connect(field, &QuickFindField::resultChosen, this,
            [this, keep = QPointer<QWidget>(keep)](const QuickFindResult& result) {
                openQuickFindResult(result, keep);
            });
    return field;
}

void Application::showQuickFind() {
    if (!m_guide) return;
    // A library read without finding another guide tells no change: its index is built now.
    if (!m_libraryIndex.index() && !m_libraryIndex.wasStarted() && !m_library.isReading())
        m_libraryIndex.rebuild(m_library.guides(), storedOrGuessedCodePages(m_settings));
    QuickFindDialog dialog(frame(), m_texts);
    m_libraryIndex.follow(dialog.field());
    // The current result's whole text and place, in the message bar while the dialog is open.
    connect(dialog.field(), &QuickFindField::currentDescribed, this,
            [this](const QString& description) {
                if (m_messageBar) m_messageBar->setLocation(description);
            });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    showLocation();
    if (!accepted) return;
    // Opened once the dialog has gone, as a choice in any other dialog is.
    openQuickFindResult(dialog.chosen(), nullptr);
}

void Application::addQuickFindTo(HitListWindow* window) {
    QuickFindField* field = makeQuickFindField(window, window);
    field->setObjectName(QStringLiteral("quickFind"));
    window->setHeader(field);
}

void Application::openQuickFindResult(const QuickFindResult& result, QWidget* keep) {
    // The index that gave the result may have been replaced since: the guide is looked up in the
    // one shown, which still names it.
    const std::shared_ptr<const QuickFindIndex> index = m_libraryIndex.index();
    if (!m_guide || !index || result.guideIndex >= index->guides().size()) return;
    const Result<QWidget*> shown =
        showTarget(entryTarget(index->guides()[result.guideIndex].path, result), keep);
    if (!shown && !shown.failure().told) kit::beep();
}

EntryTarget entryTarget(const std::string& guide, const QuickFindResult& result) {
    EntryTarget target;
    target.guidePath = guide;
    target.offset = result.target.offset;
    if (result.target.kind == QuickFindTarget::Kind::ListLine)
        target.line = result.target.line;
    else
        target.title = QString::fromStdU16String(result.text);
    return target;
}

bool Application::switchGuideKeeping(const std::string& path, QWidget* keep) {
    // Switching closes every view: the window kept is taken out of the area meanwhile, and put
    // back where it was whether the switch succeeded or not (a failure has been reported).
    auto* view = keep ? qobject_cast<QMdiSubWindow*>(keep->parentWidget()) : nullptr;
    const QRect place = view ? view->geometry() : QRect();
    const bool maximized = view && view->isMaximized();
    if (view) frame()->mdiArea()->removeSubWindow(view);
    const bool switched = openGuide(kit::fileNameText(path));
    if (view) {
        frame()->mdiArea()->addSubWindow(view);
        view->setGeometry(place);
        if (maximized)
            view->showMaximized();
        else
            view->show();
    }
    return switched;
}

} // namespace quillo
