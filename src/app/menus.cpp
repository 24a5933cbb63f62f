// The menu bar of a guide, the window list, the preferences, the title and about boxes.
#include "app/actions.h"

#include "guide/code_page_guess.h"
#include "kit/brushes.h"
#include "kit/file_names.h"
#include "kit/ui_services.h"
#include "prefs/preferences_dialog.h"
#include "settings/mru_list.h"
#include "settings/settings_keys.h"
#include "views/titles.h"

#include <QAccessible>
#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace quillo {

namespace {

QString fromU16(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

// The connection has the menu as its context, so it ends with the menu. The inner lambda leaves
// out the checked flag that triggered() carries.
QAction* addItem(QMenu* menu, const QString& label, const QString& name,
                 std::function<void()> action) {
    QAction* a = menu->addAction(label);
    a->setObjectName(name);
    QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return a;
}

} // namespace

QMenuBar* Application::buildMenuBar(const NgFile& guide) {
    // The flags are read where they are used; the file lists them from the first guide on.
    m_settings.writeMissingDefaults({kConfirmExit, kAddClipboard, kWinHelp, kGlobalShort});

    auto* bar = new QMenuBar;
    bar->setObjectName("menuBar");
    QMenu* main = bar->addMenu(QStringLiteral("?"));
    main->setObjectName("menu?");
    main->setAccessibleName(QStringLiteral("?"));
    const Actions& commands = *m_actions;
    main->addAction(commands.open);
    main->addAction(commands.preferences);
    main->addSeparator();
    main->addAction(commands.title);
    main->addAction(commands.about);
    main->addSeparator();
    main->addAction(commands.printerSetup);
    main->addAction(commands.exit);
    main->addSeparator();
    main->addAction(commands.findAll);
    main->addAction(commands.quickFind);
    main->addAction(commands.bookmarks);
    // Assistive technology keeps one description per command, made for the menu it was first
    // seen in; once that menu has gone with its bar, the description is dropped, so that the
    // next menu's commands are described anew instead of being left out.
    QList<QPointer<QAction>> shared;
    for (QAction* a : main->actions())
        if (!a->isSeparator()) shared.append(a);
    connect(main, &QObject::destroyed, this, [shared] {
        for (const QPointer<QAction>& a : shared)
            if (QAccessibleInterface* described =
                    a ? QAccessible::queryAccessibleInterface(a) : nullptr)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
    });

    MruList mru(m_settings);
    const auto recent = mru.items();
    if (!recent.empty()) main->addSeparator();
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const QString path = kit::fileNameText(recent[i]);
        QAction* a =
            addItem(main, QStringLiteral("&%1 %2").arg(i + 1).arg(path),
                    QStringLiteral("recent%1").arg(i + 1), [this, path] { openGuideFile(path); });
        a->setStatusTip(text(Text::OpenThisFile));
    }

    const auto& menus = guide.menus();
    QMenu* last = main;
    for (std::size_t m = 0; menus && m < menus->size(); ++m) {
        const NgMenu& gm = (*menus)[m];
        QMenu* menu = bar->addMenu(fromU16(gm.title));
        menu->setObjectName(QStringLiteral("menu%1").arg(m + 1));
        menu->setAccessibleName(menuItemLabel(fromU16(gm.title)));
        // The bar shows the titles; a menu's items are made when it is first opened, as a
        // guide's menus may hold many and the first frame shows none of them.
        const int mi = static_cast<int>(m + 1);
        const auto addItems = [this, menu, mi, gm] {
            for (std::size_t j = 0; j < gm.items.size(); ++j) {
                const QString item = fromU16(gm.items[j]);
                const QString windowTitle = menuItemTitle(fromU16(gm.title), item);
                const int ji = static_cast<int>(j + 1);
                QAction* a =
                    addItem(menu, menuItemLabel(item), QStringLiteral("item%1_%2").arg(mi).arg(ji),
                            [this, mi, ji, windowTitle] { openMenuItem(mi, ji, windowTitle); });
                a->setIconVisibleInMenu(false);
            }
        };
        // Assistive technology reads menus without opening them: while it runs, the items
        // are there from the start.
        if (kit::assistiveTechnologyActive())
            addItems();
        else
            connect(menu, &QMenu::aboutToShow, menu, addItems, Qt::SingleShotConnection);
        last = menu;
    }
    connect(last, &QMenu::aboutToShow, last, [this, last] { fillWindowMenu(last); });
    return bar;
}

void Application::fillWindowMenu(QMenu* menu) {
    // The property marks what an earlier opening added, the separator included, so the menu's
    // other items stay. actions() returns a list of its own, which makes removing during the loop
    // possible.
    for (QAction* a : menu->actions())
        if (a->property("windowList").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    if (!frame()) return;
    // Creation order keeps the numbers steady: activating another window moves the check mark but
    // does not renumber the list.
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
        // With the subwindow as context, the connection goes when the window does, so the lambda
        // cannot run with a dead pointer.
        connect(a, &QAction::triggered, w,
                [this, w] { frame()->mdiArea()->setActiveSubWindow(w); });
    }
}

void Application::showPreferences() {
    const std::string path = m_guide ? m_guide->path() : std::string();
    // The background and the formatting follow the settings' signal (see applySetting and the
    // views).
    const std::optional<int> stored =
        path.empty() ? std::nullopt : m_settings.storedGuideCodePage(path);
    const int guessed = path.empty() ? kDefaultCodePage : guessCodePage(path).codePage;
    PrefsContext ctx{m_settings, &m_texts, path,
                     stored,     guessed,  [this, path] { openGuide(kit::fileNameText(path)); }};
    quillo::showPreferences(frame(), ctx);
}

void Application::applySetting(const SettingKey& key) {
    if (key == kBrush && frame())
        frame()->setBackground(kit::makeBrush(QString::fromStdString(m_settings.text(kBrush))));
}

void Application::openFirstEntryWithoutMenus() {
    // Null menus and empty menus differ: only a guide whose menu list is there but has no menus
    // opens at its first record.
    if (m_guide && m_guide->menus() && m_guide->menus()->empty()) openEntryAt(kFirstRecord);
}

void Application::showTitle() {
    const QString note = codePageNote();
    const QString title = fromU16(m_guide->title());
    kit::infoBox(frame(), m_actions->title->text(),
                 note.isEmpty() ? title : title + QStringLiteral("\r\n") + note);
}

void Application::showAbout() {
    QString credits;
    // Each credit line gets its own line end, the last one too.
    for (const auto& line : m_guide->credits())
        credits += fromU16(line) + QStringLiteral("\r\n");
    kit::infoBox(frame(), text(Text::About), credits);
}

} // namespace quillo
