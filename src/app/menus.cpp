// The menu bar of a guide, the about box and the switch to another guide.
#include "app/application.h"

#include "app/titles.h"
#include "kit/brushes.h"
#include "kit/ui_services.h"
#include "prefs/preferences_dialog.h"
#include "settings/mru_list.h"
#include "settings/open_error_text.h"
#include "settings/settings_keys.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>

namespace quillo {

namespace {

QString fromU16(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

QAction* addItem(QMenu* menu, const QString& label, const QString& name,
                 std::function<void()> action) {
    QAction* a = menu->addAction(label);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return a;
}

} // namespace

QMenuBar* Application::BUILDMENU(const NgFile& ng) {
    const QString dots = QStringLiteral("...");
    const QString open = text(Text::Open) + dots, prefs = text(Text::Preferences) + dots,
                  title = text(Text::Title) + dots, about = text(Text::About) + dots,
                  setup = text(Text::PrinterSetup) + dots, exit = text(Text::Exit) + dots;
    // The flags are read where they are used; the file lists them from the first guide on.
    m_settings.writeMissingDefaults({kConfirmExit, kAddClipboard, kWinHelp, kGlobalShort});

    auto* bar = new QMenuBar;
    bar->setObjectName("menuBar");
    QMenu* main = bar->addMenu(QStringLiteral("?"));
    main->setObjectName("menu?");
    main->setAccessibleName(QStringLiteral("?"));
    addItem(main, open, "open", [this] { OPENFILE(); });
    addItem(main, prefs, "preferences", [this] { preferences(); });
    main->addSeparator();
    addItem(main, title, "title",
            [this, title] { kit::infoBox(frame(), title, fromU16(m_state.oNg->title())); });
    addItem(main, about, "about", [this, about] { ABOUT(about); });
    main->addSeparator();
    addItem(main, setup, "printerSetup", [this] { m_print->printerSetup(frame()); });
    addItem(main, exit, "exit", [this] {
        if (frame()) frame()->close();
    });

    MruList mru(m_settings);
    const auto recent = mru.items();
    if (!recent.empty()) main->addSeparator();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QString path = QString::fromStdString(recent[i]);
        QAction* a =
            addItem(main, QStringLiteral("&%1 %2").arg(i + 1).arg(path),
                    QStringLiteral("recent%1").arg(i + 1), [this, path] { OPENFILE(false, path); });
        a->setStatusTip(text(Text::OpenThisFile));
    }

    const auto& menus = ng.menus();
    QMenu* last = main;
    for (std::size_t m = 0; menus && m < menus->size(); ++m) {
        const NgMenu& gm = (*menus)[m];
        QMenu* menu = bar->addMenu(fromU16(gm.title));
        menu->setObjectName(QStringLiteral("menu%1").arg(m + 1));
        menu->setAccessibleName(menuItemLabel(fromU16(gm.title)));
        for (std::size_t j = 0; j < gm.items.size(); ++j) {
            const QString item = fromU16(gm.items[j]);
            const QString windowTitle = menuItemTitle(fromU16(gm.title), item);
            const int mi = static_cast<int>(m + 1), ji = static_cast<int>(j + 1);
            QAction* a =
                addItem(menu, menuItemLabel(item), QStringLiteral("item%1_%2").arg(mi).arg(ji),
                        [this, mi, ji, windowTitle] { Dispatch(mi, ji, windowTitle); });
            a->setIconVisibleInMenu(false);
        }
        last = menu;
    }
    connect(last, &QMenu::aboutToShow, last, [this, last] { fillWindowMenu(last); });
    return bar;
}

void Application::fillWindowMenu(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    if (!frame()) return;
    const auto views = frame()->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    if (views.isEmpty()) return;
    QAction* sep = menu->addSeparator();
    sep->setProperty("windowList", true);
    int n = 0;
    for (QMdiSubWindow* w : views) {
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setProperty("windowList", true);
        a->setCheckable(true);
        a->setChecked(w == frame()->mdiArea()->activeSubWindow());
        connect(a, &QAction::triggered, w,
                [this, w] { frame()->mdiArea()->setActiveSubWindow(w); });
    }
}

void Application::preferences() {
    const std::string path = m_state.oNg ? m_state.oNg->path() : std::string();
    // The background and the formatting follow the settings' signal (see applySetting).
    PrefsContext ctx{m_settings, &m_texts, path, m_state.nCodePage,
                     [this, path] { openGuide(QString::fromStdString(path)); }};
    quillo::showPreferences(frame(), ctx);
}

void Application::applySetting(const QString& section, const QString& key, const QString& value) {
    if (kit::isSetting(kBrush, section, key)) {
        if (frame()) frame()->setBackground(kit::makeBrush(value));
    } else if (kit::isSetting(kFormatting, section, key)) {
        showFormatting();
    }
}

void Application::CHECKMENUS() {
    if (m_state.oNg && m_state.oNg->menus() && m_state.oNg->menus()->empty())
        Dispatch(-1, kFirstRecord, QString());
}

void Application::ABOUT(const QString& caption) {
    QString credits;
    for (const auto& line : m_state.oNg->credits())
        credits += fromU16(line) + QStringLiteral("\r\n");
    kit::infoBox(frame(), caption, credits);
}

bool Application::openGuide(const QString& path) {
    if (m_state.lSearchRunning) {
        m_state.lStopSearch = true;
        return false;
    }
    NgFile probe = readGuide(path);
    // Opened before anything changes: a guide that cannot be read leaves everything as it was.
    if (probe.error() || !probe.open()) {
        showOpenError(frame(), path, probe.error().value_or(OpenError::NotAGuide));
        return false;
    }
    if (!frame()->closeAll()) return false;
    if (m_state.oNg) m_state.oNg->close();
    m_state.oNg = std::move(probe);
    m_state.nCodePage = m_settings.guideCodePage(path.toStdString());
    m_state.history.clear();
    m_settings.setText(kLastFileName, path.toStdString());
    MruList(m_settings).add(path.toStdString());
    frame()->setMenuBar(BUILDMENU(*m_state.oNg));
    installGuide();
    CHECKMENUS();
    return true;
}

} // namespace quillo
