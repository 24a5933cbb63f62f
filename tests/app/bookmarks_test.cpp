// Bookmarks in the application: Ctrl+D and the views' button, the chooser opening a bookmark in
// this guide and in another, bookmarks whose guide or entry is gone, removing, renaming and
// reordering stored at once, and the command-line options.
#include "app_fixture.h"
#include "kit/button_bar.h"
#include "kit/message_bar.h"
#include "settings/bookmarks.h"
#include "support/run_process.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

using namespace quillo;
using namespace quillo::testing;

namespace {

// A second guide, and the offset of its one list.
struct OtherGuide {
    GuideWriter writer;
    std::int32_t list = 0;
};

OtherGuide otherGuide() {
    OtherGuide g;
    g.writer.title = "Other guide";
    const int list = g.writer.addShort({{"alpha", Target::none()}, {"gamma", Target::none()}});
    g.writer.addMenu({"Other", {{"list", Target::to(list)}}, {}, {}});
    // addShort() gave an id for linking within the writer; a bookmark needs the entry's offset in
    // the file.
    g.list = g.writer.offsetOf(list);
    return g;
}

// Gives "" for a view that is not in an MDI sub-window, which the caller tests for before it
// compares names.
QString captionOf(QWidget* view) {
    auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    return sub ? sub->windowTitle() : QString();
}

// The chooser's rows as they are shown: guide, where, name.
QStringList shownRows(QWidget* dialog) {
    auto* tree = dialog->findChild<QTreeWidget*>("bookmarks");
    QStringList rows;
    // Without the tree the loop never runs, and the empty list fails the caller's comparison
    // instead of the test crashing on a null pointer.
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = tree->topLevelItem(i);
        rows << item->text(0) + " / " + item->text(1) + " / " + item->text(2);
    }
    return rows;
}

// Makes the row current, which is what the dialog's buttons and keys act on. The dialog must hold
// the tree.
void chooseRow(QWidget* dialog, int row) {
    auto* tree = dialog->findChild<QTreeWidget*>("bookmarks");
    tree->setCurrentItem(tree->topLevelItem(row));
}

} // namespace

// Runs against a real Application with its own settings folder and two guide files: the first is
// open when a test begins, the second is there to be switched to. Results are checked in three
// places: the views of the frame, the messages caught by the fixture, and the settings file read
// afresh.
class BookmarksAppTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so no bookmark or
    // view is carried over from one to the next.
    void init() {
        // The fixture comes before the application, which is to find the private settings folder
        // in place when it starts.
        m_fixture = std::make_unique<AppFixture>();
        m_guide = fixtureGuide();
        m_first = m_fixture->write("guide.ng", m_guide.writer.build());
        const OtherGuide other = otherGuide();
        m_other = m_fixture->write("other.ng", other.writer.build());
        m_otherList = other.list;
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({QString::fromStdString(m_first)}));
        m_app->frame()->activateWindow();
        // Focus and shortcuts work only in the active window, so the tests wait for it before they
        // send keys.
        QVERIFY(QTest::qWaitForWindowActive(m_app->frame()));
    }
    // The application goes before the fixture, whose temporary folder holds the settings and
    // guides in use. A test that has replaced m_app needs nothing more, as the one now held is
    // shut down.
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    // Ctrl+D keeps the entry with the line or caret of the moment; the second time, by the
    // button and at another line, it says so and adds nothing.
    void ctrlDAddsTheEntryWithItsLineOrCaret_data() {
        // One body serves both kinds of window; the column says which of them the row opens.
        QTest::addColumn<bool>("inList");
        QTest::newRow("list") << true;
        QTest::newRow("text") << false;
    }
    void ctrlDAddsTheEntryWithItsLineOrCaret() {
        QFETCH(bool, inList);
        // Item 2 of the first menu opens list1 and item 1 opens the text a, as the offsets
        // compared below confirm.
        menuAction(*m_app, inList ? "item1_2" : "item1_1")->trigger();
        // value(0) gives null when no view has opened, where at(0) would stop the program.
        QWidget* view = viewWidgets(*m_app).value(0);
        QVERIFY(view);
        QWidget* focus = nullptr;
        if (inList) {
            listAt(*m_app, 0)->setCurrent(4);
            focus = listAt(*m_app, 0)->browse();
        } else {
            textAt(*m_app, 0)->view()->setCaret(25);
            focus = textAt(*m_app, 0)->view();
        }
        focus->setFocus();
        // Taken before the key is pressed, since the bookmark's name and both messages are
        // compared with the caption of the view.
        const QString name = captionOf(view);
        QVERIFY(!name.isEmpty());
        QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);

        const std::vector<Bookmark> list = bookmarks(m_app->settings());
        QCOMPARE(list.size(), std::size_t{1});
        const Bookmark& b = list[0];
        // Asks whether both paths lead to the same file, so a stored path may be spelled
        // differently from the one the guide was opened with.
        QVERIFY(std::filesystem::equivalent(b.guidePath, m_first));
        QCOMPARE(b.guideTitle, std::string("Fixture Guide"));
        QCOMPARE(b.offset, m_guide.offset(inList ? m_guide.list1 : m_guide.a));
        QCOMPARE(b.kind, inList ? BookmarkKind::List : BookmarkKind::Text);
        QCOMPARE(b.position, inList ? 4 : 25);
        // Where the entry belongs, as the message bar shows it (the guide's record says so).
        auto* bar = m_app->frame()->findChild<kit::MessageBar*>();
        // Both rows expect the same place although they open different menu items: it comes from
        // what the guide records for the entry, not from the item used to reach it.
        QCOMPARE(QString::fromStdString(b.where), bar->shownText());
        QCOMPARE(QString::fromStdString(b.where),
                 QStringLiteral("Fixture Guide » Functions » Alpha  Beta"));
        QCOMPARE(QString::fromStdString(b.name), name);
        QCOMPARE(bar->currentMessage(), "Bookmark added: " + name);
        // Looks in the file itself, so a bookmark held only in memory would not pass.
        QVERIFY(m_fixture->settingsText().contains("[Bookmarks]\nBookmark1="));

        if (inList) listAt(*m_app, 0)->setCurrent(2);
        view->findChild<kit::ButtonBar*>()->button("BOOKMARK")->click();
        QCOMPARE(bookmarks(m_app->settings()), list);
        QCOMPARE(bar->currentMessage(), "Already bookmarked: " + name);
    }

    // Ctrl+B shows every bookmark; Open (or Enter) opens the one chosen in this guide, a list
    // at its line and a text at its caret; one of another guide switches to that guide first.
    void theChooserOpensInThisGuideAndInAnother() {
        // The positions 3, 5 and 2 differ from one another and from the start of a window, so each
        // opening below shows that its own bookmark was used.
        addBookmark(m_app->settings(),
                    {m_first, "Fixture Guide", m_guide.offset(m_guide.list1),
                     "Fixture Guide » Functions » The list", BookmarkKind::List, 3, "the list"});
        addBookmark(m_app->settings(), {m_first, "Fixture Guide", m_guide.offset(m_guide.b),
                                        "Fixture Guide", BookmarkKind::Text, 5, "beta"});
        addBookmark(m_app->settings(),
                    {m_other, "Other guide", m_otherList, "Other guide » Other » list",
                     BookmarkKind::List, 2, "elsewhere"});
        QStringList rows;
        // The answer is set up before the key is sent, because the chooser is modal and the test
        // gets control back only when it closes.
        answerModal([&](QWidget* dialog) {
            rows = shownRows(dialog);
            chooseRow(dialog, 0);
            dialog->findChild<QPushButton*>("open")->click();
        });
        QTest::keyClick(m_app->frame(), Qt::Key_B, Qt::ControlModifier);
        // Compared out here because QCOMPARE returns from the function it stands in: inside the
        // lambda a failure would leave the dialog unanswered.
        QCOMPARE(rows,
                 QStringList({"Fixture Guide / Fixture Guide » Functions » The list / the list",
                              "Fixture Guide / Fixture Guide / beta",
                              "Other guide / Other guide » Other » list / elsewhere"}));
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->entry().offset(), m_guide.offset(m_guide.list1));
        QCOMPARE(list->current(), 3);

        answerModal([&](QWidget* dialog) {
            chooseRow(dialog, 1);
            // Enter in the tree must do what the Open button did above.
            QTest::keyClick(dialog->findChild<QTreeWidget*>("bookmarks"), Qt::Key_Return);
        });
        menuAction(*m_app, "bookmarks")->trigger();
        TextWindow* text = textAt(*m_app, 0);
        QVERIFY(text);
        QCOMPARE(text->entry().offset(), m_guide.offset(m_guide.b));
        QCOMPARE(text->view()->caret(), 5);
        // The list opened before stays open beside the text, as both belong to the same guide.
        QCOMPARE(viewWidgets(*m_app).size(), 2);

        answerModal([&](QWidget* dialog) {
            chooseRow(dialog, 2);
            dialog->findChild<QPushButton*>("open")->click();
        });
        menuAction(*m_app, "bookmarks")->trigger();
        QVERIFY(std::filesystem::equivalent(m_app->guide().path(), m_other));
        // Switched as opening the guide switches: the first guide's views are closed.
        QCOMPARE(viewWidgets(*m_app).size(), 1);
        list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->current(), 2);
        // The history starts again with the new guide, and its one title is the bookmark's name,
        // not the menu item's text "list".
        QCOMPARE(m_app->history().titles(), QStringList({"elsewhere"}));
        QVERIFY(m_fixture->messages.empty());
    }

    // A bookmark whose guide is missing, or whose offset holds no entry of its kind any more,
    // is shown as such; opening it explains and opens nothing; Delete removes it.
    void missingGuidesAndStaleOffsetsAreExplained() {
        // The file's size is the first offset after its last byte, so no entry can begin there.
        const std::int32_t beyond = static_cast<std::int32_t>(std::filesystem::file_size(m_first));
        addBookmark(m_app->settings(), {m_other, "Other guide", m_otherList, "Other",
                                        BookmarkKind::List, 1, "missing"});
        addBookmark(m_app->settings(), {m_first, "Fixture Guide", beyond, "Fixture",
                                        BookmarkKind::List, 1, "beyond the end"});
        // The offset is good but holds a list, while the bookmark says Text: the kind must match
        // as well as the place.
        addBookmark(m_app->settings(), {m_first, "Fixture Guide", m_guide.offset(m_guide.list1),
                                        "Fixture", BookmarkKind::Text, 0, "a list now"});
        addBookmark(m_app->settings(), {m_first, "Fixture Guide", m_guide.offset(m_guide.a),
                                        "Fixture", BookmarkKind::Text, 0, "fine"});
        // From here on, row 0 names a guide that does not exist, while the other three rows name
        // the guide that is open.
        std::filesystem::remove(m_other);

        // The row to open and a part of the message expected for it; row 3, the good bookmark, is
        // left out as it would open.
        const struct {
            int row;
            const char* message;
        } cases[] = {
            {0, "cannot be opened"},
            {1, "no longer holds"},
            {2, "no longer holds"},
        };
        for (const auto& c : cases) {
            QStringList rows;
            answerModal([&](QWidget* dialog) {
                rows = shownRows(dialog);
                chooseRow(dialog, c.row);
                dialog->findChild<QPushButton*>("open")->click();
            });
            menuAction(*m_app, "bookmarks")->trigger();
            // All four rows are compared in each round, so a failed opening must not remove or
            // change a bookmark.
            QCOMPARE(rows, QStringList({"Other guide (guide missing) / Other / missing",
                                        "Fixture Guide (entry gone) / Fixture / beyond the end",
                                        "Fixture Guide (entry gone) / Fixture / a list now",
                                        "Fixture Guide / Fixture / fine"}));
            // Exactly one message for each round, which holds because the messages are cleared at
            // the end of the loop.
            QCOMPARE(m_fixture->messages.size(), std::size_t{1});
            const QString shown = m_fixture->messages.back().text;
            QVERIFY2(shown.contains(c.message), qPrintable(shown));
            // The message must name the guide concerned: the removed file for row 0, the open one
            // for the other two.
            QVERIFY2(shown.contains(QString::fromStdString(c.row == 0 ? m_other : m_first)),
                     qPrintable(shown));
            // A failed opening leaves no view behind, and the guide that was open stays open.
            QVERIFY(viewWidgets(*m_app).isEmpty());
            QCOMPARE(m_app->guide().path(), m_first);
            m_fixture->messages.clear();
        }

        // Delete removes the current one, stored at once.
        QStringList after;
        answerModal([&](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>("bookmarks");
            chooseRow(dialog, 0);
            QTest::keyClick(tree, Qt::Key_Delete);
            // With "missing" gone the rows are "beyond the end", "a list now" and "fine", so row 1
            // is now "a list now".
            chooseRow(dialog, 1);
            dialog->findChild<QPushButton*>("delete")->click();
            // Read before Close is pressed, while the dialog and its tree are still there.
            after = shownRows(dialog);
            dialog->findChild<QPushButton*>("close")->click();
        });
        menuAction(*m_app, "bookmarks")->trigger();
        QCOMPARE(after, QStringList({"Fixture Guide (entry gone) / Fixture / beyond the end",
                                     "Fixture Guide / Fixture / fine"}));
        // Read from the settings file, to show that both ways of deleting reached it.
        QCOMPARE(storedNames(), QStringList({"beyond the end", "fine"}));
        QVERIFY(viewWidgets(*m_app).isEmpty());
    }

    // Move up and down, Delete and F2 are in the settings file as soon as they are done.
    void reorderingRenamingAndDeletingAreStored() {
        const struct {
            const char* name;
            int id;
            BookmarkKind kind;
        } kept[] = {{"one", m_guide.a, BookmarkKind::Text},
                    {"two", m_guide.b, BookmarkKind::Text},
                    {"three", m_guide.c, BookmarkKind::Text},
                    {"four", m_guide.list2, BookmarkKind::List}};
        // The result is checked for each bookmark, since one that was refused would shift the rows
        // used below.
        for (const auto& k : kept)
            QCOMPARE(addBookmark(m_app->settings(), {m_first, "Fixture Guide", m_guide.offset(k.id),
                                                     "Fixture", k.kind, 1, k.name}),
                     BookmarkChange::Done);
        QCOMPARE(storedNames(), QStringList({"one", "two", "three", "four"}));
        QStringList stored;
        answerModal([&](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>("bookmarks");
            chooseRow(dialog, 0);
            // Pressed twice without choosing again: the row must stay current as it moves, so
            // "one" goes from row 0 to 1 and then to 2.
            dialog->findChild<QPushButton*>("moveDown")->click(); // two one three four
            dialog->findChild<QPushButton*>("moveDown")->click(); // two three one four
            // Taken while the dialog is still open, which shows that a move is stored at once and
            // not when the dialog closes.
            stored << storedNames().join(' ');
            chooseRow(dialog, 3);
            // "four" goes from row 3 to 2 and back again, and the last press finds it at the end,
            // so this snapshot equals the one before.
            dialog->findChild<QPushButton*>("moveUp")->click();   // two three four one
            dialog->findChild<QPushButton*>("moveDown")->click(); // back: two three one four
            dialog->findChild<QPushButton*>("moveDown")->click(); // at the end: nothing
            stored << storedNames().join(' ');
            chooseRow(dialog, 0);
            dialog->findChild<QPushButton*>("delete")->click(); // three one four
            stored << storedNames().join(' ');
            chooseRow(dialog, 1);
            QTest::keyClick(tree, Qt::Key_F2);
            // F2 opens a line edit inside the tree. If none appears the renaming is left out, and
            // the comparison at the end fails because "one" is still there.
            auto* editor = tree->findChild<QLineEdit*>();
            if (editor) {
                // Selects the old name so that the typing replaces it instead of adding to it.
                editor->selectAll();
                // The bar in the name must come back unchanged, both from the settings file and in
                // the row shown.
                QTest::keyClicks(editor, "first | renamed");
                QTest::keyClick(editor, Qt::Key_Return);
                // The view takes what was typed once the event loop runs.
                QVERIFY(QTest::qWaitFor([&] { return storedNames().value(1) != "one"; }, 2000));
            }
            stored << storedNames().join(' ');
            stored << shownRows(dialog).value(1);
            dialog->findChild<QPushButton*>("close")->click();
        });
        menuAction(*m_app, "bookmarks")->trigger();
        QCOMPARE(stored, QStringList({"two three one four", "two three one four", "three one four",
                                      "three first | renamed four",
                                      "Fixture Guide / Fixture / first | renamed"}));
        QVERIFY(viewWidgets(*m_app).isEmpty());
    }

    // The chooser changes the bookmark a row shows, whatever another Quillo did meanwhile:
    // one that Quillo removed is said to be gone, and no other is touched; a bookmark that was
    // chosen opens, though another took its row.
    void theChooserChangesTheBookmarkItShowsOrNone() {
        // Three texts of one guide, told apart by offset; the offsets are kept to name the
        // bookmarks to the functions that remove and move them.
        const std::int32_t a = m_guide.offset(m_guide.a), b = m_guide.offset(m_guide.b),
                           c = m_guide.offset(m_guide.c);
        for (const auto& [offset, name] : {std::pair{a, "one"}, {b, "two"}, {c, "three"}})
            QCOMPARE(addBookmark(m_app->settings(), {m_first, "Fixture Guide", offset, "Fixture",
                                                     BookmarkKind::Text, 1, name}),
                     BookmarkChange::Done);
        // A second Settings object on the same file plays the part of the other Quillo: its
        // changes reach the file without the application being told.
        Settings other(m_app->settings().path());
        // A bookmark is found by its guide's path and its offset, so the path is taken in the form
        // in which it was stored.
        const std::string first = bookmarks(other)[0].guidePath;
        QStringList rows;
        answerModal([&](QWidget* dialog) {
            // "one" is removed behind the dialog's back, which still shows three rows. In the file
            // "two" is now first, so deleting by row number would remove the wrong bookmark.
            QCOMPARE(removeBookmark(other, {first, a}), BookmarkChange::Done);
            chooseRow(dialog, 0); // still shows "one"
            dialog->findChild<QPushButton*>("delete")->click();
            // After the refusal the dialog shows the list as stored: "two" and "three", both
            // untouched.
            rows << shownRows(dialog).join(", ");
            QCOMPARE(removeBookmark(other, {first, b}), BookmarkChange::Done);
            chooseRow(dialog, 0); // "two"
            // "two" has just been removed by the other side as well, so the move must be refused
            // and "three" left alone in the list.
            dialog->findChild<QPushButton*>("moveDown")->click();
            rows << shownRows(dialog).join(", ");
            chooseRow(dialog, 0); // "three"
            dialog->findChild<QPushButton*>("open")->click();
        });
        menuAction(*m_app, "bookmarks")->trigger();
        // Added and moved up after the choice was made, so "one again" now stands in row 0, where
        // "three" was when it was opened.
        QCOMPARE(addBookmark(other, {first, "Fixture Guide", a, "Fixture", BookmarkKind::Text, 1,
                                     "one again"}),
                 BookmarkChange::Done);
        QCOMPARE(moveBookmarkUp(other, {first, a}), BookmarkChange::Done);
        QCOMPARE(rows,
                 QStringList({"Fixture Guide / Fixture / two, Fixture Guide / Fixture / three",
                              "Fixture Guide / Fixture / three"}));
        QCOMPARE(storedNames(), QStringList({"one again", "three"}));
        // One message for the refused deletion and one for the refused move; opening "three" adds
        // none.
        QCOMPARE(m_fixture->messages.size(), std::size_t{2});
        for (const ShownMessage& shown : m_fixture->messages)
            QVERIFY2(shown.text.startsWith("This bookmark is no longer there: "),
                     qPrintable(shown.text));
        QTRY_VERIFY(textAt(*m_app, 0));
        // The text opened is that of "three", which shows that the choice was kept as a bookmark
        // and not as a row number.
        QCOMPARE(textAt(*m_app, 0)->entry().offset(), c);
    }

    // An entry whose bookmark the settings file could not keep is refused with a message, and
    // nothing is stored.
    void aBookmarkThatCannotBeKeptIsRefused() {
#ifdef _WIN32
        QSKIP("paths beyond 260 characters need a setting of the system on Windows");
#endif
        std::string folder = m_fixture->path("deep");
        // Five folders of 220 characters and a slash each add 1105 to the path. One name of that
        // length is more than common file systems take, hence the nesting.
        for (int depth = 0; depth < 5; ++depth)
            folder += "/" + std::string(220, 'd');
        std::filesystem::create_directories(folder);
        const std::string deep = folder + "/guide.ng";
        std::filesystem::copy_file(m_first, deep);
        // Makes sure the path is as long as the test means it to be.
        QVERIFY(deep.size() > 1100);
        // The guide itself must open from this path, so what is refused below is the bookmark
        // alone.
        QVERIFY(m_app->openGuide(QString::fromStdString(deep)));
        menuAction(*m_app, "item1_1")->trigger();
        QWidget* view = viewWidgets(*m_app).value(0);
        QVERIFY(view);
        view->findChild<kit::ButtonBar*>()->button("BOOKMARK")->click();
        QVERIFY(bookmarks(m_app->settings()).empty());
        // The section must be missing altogether, so a refusal may not leave an empty or cut-off
        // entry in the file.
        QVERIFY(!m_fixture->settingsText().contains("[Bookmarks]"));
        QCOMPARE(m_fixture->messages.size(), std::size_t{1});
        QVERIFY2(m_fixture->messages[0].text.startsWith("Cannot bookmark "),
                 qPrintable(m_fixture->messages[0].text));
        QCOMPARE(m_fixture->messages[0].kind, kit::MessageKind::Warning);
    }

    // --bookmark N starts on the bookmark's guide and entry; --list-bookmarks prints them for
    // scripts without a window.
    void theCommandLineOpensAndListsBookmarks() {
        // The name holds a tab, the character that parts the columns in the printed list; it must
        // come out as a blank so that a line keeps its seven columns.
        addBookmark(m_app->settings(), {m_first, "Fixture Guide", m_guide.offset(m_guide.a),
                                        "Fixture Guide » Functions » Alpha  Beta",
                                        BookmarkKind::Text, 7, "alpha\twith a tab"});
        addBookmark(m_app->settings(),
                    {m_other, "Other guide", m_otherList, "Other guide » Other » list",
                     BookmarkKind::List, 2, "elsewhere"});
        // The list is printed by a process of its own while this application still runs, so it can
        // know the bookmarks only from what has already been stored.
        const ProcessResult listed = runProcess(QUILLO_BIN, {"--list-bookmarks"});
        QCOMPARE(listed.exitCode, 0);
        // A line holds number, guide path, offset, kind, position, place and name. The numbers
        // start at 1, as --bookmark takes them.
        QCOMPARE(QString::fromStdString(listed.out),
                 QString::fromStdString("1\t" + m_first + "\t" +
                                        std::to_string(m_guide.offset(m_guide.a)) +
                                        "\ttext\t7\tFixture Guide » Functions » Alpha  Beta"
                                        "\talpha with a tab\n"
                                        "2\t" +
                                        m_other + "\t" + std::to_string(m_otherList) +
                                        "\tlist\t2\tOther guide » Other » list\telsewhere\n"));
        QCOMPARE(QString::fromStdString(listed.err), QString());
        // No number, a word, and a number with a letter after it: "1x" must not be read as 1. Each
        // ends with exit code 2 and an error that names the option.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--bookmark"}, {"--bookmark", "x"}, {"--bookmark", "1x"}}) {
            const ProcessResult wrong = runProcess(QUILLO_BIN, args);
            QCOMPARE(wrong.exitCode, 2);
            QVERIFY(QString::fromStdString(wrong.err).contains("--bookmark"));
        }

        // Shut down first, because the assignment below makes the new application before it
        // releases the old one.
        shutDown(*m_app);
        m_app = std::make_unique<Application>();
        // With two bookmarks stored, 3 lies just past the end and 0 just before the start. Both
        // are refused before a frame is made, and the same application can still start at a good
        // number.
        QVERIFY(!m_app->startAtBookmark(3));
        QVERIFY(!m_app->startAtBookmark(0));
        QVERIFY(!m_app->frame());
        QVERIFY(m_app->startAtBookmark(2));
        QVERIFY(std::filesystem::equivalent(m_app->guide().path(), m_other));
        QTRY_VERIFY(listAt(*m_app, 0));
        QCOMPARE(listAt(*m_app, 0)->current(), 2);
        QCOMPARE(viewWidgets(*m_app).size(), 1);
    }

private:
    // Reads the file through a new Settings object, so the tests see what has been stored and not
    // what the application holds in memory.
    QStringList storedNames() const {
        QStringList names;
        for (const Bookmark& b : bookmarks(Settings(m_app->settings().path())))
            names << QString::fromStdString(b.name);
        return names;
    }

    // Members are destroyed in reverse order, so the application, declared last, would go before
    // the fixture even without cleanup().
    std::unique_ptr<AppFixture> m_fixture;
    FixtureGuide m_guide;
    std::string m_first, m_other;
    std::int32_t m_otherList = 0;
    std::unique_ptr<Application> m_app;
};

// Supplies main() and runs the private slots. The class with Q_OBJECT is defined in this source
// file, so its moc output has to be included after it.
QTEST_MAIN(BookmarksAppTest)
#include "bookmarks_test.moc"
