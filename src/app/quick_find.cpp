// Quick find: its index built in the background from the library, the Quick Find command, the
// field of the hit-list windows, and opening what a result names.
#include "app/actions.h"

#include "app/same_file.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "search/quick_find_field.h"
#include "views/hit_list_window.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace quillo {

void Application::buildQuickFindIndex() {
    const unsigned number = ++m_quickFindNumber;
    std::vector<LibraryGuide> guides = m_library.guides();
    // The index is handed over by a queued call: once the application is gone, nothing is.
    // Assigning stops the older build and joins it: it ends at its next record.
    m_quickFindBuild =
        std::jthread([this, number, guides = std::move(guides)](std::stop_token stop) {
            auto index = std::make_shared<const QuickFindIndex>(guides, nullptr, stop);
            if (stop.stop_requested()) return;
            QMetaObject::invokeMethod(
                this, [this, number, index] { takeQuickFindIndex(number, index); },
                Qt::QueuedConnection);
        });
}

void Application::takeQuickFindIndex(unsigned number, std::shared_ptr<const QuickFindIndex> index) {
    if (number != m_quickFindNumber) return;
    m_quickFindIndex = std::move(index);
    for (const QPointer<QuickFindField>& field : m_quickFindFields)
        if (field) field->setIndex(m_quickFindIndex);
    m_quickFindFields.removeAll(nullptr);
}

QuickFindField* Application::makeQuickFindField(QWidget* parent, QWidget* keep) {
    auto* field = new QuickFindField(m_texts, parent);
    field->setIndex(m_quickFindIndex);
    m_quickFindFields.append(field);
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
    if (!m_quickFindIndex && m_quickFindNumber == 0 && !m_library.isReading())
        buildQuickFindIndex();
    QuickFindDialog dialog(frame(), m_texts);
    dialog.field()->setIndex(m_quickFindIndex);
    m_quickFindFields.append(dialog.field());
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
    if (!m_guide || !m_quickFindIndex || result.guide >= m_quickFindIndex->guides().size()) return;
    const std::string& path = m_quickFindIndex->guides()[result.guide].path;
    if (!sameFile(path, m_guide->path()) && !switchGuideKeeping(path, keep)) return;
    const QuickFindTarget& target = result.target;
    if (target.offset == kNoEntry) {
        kit::beep();
        return;
    }
    if (target.kind == QuickFindTarget::Kind::ListLine) {
        openEntryAt(target.offset, QString(), target.line);
        return;
    }
    openEntryAt(target.offset, QString::fromStdU16String(result.text));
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
