// Opening entries, the list and text windows, navigation, history, window commands and exit.
#include "app_fixture.h"
#include "kit/button_bar.h"
#include "kit/choose_dialog.h"
#include "kit/ui_services.h"
#include "views/list_window.h"
#include "views/text_window.h"
#include "views/titles.h"

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Takes a plain C string so that loops over string literals, as in windowCommands, can pass their
// items straight on.
QAction* menuItem(Application& app, const char* name) {
    return menuAction(app, QString::fromLatin1(name));
}

// Arms the answer to a chooser that is not open yet, so call it before the click that opens the
// dialog. The row counts from 0. The lambda takes it by value because it runs after this function
// has returned.
void chooseLine(int row) {
    answerModal([row](QWidget* dialog) {
        dialog->findChild<QListWidget*>("900")->setCurrentRow(row);
        dialog->findChild<QPushButton*>("1")->click();
    });
}

} // namespace

// Qt Test runs init before each test function and cleanup after it, so no windows, history or
// settings carry over from one test to the next. The window index used throughout counts from the
// front: 0 is the window opened or activated last.
class ViewsTest : public QObject {
    Q_OBJECT

private slots:
    // The fixture has to exist before the application, since it supplies the guide file the
    // application is started with. A failed start is reported here and the test function is then
    // not run.
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        // The guide is kept after its file is written so that tests can compare a window's entry
        // with the offsets of entries a, b and c.
        m_guide = fixtureGuide();
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start(
            {QString::fromStdString(m_fixture->write("guide.ng", m_guide.writer.build()))}));
    }
    // Takes things down in the reverse order of init: the windows first, then the application, and
    // last the fixture whose files and settings the application works with.
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // An entry opened from a menu is titled with the menu's title, " > " and the item's text.
    // Ampersands and blanks stay as the guide has them, so "&Functions" keeps its mnemonic sign
    // and "Say  hi " its trailing blank.
    void menuItemsOpenTheirEntries() {
        menuItem(*m_app, "item1_2")->trigger();
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("&Functions > The list"));
        // The current item is counted from 1, unlike model rows, which count from 0.
        QCOMPARE(list->current(), 1);
        menuItem(*m_app, "item1_1")->trigger();
        TextWindow* text = textAt(*m_app, 0);
        QVERIFY(text);
        QCOMPARE(text->windowTitle(), QStringLiteral("&Functions > Alpha & Beta"));
        QCOMPARE(text->view()->text(),
                 QStringLiteral("Alpha text line one\r\nsecond line\r\nthird line\r\n"));
        QCOMPARE(text->view()->caret(), 1);
        // The earlier text window stays open behind the new one, so index 0 has to be looked up
        // again instead of reusing the pointer.
        menuItem(*m_app, "item1_3")->trigger();
        QCOMPARE(textAt(*m_app, 0)->windowTitle(), QStringLiteral("&Functions > Say  hi "));
        // The history runs from newest to oldest, the reverse of the order in which the three
        // items were triggered.
        QCOMPARE(m_app->history().titles(),
                 QStringList({"&Functions > Say  hi ", "&Functions > Alpha & Beta",
                              "&Functions > The list"}));
    }

    // Keys are sent straight to the list's browse widget, so they reach the list even while a
    // window it opened is in front. The count of open views tells whether a key opened something:
    // it goes 1, 2, 3 and, after Escape, back to 2.
    void listEnterDoubleClickAndPictures() {
        menuItem(*m_app, "item1_2")->trigger();
        ListWindow* list = listAt(*m_app, 0);
        kit::Browse* browse = list->browse();
        // Column 0 holds the picture and column 1 the item's text.
        QVERIFY(!browse->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        // Enter on the first item opens its text, titled from its first line.
        QTest::keyClick(browse, Qt::Key_Return);
        QCOMPARE(m_app->frame()->views().size(), 2);
        // The first line is "Alpha text line one", and a title made from text takes two words at
        // most.
        QCOMPARE(textAt(*m_app, 0)->windowTitle(), QStringLiteral("Alpha text"));
        // Items leading nowhere, or to offset 0, open nothing.
        for (int down = 0; down < 2; ++down) {
            QTest::keyClick(browse, Qt::Key_Down);
            QTest::keyClick(browse, Qt::Key_Return);
            QCOMPARE(m_app->frame()->views().size(), 2);
        }
        // Two presses of Down moved from item 1 to item 3, although Enter did nothing on the way.
        QCOMPARE(list->current(), 3);
        // A double click on the fourth row makes it current and opens the list it leads to.
        const QRect row = browse->visualRect(browse->model()->index(3, 1));
        // As the platform delivers it: a press and release, then the double click.
        QTest::mouseClick(browse->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(browse->viewport(), Qt::LeftButton, {}, row.center());
        // Model row 3 is item 4, as the current item counts from 1.
        QCOMPARE(list->current(), 4);
        QCOMPARE(m_app->frame()->views().size(), 3);
        QCOMPARE(listAt(*m_app, 0)->windowTitle(), QStringLiteral("back to"));
        // Movement stops at the ends.
        QTest::keyClick(browse, Qt::Key_End);
        QCOMPARE(list->current(), 5);
        QTest::keyClick(browse, Qt::Key_Down);
        QCOMPARE(list->current(), 5);
        QTest::keyClick(browse, Qt::Key_Home);
        QCOMPARE(list->current(), 1);
        // Escape closes the list window alone; the text and the second list remain.
        QTest::keyClick(browse, Qt::Key_Escape);
        QCOMPARE(m_app->frame()->views().size(), 2);
    }

    // Walks the chain a, b, c inside one text window, by button and by keypad. The window is
    // reused as long as the neighbour is a text, so the view count stays at 1 until a list comes
    // next.
    void previousAndNextInPlace() {
        menuItem(*m_app, "item1_1")->trigger();
        TextWindow* text = textAt(*m_app, 0);
        auto* bar = text->findChild<kit::ButtonBar*>();
        bar->button("NEXT")->click();
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.b));
        // Stepping retitles the surrounding subwindow from the new entry's first line, while
        // openingTitle() keeps the title the window was opened with. The see-also test relies on
        // that second title.
        QCOMPARE(text->parentWidget()->windowTitle(), QStringLiteral("Beta entry"));
        QCOMPARE(text->openingTitle(), QStringLiteral("&Functions > Alpha & Beta"));
        QCOMPARE(text->view()->text(), QStringLiteral("Beta entry\r\nmore of beta\r\n"));
        QTest::keyClick(text->view(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.c));
        QCOMPARE(text->parentWidget()->windowTitle(), QStringLiteral("INDEX"));
        QCOMPARE(m_app->frame()->views().size(), 1);
        // The next of C is a list: a new list window, in front; the text window keeps its entry.
        m_app->frame()->activateWindow();
        // Without an active frame QApplication::focusWidget() would be null, and the focus check
        // further down would fail for the wrong reason.
        QVERIFY(QTest::qWaitForWindowActive(m_app->frame()));
        // Focus is put in the text first, so that finding it inside the list afterwards shows that
        // opening the list moved it.
        text->view()->setFocus();
        bar->button("NEXT")->click();
        QCOMPARE(m_app->frame()->views().size(), 2);
        QVERIFY(listAt(*m_app, 0));
        QCOMPARE(m_app->frame()->mdiArea()->activeSubWindow(), m_app->frame()->views()[0]);
        QVERIFY(listAt(*m_app, 0)->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.c));
        QCOMPARE(text->parentWidget()->windowTitle(), QStringLiteral("INDEX"));
        // The text window is no longer in front but still steps from its own entry, c, back to b.
        QTest::keyClick(text->view(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.b));
        // At the start of the chain previous does nothing.
        bar->button("PREV")->click();
        bar->button("PREV")->click();
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.a));
        QCOMPARE(m_app->history().titles().first(), QStringLiteral("Alpha text"));
        // The history counts steps as well as openings: a from the menu, b, c, the list, b again
        // and a again make 6. The second click on PREV found no entry and added none.
        QCOMPARE(m_app->history().titles().size(), 6);
    }

    // The jump buttons open the neighbour in a window of its own and leave the window they belong
    // to where it was. Both clicks go to the bar of the window showing b, so the first opens c and
    // the second opens a, which ends up in front at index 0 with c behind it.
    void jumpButtonsOpenNewWindows() {
        menuItem(*m_app, "item1_3")->trigger(); // B
        TextWindow* text = textAt(*m_app, 0);
        auto* bar = text->findChild<kit::ButtonBar*>();
        bar->button("JUMPNEXT")->click();
        bar->button("JUMPPREV")->click();
        QCOMPARE(m_app->frame()->views().size(), 3);
        QCOMPARE(textAt(*m_app, 0)->entry().offset(), m_guide.offset(m_guide.a));
        QCOMPARE(textAt(*m_app, 1)->entry().offset(), m_guide.offset(m_guide.c));
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.b));
        // A has no previous entry.
        textAt(*m_app, 0)->findChild<kit::ButtonBar*>()->button("JUMPPREV")->click();
        QCOMPARE(m_app->frame()->views().size(), 3);
    }

    // Opens the chooser twice: the first time the second line is accepted and leads to a list, the
    // second time the dialog is cancelled.
    void seeAlsoChooser() {
        menuItem(*m_app, "item1_1")->trigger(); // A, with two see-also items
        TextWindow* text = textAt(*m_app, 0);
        QString caption, label;
        // The lambda runs inside the click on SEEALSO below, while the dialog is up. It may
        // therefore fill the local strings by reference, and these are compared once the dialog
        // has closed.
        answerModal([&](QWidget* dialog) {
            caption = dialog->windowTitle();
            label = dialog->findChild<QLabel*>("902")->text();
            dialog->findChild<QListWidget*>("900")->setCurrentRow(1);
            dialog->findChild<QPushButton*>("1")->click();
        });
        text->findChild<kit::ButtonBar*>()->button("SEEALSO")->click();
        QCOMPARE(caption, QStringLiteral("Choose"));
        QCOMPARE(label, QStringLiteral("See Also"));
        // A list target keeps the title the text window was opened with.
        QCOMPARE(listAt(*m_app, 0)->windowTitle(), QStringLiteral("&Functions > Alpha & Beta"));
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("2")->click(); });
        text->findChild<kit::ButtonBar*>()->button("SEEALSO")->click();
        // The text and the list from the first round are the two views; cancelling added none.
        QCOMPARE(m_app->frame()->views().size(), 2);
    }

    // With the list, the text and the entry of the second menu opened in that order, the chooser
    // shows them newest first: row 0 is the second menu's entry, row 1 the text and row 2 the
    // list.
    void historyChooser() {
        menuItem(*m_app, "item1_2")->trigger();
        menuItem(*m_app, "item1_1")->trigger();
        menuItem(*m_app, "item2_1")->trigger();
        chooseLine(2); // the list, opened first
        m_app->frame()->findChild<kit::ButtonBar*>("buttonBar")->button("HIST")->click();
        // The list is opened in a fourth window although its first window is still open.
        QCOMPARE(m_app->frame()->views().size(), 4);
        QCOMPARE(listAt(*m_app, 0)->windowTitle(), QStringLiteral("&Functions > The list"));
        // Reopening an entry adds a new line at the front and keeps the old one, so the same title
        // may appear twice.
        QCOMPARE(m_app->history().titles(),
                 QStringList({"&Functions > The list", "Commands > Only",
                              "&Functions > Alpha & Beta", "&Functions > The list"}));
        // A long entry opened from the history is titled from its own first line.
        chooseLine(1);
        // The reopened list pushed the others down by one, so row 1 is now "Commands > Only". Its
        // new window is not given that title.
        m_app->frame()->findChild<kit::ButtonBar*>("buttonBar")->button("HIST")->click();
        QCOMPARE(textAt(*m_app, 0)->windowTitle(), QStringLiteral("INDEX"));
    }

    // Adding to a full history drops the oldest line. After 1005 additions numbers 1 to 4 are
    // gone, which leaves 5 to 1005, or 1001 lines. Titles and offsets have to be trimmed together,
    // as a line in one belongs to the same line in the other.
    void historyKeepsAtMost1001() {
        History h;
        for (int i = 1; i <= 1005; ++i)
            h.add(QString::number(i), i);
        QCOMPARE(h.titles().size(), 1001);
        QCOMPARE(h.offsets().size(), std::size_t{1001});
        QCOMPARE(h.titles().first(), QStringLiteral("1005"));
        QCOMPARE(h.titles().last(), QStringLiteral("5"));
        QCOMPARE(h.offsets().back(), 5);
    }

    void newWindowsFollowTheMaximisedState() {
        menuItem(*m_app, "item1_2")->trigger();
        QVERIFY(!m_app->frame()->views()[0]->isMaximized());
        // The list is the front window here; after the next item is triggered, index 0 is the new
        // text window, which must come up maximised too.
        m_app->frame()->views()[0]->showMaximized();
        menuItem(*m_app, "item1_1")->trigger();
        QVERIFY(m_app->frame()->views()[0]->isMaximized());
    }

    // Sends the window buttons of the main bar to three open windows. The steps build on each
    // other: the tiling checks need windows that are no longer minimised.
    void windowCommands() {
        for (const char* item : {"item1_1", "item1_2", "item2_1"})
            menuItem(*m_app, item)->trigger();
        kit::MdiFrame* f = m_app->frame();
        auto* bar = f->findChild<kit::ButtonBar*>("buttonBar");
        bar->button("ICONIZE")->click();
        for (auto* w : f->views())
            QVERIFY(w->isMinimized());
        // After ICONIZE this button brings the windows back to their normal size, neither
        // minimised nor maximised.
        bar->button("MAXIMIZE")->click();
        for (auto* w : f->views())
            QVERIFY(!w->isMinimized() && !w->isMaximized());
        // HORTILE stacks the windows one above the other with a common left edge; VERTILE below
        // sets them side by side with a common top.
        bar->button("HORTILE")->click();
        // Creation order does not change when another window is activated, so the same two windows
        // are compared in both tilings.
        const auto views = f->mdiArea()->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(views[0]->geometry().left(), views[1]->geometry().left());
        QVERIFY(views[0]->geometry().bottom() < views[1]->geometry().top());
        bar->button("VERTILE")->click();
        QCOMPARE(views[0]->geometry().top(), views[1]->geometry().top());
        QVERIFY(views[0]->geometry().right() < views[1]->geometry().left());
        bar->button("CASCADE")->click();
        QStringList closed;
        // The title is copied into the lambda now, because by the time destroyed is emitted the
        // object is no longer a usable window to ask.
        for (auto* w : f->views())
            connect(w, &QObject::destroyed, this, [&closed, t = w->windowTitle()] { closed << t; });
        bar->button("CLOSEW")->click();
        // Closed windows may be deleted only once the event loop runs, so this waits for all
        // three. They go in the reverse of the order they were opened in.
        QTRY_COMPARE(closed.size(), 3);
        QCOMPARE(closed, QStringList({"Commands > Only", "&Functions > The list",
                                      "&Functions > Alpha & Beta"}));
    }

    // Refuses the exit question first and accepts it afterwards, to show that the position is
    // written when the frame really closes and not when closing is merely tried.
    void exitAsksAndSavesThePosition() {
        kit::MdiFrame* f = m_app->frame();
        // The stored numbers are coarser than pixels: left 50 and top 100 both come out as 6, just
        // as the whole parts of 50 / 8 and 100 / 16 do.
        f->setGeometry(50, 100, 553, 315);
        m_fixture->questionAnswer = false;
        f->close();
        QVERIFY(f->isVisible());
        QCOMPARE(m_fixture->messages.back().text,
                 QStringLiteral("Are you sure you want to exit ?\r\nQuillo 2.1c"));
        QVERIFY(!m_fixture->settingsText().contains("Top=6"));
        m_fixture->questionAnswer = true;
        f->close();
        QVERIFY(!f->isVisible());
        const QString ini = m_fixture->settingsText();
        for (const char* line : {"Top=6", "Left=6", "Bottom=25", "Right=75"})
            QVERIFY2(ini.contains(line), line);
    }

    // A maximised frame must not overwrite the stored position with the size of the screen. The
    // line is checked before and after the exit, so the second check cannot pass on a line that
    // was absent at the start.
    void exitFromAMaximisedFrameKeepsThePosition() {
        m_app->settings().setLogical(kConfirmExit, false);
        const QString top = firstStartPositionLines().front();
        QVERIFY(m_fixture->settingsText().contains(top));
        m_app->frame()->showMaximized();
        m_app->frame()->close();
        // With the confirmation setting off, closing must not have asked anything.
        QVERIFY(m_fixture->messages.empty());
        QVERIFY(m_fixture->settingsText().contains(top));
    }

    // While a search is running, closing the frame is turned into a request to stop the search,
    // and the frame stays open. This holds even with the confirmation switched off.
    void exitDuringAGlobalSearchOnlyStopsIt() {
        m_app->settings().setLogical(kConfirmExit, false);
        m_app->searchRun().begin();
        m_app->frame()->close();
        QVERIFY(m_app->frame()->isVisible());
        QVERIFY(m_app->searchRun().stopRequested());
        // Ends the run so that cleanup does not shut down an application that still counts as
        // searching.
        m_app->searchRun().end();
    }

    // The window list numbers windows in the order they were opened, not from front to back: the
    // list is 1 although the text is in front.
    void windowListInTheLastMenu() {
        menuItem(*m_app, "item1_2")->trigger();
        menuItem(*m_app, "item1_1")->trigger();
        QMenu* last = m_app->frame()->menuBar()->findChild<QMenu*>("menu2");
        QVERIFY(last);
        // The second round catches a menu that appends its windows again each time it is shown
        // instead of replacing the old lines.
        for (int round = 0; round < 2; ++round) {
            // Emitting the signal by hand fills the menu without popping it up.
            emit last->aboutToShow();
            QStringList texts;
            // Window lines are told from the menu's own items by a dynamic property. A separator
            // may carry it as well and is left out.
            for (QAction* a : last->actions())
                if (a->property("windowList").toBool() && !a->isSeparator()) texts << a->text();
            QCOMPARE(texts,
                     QStringList({"&1 &Functions > The list", "&2 &Functions > Alpha & Beta"}));
        }
    }

    // The settings are written after the application has started, so this passes only if the font
    // is read when a window opens. Lists use [ShortFont] and texts use [LongFont].
    void windowsTakeTheirFontsWhenTheyOpen() {
        m_fixture->writeSettings("[ShortFont]\nName=DejaVu Serif\nWidth=0\nHeight=-20\n");
        menuItem(*m_app, "item1_2")->trigger();
        const QFont font = listAt(*m_app, 0)->browse()->font();
        // The negative height in the settings gives the size in pixels: -20 becomes 20.
        QCOMPARE(font.pixelSize(), 20);
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        // A text window with no font stored uses the fixed-pitch font, and stores the defaults.
        menuItem(*m_app, "item1_1")->trigger();
        // QFontInfo describes the font actually matched on the system, whereas QFont would only
        // repeat what was requested.
        QVERIFY(QFontInfo(textAt(*m_app, 0)->view()->font()).fixedPitch());
        QVERIFY(m_fixture->settingsText().contains("[LongFont]"));
        QVERIFY(m_fixture->settingsText().contains("Height=-8"));
    }

    // Builds a guide whose links lead beyond the file, before its start or into its header, and
    // whose first list has no items. Following them must open nothing and leave the windows as
    // they were.
    void damagedLinksAndEmptyLists() {
        GuideWriter w;
        w.title = "Damaged";
        const int empty = w.addShort({});
        const int list = w.addShort({{"beyond the file", Target::at(0x7FFFFF00)},
                                     {"negative", Target::at(-5)},
                                     {"into the header", Target::at(100)}});
        const int text = w.addLong({"text"});
        // The text's chain is broken in two ways: next points far beyond the file, and prev is
        // offset 0, which stands for no entry.
        w.entry(text).next = Target::at(0x7FFFFF00);
        w.entry(text).prev = Target::at(0);
        w.addMenu(
            {"M",
             {{"empty", Target::to(empty)}, {"list", Target::to(list)}, {"text", Target::to(text)}},
             {},
             {}});
        // The new guide replaces the menus, so item1_1 to item1_3 now mean the empty list, the
        // list of bad links and the text.
        QVERIFY(
            m_app->openGuide(QString::fromStdString(m_fixture->write("damaged.ng", w.build()))));
        menuItem(*m_app, "item1_1")->trigger();
        ListWindow* e = listAt(*m_app, 0);
        QVERIFY(e);
        // An empty list still reports item 1 as current, whichever of these keys is pressed. That
        // Enter opened nothing shows in the count of two views further down.
        for (const auto key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Return, Qt::Key_Up})
            QTest::keyClick(e->browse(), key);
        QCOMPARE(e->current(), 1);
        menuItem(*m_app, "item1_2")->trigger();
        ListWindow* l = listAt(*m_app, 0);
        // Counted as a difference, since earlier steps may already have beeped. The loop below
        // presses Enter on all three items, and the last Down, at the end of the list, must stay
        // silent.
        const int beeps = kit::beepCount();
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(l->browse(), Qt::Key_Return);
            QTest::keyClick(l->browse(), Qt::Key_Down);
        }
        QCOMPARE(m_app->frame()->views().size(), 2);
        QCOMPARE(kit::beepCount(), beeps + 1); // only the offset beyond the file was tried
        // Only the first item shows the link picture: offsets below the first record lead nowhere.
        const auto picture = [&](int row) {
            // QIcon has no equality operator, so icons are compared by cache key, which is the
            // same for copies of one icon.
            return l->browse()
                ->model()
                ->index(row, 0)
                .data(Qt::DecorationRole)
                .value<QIcon>()
                .cacheKey();
        };
        QVERIFY(picture(1) == picture(2));
        QVERIFY(picture(0) != picture(1));
        menuItem(*m_app, "item1_3")->trigger();
        TextWindow* t = textAt(*m_app, 0);
        auto* bar = t->findChild<kit::ButtonBar*>();
        // Neither stepping in place nor jumping may change the entry or add a window: the views
        // remain the empty list, the list and this text.
        for (const char* b : {"NEXT", "PREV", "JUMPNEXT", "JUMPPREV"})
            bar->button(b)->click();
        QCOMPARE(t->entry().offset(), w.offsetOf(text));
        QCOMPARE(m_app->frame()->views().size(), 3);
    }

    // Tries both ways to print, the button and F8. The cancelled dialog comes first, so that the
    // file found later can only come from the accepted one.
    void printFromTheTextWindow() {
        const QString pdf = QString::fromStdString(m_fixture->path("print.pdf"));
        // Sends the output to a file, so that the test needs no printer.
        m_app->printing().printToPdf(pdf);
        menuItem(*m_app, "item1_1")->trigger();
        TextWindow* text = textAt(*m_app, 0);
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("2")->click(); });
        text->findChild<kit::ButtonBar*>()->button("PRINT")->click();
        QVERIFY(!QFile::exists(pdf)); // cancelled: nothing printed
        answerModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("1")->click(); });
        QTest::keyClick(text->view(), Qt::Key_F8);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // Qt Test pairs this function with makeTitle by its _data suffix and runs makeTitle once for
    // each row.
    void makeTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Leading blanks are skipped and a run of blanks ends the title, so a name followed by a
        // description column gives the name alone. A single blank joins two words, as the next row
        // shows.
        QTest::newRow("name and column") << "  INDEX   a description\r\n"
                                         << "INDEX";
        QTest::newRow("two words") << "Memory Management\r\nmore\r\n"
                                   << "Memory Management";
        QTest::newRow("three words") << "one two three"
                                     << "one two";
        QTest::newRow("one word") << "word"
                                  << "word";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading breaks") << "\r\n\t Title here\r\n"
                                        << "Title here";
        // A blank followed by a tab counts as a column gap, not as a space between two words, so B
        // is not taken.
        QTest::newRow("blank then tab") << "A \tB"
                                        << "A";
        QTest::newRow("trailing blank") << "word \r\nnext"
                                        << "word";
    }
    void makeTitle() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(shortTitle(text), title);
    }

private:
    // Declared before m_app, so that even without cleanup the application would be destroyed first
    // and the fixture after it.
    std::unique_ptr<AppFixture> m_fixture;
    FixtureGuide m_guide;
    std::unique_ptr<Application> m_app;
};

QTEST_MAIN(ViewsTest)
#include "views_test.moc"
