// The way up from an entry, where the active entry belongs, and saving a text.
#include "app_fixture.h"
#include "kit/button_bar.h"
#include "kit/message_bar.h"
#include "views/list_window.h"
#include "views/save_text.h"
#include "views/text_window.h"
#include "views/titles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Types the file's path into the dialog's name field, as a user would.
void typeFileName(QFileDialog* dialog, const QString& path) {
    // The object name is that of the name field in Qt's own file dialog; a native dialog has no
    // such child. A failed check here leaves only this helper, and the test fails all the same.
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(path);
}

QString shownLocation(Application& app) {
    return app.frame()->findChild<kit::MessageBar*>()->shownText();
}

// A list under menu 1 item 2 whose lines lead to texts that record it as their parent, a list
// below it that does too, a text whose parent is a text, and an entry that records nothing.
struct UpGuide {
    // The ints are entry ids handed out by the writer, not offsets. Tests turn them into offsets
    // with offset(), since that is what openEntryAt() takes.
    GuideWriter w;
    int top = 0, sub = 0, first = 0, second = 0, orphan = 0, child = 0;
    std::int32_t offset(int id) const { return w.offsetOf(id); }
};

// Targets come before the lists that lead to them, because a list line needs the id of its target.
// The records of parents are filled in last, once all ids exist.
UpGuide upGuide() {
    UpGuide g;
    g.w.title = "Up Guide";
    g.first = g.w.addLong({"First text", "of the list"});
    g.second = g.w.addLong({"Second text"});
    g.orphan = g.w.addLong({"Orphan text"});
    g.child = g.w.addLong({"Child of a text"});
    g.sub = g.w.addShort({{"to the second", Target::to(g.second)}});
    g.top = g.w.addShort({{"first", Target::to(g.first)},
                          {"second", Target::to(g.second)},
                          {"sub list", Target::to(g.sub)},
                          {"orphan", Target::to(g.orphan)}});
    const auto belongs = [&g](int id, int parent, std::int16_t line, std::int16_t menu,
                              std::int16_t item) {
        EntrySpec& e = g.w.entry(id);
        e.from = Target::to(parent);
        e.fromLine = line;
        e.menu = menu;
        e.menuItem = item;
    };
    belongs(g.first, g.top, 0, 0, 1);
    belongs(g.second, g.top, 1, 1, 0);
    belongs(g.sub, g.top, 2, 0, 1);
    belongs(g.child, g.first, 5, 0, 1);
    // The top list names itself as its parent, and -1 stands for no menu.
    belongs(g.top, g.top, 0, -1, -1);
    // Both the list and Menu One lead to this text, but it records neither. The tests can thus
    // tell that the way up and the location come from the entry's own record and not from whoever
    // points to it.
    EntrySpec& orphan = g.w.entry(g.orphan);
    orphan.from = Target::none();
    orphan.menu = -1;
    orphan.menuItem = -1;
    // Links the two texts as neighbours, which is what next() follows in the message bar test.
    g.w.chain({g.first, g.second});
    // The ampersand marks the shortcut letter and must not appear in the location. "The &list" is
    // item 1 counted from 0, the place that the first text and the sub list record.
    g.w.addMenu({"&Menu One",
                 {{"Orphan", Target::to(g.orphan)}, {"The &list", Target::to(g.top)}},
                 {},
                 {}});
    // The spaces around the item's name are there to be trimmed.
    g.w.addMenu({"Menu Two", {{"  Second  ", Target::to(g.second)}}, {}, {}});
    return g;
}

} // namespace

// Each test runs its own application with the guide of upGuide() open and no entry shown yet.
// Index 0 of textAt() and listAt() is the window that came to the front last.
class LocationTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = upGuide();
        m_app = std::make_unique<Application>();
        QVERIFY(
            m_app->start({QString::fromStdString(m_fixture->write("up.ng", m_guide.w.build()))}));
    }
    // The reverse of init(): the application is shut down and destroyed before the fixture whose
    // guide it has open.
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    void upOpensTheParentWithTheLineCurrent() {
        m_app->openEntryAt(m_guide.offset(m_guide.second));
        TextWindow* text = textAt(*m_app, 0);
        QVERIFY(text);
        QTest::keyClick(text->view(), Qt::Key_Backspace);
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->entry().offset(), m_guide.offset(m_guide.top));
        QCOMPARE(list->current(), 2);
        // Up opens the parent in a window of its own, and the text stays open behind it.
        QCOMPARE(viewWidgets(*m_app).size(), 2);

        // From a list, by its button: the line of the list above is current.
        m_app->openEntryAt(m_guide.offset(m_guide.sub));
        ListWindow* sub = listAt(*m_app, 0);
        QVERIFY(sub && sub->entry().offset() == m_guide.offset(m_guide.sub));
        sub->findChild<kit::ButtonBar*>()->button("UP")->click();
        QCOMPARE(listAt(*m_app, 0)->entry().offset(), m_guide.offset(m_guide.top));
        QCOMPARE(listAt(*m_app, 0)->current(), 3);
    }

    void upToATextOpensItAtItsTop() {
        m_app->openEntryAt(m_guide.offset(m_guide.child));
        textAt(*m_app, 0)->findChild<kit::ButtonBar*>()->button("UP")->click();
        TextWindow* parent = textAt(*m_app, 0);
        QVERIFY(parent);
        QCOMPARE(parent->entry().offset(), m_guide.offset(m_guide.first));
        QCOMPARE(parent->view()->caret(), 0);
    }

    void upWithoutAParentDoesNothing() {
        m_app->openEntryAt(m_guide.offset(m_guide.orphan));
        // Doing nothing includes not beeping, so the count is taken before the key is pressed.
        const int beeps = kit::beepCount();
        QTest::keyClick(textAt(*m_app, 0)->view(), Qt::Key_Backspace);
        QCOMPARE(viewWidgets(*m_app).size(), 1);
        QCOMPARE(kit::beepCount(), beeps);
        // Backspace with Ctrl is not Up.
        m_app->openEntryAt(m_guide.offset(m_guide.second));
        // This text does have a parent, so a mistaken Up would show as a third window.
        QTest::keyClick(textAt(*m_app, 0)->view(), Qt::Key_Backspace, Qt::ControlModifier);
        QCOMPARE(viewWidgets(*m_app).size(), 2);
    }

    void theMessageBarShowsWhereTheActiveEntryBelongs() {
        QCOMPARE(shownLocation(*m_app), QStringLiteral("Up Guide"));
        m_app->openEntryAt(m_guide.offset(m_guide.first));
        QCOMPARE(shownLocation(*m_app), QString("Up Guide \u00bb Menu One \u00bb The list"));
        // Stepping in place follows the entry shown.
        textAt(*m_app, 0)->next();
        QCOMPARE(textAt(*m_app, 0)->entry().offset(), m_guide.offset(m_guide.second));
        QCOMPARE(shownLocation(*m_app), QString("Up Guide \u00bb Menu Two \u00bb Second"));
        // An entry that records no menu shows the guide's title.
        m_app->openEntryAt(m_guide.offset(m_guide.orphan));
        QCOMPARE(shownLocation(*m_app), QStringLiteral("Up Guide"));
        // Activating another window shows its entry's place.
        QMdiSubWindow* older = m_app->frame()->views().value(1);
        m_app->frame()->mdiArea()->setActiveSubWindow(older);
        QCOMPARE(shownLocation(*m_app), QString("Up Guide \u00bb Menu Two \u00bb Second"));
        // With no entry active, only the guide's title is left.
        m_app->frame()->closeAll();
        QCOMPARE(shownLocation(*m_app), QStringLiteral("Up Guide"));
    }

    // Menu and item are counted from 1 here. With a menu but no such item, the location stops at
    // the menu; with no such menu it is empty altogether, without even the title. Zero and
    // negative numbers count as absent.
    void entryLocation_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("menu and item") << 1 << 2 << QString("G \u00bb Menu One \u00bb The list");
        QTest::newRow("item trimmed") << 2 << 1 << QString("G \u00bb Menu Two \u00bb Second");
        QTest::newRow("no such item") << 2 << 2 << QString("G \u00bb Menu Two");
        QTest::newRow("item 0") << 1 << 0 << QString("G \u00bb Menu One");
        QTest::newRow("menu 0") << 0 << 1 << QString();
        QTest::newRow("no such menu") << 3 << 1 << QString();
        QTest::newRow("negative") << -5 << -5 << QString();
    }
    void entryLocation() {
        QFETCH(int, menu);
        QFETCH(int, item);
        QFETCH(QString, expected);
        // The qualifier is needed because the test method of the same name hides the function. The
        // spaces around " G " are trimmed as well.
        QCOMPARE(quillo::entryLocation(QStringLiteral(" G "), *m_app->guide().menus(), menu, item),
                 expected);
    }

    void saveAsWritesTheTextWithUnixLineEnds() {
        m_app->openEntryAt(m_guide.offset(m_guide.first));
        const QString target = QString::fromStdString(m_fixture->path("saved.txt"));
        QString suggested;
        // The answer has to be in place before the click below, which does not return until the
        // dialog is closed.
        answerModal([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            // Read before a name is typed, so that this is the dialog's own suggestion.
            suggested = files->selectedFiles().value(0);
            typeFileName(files, target);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual and
            // still runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
        });
        textAt(*m_app, 0)->findChild<kit::ButtonBar*>()->button("SAVEAS")->click();
        QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("First text.txt"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Each line ends in a single line feed, the last one too.
        QCOMPARE(saved.readAll(), QByteArray("First text\nof the list\n"));
        QVERIFY(m_fixture->messages.empty());
    }

    void saveAsReportsAFileThatCannotBeWritten() {
        m_app->openEntryAt(m_guide.offset(m_guide.first));
        const QString target = QString::fromStdString(m_fixture->path("no-such-folder/saved.txt"));
        answerModal([&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            typeFileName(files, target);
            static_cast<QDialog*>(files)->accept();
        });
        textAt(*m_app, 0)->findChild<kit::ButtonBar*>()->button("SAVEAS")->click();
        // Exactly one warning that begins with the path, so the user learns which file was meant.
        QCOMPARE(m_fixture->messages.size(), std::size_t{1});
        QCOMPARE(m_fixture->messages[0].kind, kit::MessageKind::Warning);
        QVERIFY(m_fixture->messages[0].text.startsWith(target));
        QVERIFY(!QFile::exists(target));
    }

    void writeTextFileKeepsWhatWasThereOnFailure() {
        const QString path = QString::fromStdString(m_fixture->path("keep.txt"));
        // An empty result means success, anything else is the reason for the failure. CR LF and a
        // lone CR both become LF, no line end is added at the end, and the text is written as
        // UTF-8.
        QCOMPARE(writeTextFile(path, QString("a\r\nb\rc\nd \u00e9")), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QString("a\nb\nc\nd \u00e9").toUtf8());
        f.close();
        // A folder in the file's place cannot be written and is left alone.
        const QString folder = QString::fromStdString(m_fixture->path("folder.txt"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!writeTextFile(folder, QStringLiteral("x")).isEmpty());
        QVERIFY(QFileInfo(folder).isDir());
    }

    // Each character a file name cannot take becomes one underscore, so six of them give six.
    // Leading dots and surrounding spaces are dropped, and when nothing is left the name is
    // "entry". A tab inside a title counts as such a character.
    void suggestedFileName_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "INDEX of"
                               << "INDEX of.txt";
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.txt";
        QTest::newRow("wildcards and quotes") << "*?\"<>|"
                                              << "______.txt";
        QTest::newRow("leading dots") << "..hidden"
                                      << "hidden.txt";
        QTest::newRow("dots only") << ".."
                                   << "entry.txt";
        QTest::newRow("empty") << "  "
                               << "entry.txt";
        QTest::newRow("control") << QString("a\tb") << "a_b.txt";
    }
    void suggestedFileName() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(quillo::suggestedFileName(title), expected);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    UpGuide m_guide;
    // Declared after the fixture, so it is destroyed first even where cleanup() did not run.
    std::unique_ptr<Application> m_app;
};

QTEST_MAIN(LocationTest)
#include "location_test.moc"
