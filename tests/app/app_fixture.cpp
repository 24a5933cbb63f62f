/*
 * Gives the application tests a small guide, surroundings of their own and ways to reach windows
 * and menu items. The fixture points the configuration and runtime folders into its own directory
 * and records messages instead of showing them. Its constructor has to run before an application
 * that is to use these settings is started. The free functions then look into a running
 * application, and shutDown ends it.
 */
#include "app_fixture.h"

#include "app/cell_size.h"
#include "app/first_start.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace quillo::testing {

FixtureGuide fixtureGuide() {
    FixtureGuide g;
    GuideWriter& w = g.writer;
    w.title = "Fixture Guide";
    w.credits = {"First credit", "", "Second credit"};
    g.a = w.addLong({"Alpha text line one", "second line", "third line"});
    g.b = w.addLong({"Beta entry", "more of beta"});
    g.c = w.addLong({"  INDEX   of things", "last"});
    // Added empty because one of its items leads to the second list, which is added after it; the
    // items are filled in below once that target exists.
    g.list1 = w.addShort({});
    g.list2 = w.addShort({{"back to alpha", Target::to(g.a)}});
    // The items cover a text, no target at all, offset 0, another list and a text whose title has
    // several blanks.
    w.entry(g.list1).items = {{"First item here", Target::to(g.a)},
                              {"nowhere", Target::none()},
                              {"zero", Target::at(0)},
                              {"Second  list", Target::to(g.list2)},
                              {"Text C", Target::to(g.c)}};
    w.chain({g.a, g.b, g.c});
    // Set after the chain is made, so that stepping on from its last text leads to a list instead
    // of a text.
    w.entry(g.c).next = Target::to(g.list2);
    w.entry(g.a).seeAlso = {{"Bee", Target::to(g.b)}, {"The list", Target::to(g.list1)}};
    // The item names hold "&" and double quotes, the characters that labels and window titles
    // treat specially.
    w.addMenu({"&Functions",
               {{"Alpha & Beta", Target::to(g.a)},
                {"The list", Target::to(g.list1)},
                {"Say \"hi\"", Target::to(g.b)}},
               {},
               {}});
    w.addMenu({"Commands", {{"Only", Target::to(g.c)}}, {}, {}});
    return g;
}

AppFixture::AppFixture() {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.path("config")));
    // The Quillos a test starts meet only each other.
    std::filesystem::create_directories(m_dir.path("runtime"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_dir.path("runtime")));
    qputenv("LC_ALL", "C");
    // The handler keeps a pointer to this fixture, so the destructor has to take it away again.
    // Questions get the answer in questionAnswer, which a test can set; other messages count as
    // accepted.
    kit::setMessageHandler(
        [this](kit::MessageKind kind, const QString& caption, const QString& text) {
            messages.push_back({kind, caption, text});
            return kind == kit::MessageKind::Question ? questionAnswer : true;
        });
}

AppFixture::~AppFixture() {
    kit::setMessageHandler({});
}

QString AppFixture::settingsText() const {
    QFile f(QString::fromStdString(m_dir.path("config/quillo/QUILLO.INI")));
    // A file that cannot be opened, for example because nothing has been saved yet, reads as an
    // empty text.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void AppFixture::writeSettings(const QString& text) const {
    std::filesystem::create_directories(m_dir.path("config/quillo"));
    QFile f(QString::fromStdString(m_dir.path("config/quillo/QUILLO.INI")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
}

QList<QWidget*> viewWidgets(Application& app) {
    QList<QWidget*> out;
    for (QMdiSubWindow* sub : app.frame()->views())
        out.append(sub->widget());
    return out;
}

ListWindow* listAt(Application& app, int i) {
    // Gives null both when there is no view at this index, as QList::value then returns a null
    // pointer, and when the view is of another kind.
    return qobject_cast<ListWindow*>(viewWidgets(app).value(i));
}
TextWindow* textAt(Application& app, int i) {
    return qobject_cast<TextWindow*>(viewWidgets(app).value(i));
}

// Looks only at the direct items of the menu bar's menus and returns the first with this object
// name, or null.
QAction* menuAction(Application& app, const QString& name) {
    for (QAction* top : app.frame()->menuBar()->actions()) {
        if (!top->menu()) continue;
        // As when the user opens it: a guide's menu makes its items then.
        emit top->menu()->aboutToShow();
        for (QAction* a : top->menu()->actions())
            if (a->objectName() == name) return a;
    }
    return nullptr;
}

QStringList firstStartPositionLines() {
    const QRect frame = firstStartFrame(QGuiApplication::primaryScreen()->availableGeometry());
    // Pixels become whole cells by rounding: 100 pixels in cells of 16 are 6.25 and give 6.
    const auto cells = [](int pixels, int cell) { return qRound(double(pixels) / cell); };
    return {QStringLiteral("Top=%1").arg(cells(frame.top(), kCellHeight)),
            QStringLiteral("Left=%1").arg(cells(frame.left(), kCellWidth)),
            QStringLiteral("Bottom=%1").arg(cells(frame.top() + frame.height(), kCellHeight)),
            QStringLiteral("Right=%1").arg(cells(frame.left() + frame.width(), kCellWidth))};
}

void shutDown(Application& app) {
    // The frame may be gone already if the test closed it; finish is called in either case.
    if (app.frame()) app.quitWithoutAsking();
    app.finish();
}

} // namespace quillo::testing
