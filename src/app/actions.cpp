// The frame's commands as actions, and the frame's button bar made of them.
#include "app/actions.h"

#include "kit/button_bar.h"
#include "resources/icons.h"

#include <functional>

namespace quillo {

// Makes each action once, with its label in the language of the run. Run it before addButtons(),
// which reads the pointers stored here. The actions are children of the application, so Actions
// only refers to them; a second call would replace the pointers but leave the earlier actions
// alive.
void Application::createActions() {
    m_actions = std::make_unique<Actions>();
    Actions& a = *m_actions;
    const QString dots = QStringLiteral("...");
    // A menu shows the text (with "..." where a dialog follows), a button its icon and tooltip.
    const auto make = [this](const QString& name, Text label, const QString& suffix,
                             const char* icon, std::function<void()> run) {
        auto* action = new QAction(text(label) + suffix, this);
        action->setObjectName(name);
        // The tooltip leaves out the suffix: a label "Open" gives "Open..." in the menu and "Open"
        // on the button.
        action->setToolTip(text(label));
        // A null `icon` makes an action of text alone, as for the preferences and title commands.
        if (icon) {
            action->setIcon(quilloIcon(icon));
            action->setIconVisibleInMenu(false);
        }
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return action;
    };
    a.open = make("open", Text::Open, dots, "OPEN", [this] { chooseAndOpenGuide(); });
    a.preferences =
        make("preferences", Text::Preferences, dots, nullptr, [this] { showPreferences(); });
    a.title = make("title", Text::Title, dots, nullptr, [this] { showTitle(); });
    a.about = make("about", Text::About, dots, "INFO", [this] { showAbout(); });
    a.printerSetup = make("printerSetup", Text::PrinterSetup, dots, "PRINTER",
                          [this] { printing().printerSetup(frame()); });
    a.exit = make("exit", Text::Exit, dots, "EXIT", [this] {
        // The frame is looked up when the command fires, so the action can be made before the
        // frame exists and does nothing without one.
        if (frame()) frame()->close();
    });
    a.history = make("history", Text::History, QString(), "HIST", [this] { showHistory(); });
    // The window commands act on the frame, once there is one.
    const auto onFrame = [this](auto command) {
        // `command` is captured by value because the returned function outlives this call; it
        // holds a pointer to a member function of the frame, which is applied to whichever frame
        // exists at that moment.
        return [this, command] {
            if (frame()) (frame()->*command)();
        };
    };
    a.cascade =
        make("cascade", Text::Cascade, QString(), "CASCADE", onFrame(&kit::MdiFrame::cascade));
    a.tileHorizontal = make("tileHorizontal", Text::TileHorizontal, QString(), "HORTILE",
                            onFrame(&kit::MdiFrame::tileHorizontal));
    a.tileVertical = make("tileVertical", Text::TileVertical, QString(), "VERTILE",
                          onFrame(&kit::MdiFrame::tileVertical));
    a.iconizeAll = make("iconizeAll", Text::IconizeAll, QString(), "ICONIZE",
                        onFrame(&kit::MdiFrame::iconizeAll));
    a.restoreAll = make("restoreAll", Text::RestoreAll, QString(), "MAXIMIZE",
                        onFrame(&kit::MdiFrame::restoreAll));
    a.closeAll =
        make("closeAll", Text::CloseAll, QString(), "CLOSEW", onFrame(&kit::MdiFrame::closeAll));
    a.findAll = make("findAll", Text::FindAll, dots, "SEARCH", [this] { findAll(); });
    a.findAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    a.quickFind =
        make("quickFind", Text::QuickFind, QString(), nullptr, [this] { showQuickFind(); });
    // Replaces only the text that make() set: the menu shows the command's longer-lived label
    // QuickFindCommand, while the tooltip keeps QuickFind.
    a.quickFind->setText(text(Text::QuickFindCommand));
    a.quickFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    a.bookmarks =
        make("bookmarks", Text::Bookmarks, dots, "BOOKMARKS", [this] { showBookmarks(); });
    a.bookmarks->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
}

// Needs both the frame and the actions in place, since it dereferences each. The frame, as parent,
// owns the bar, and m_buttons merely points to it.
void Application::addButtons() {
    m_buttons = new kit::ButtonBar(m_frame.get());
    m_buttons->setObjectName("buttonBar");
    m_buttons->setWindowTitle(QStringLiteral("Quillo"));
    m_frame->addToolBar(Qt::TopToolBarArea, m_buttons);
    const Actions& a = *m_actions;
    // The buttons keep the names of their pictures; groups are set apart by a gap.
    const struct {
        QAction* action;
        const char* name;
        // True when a gap goes before this button.
        bool group;
    } buttons[] = {
        {a.open, "OPEN", false},
        {a.exit, "EXIT", false},
        {a.about, "INFO", true},
        {a.printerSetup, "PRINTER", true},
        {a.history, "HIST", false},
        {a.findAll, "FINDALL", true},
        {a.bookmarks, "BOOKMARKS", false},
        {a.cascade, "CASCADE", true},
        {a.tileHorizontal, "HORTILE", false},
        {a.tileVertical, "VERTILE", false},
        {a.iconizeAll, "ICONIZE", false},
        {a.restoreAll, "MAXIMIZE", false},
        {a.closeAll, "CLOSEW", false},
    };
    // The table's order is the order on the bar. startGroup() has to come before addButton() so
    // that the gap falls in front of the button: OPEN and EXIT stand together, INFO alone, then
    // PRINTER with HIST, and so on.
    for (const auto& b : buttons) {
        if (b.group) m_buttons->startGroup();
        m_buttons->addButton(b.action)->setObjectName(QString::fromLatin1(b.name));
    }
}

} // namespace quillo
