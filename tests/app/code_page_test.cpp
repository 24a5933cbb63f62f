// The code page a guide is read with: chosen on the Files page, remembered per guide, applied
// to the menus, the caption and the views, and read at start-up.
#include "app_fixture.h"
#include "kit/message_bar.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Russian in code page 866; read as 437 the same bytes are accented Latin letters.
const std::string kPrivet = "\x8F\xE0\xA8\xA2\xA5\xE2";    // Привет
const std::string kMenu = "\x8C\xA5\xAD\xEE";              // Меню
const std::string kList = "\x91\xAF\xA8\xE1\xAE\xAA";      // Список
const std::string kItem = "\x8F\xE3\xAD\xAA\xE2";          // Пункт
const std::string kText = "\x92\xA5\xAA\xE1\xE2";          // Текст
const std::string kSee = "\x91\xAC. \xE2\xA0\xAA\xA6\xA5"; // См. также

// Built from the inside out, because a menu's item needs the id of its list and a list's item the
// id of its text. Every string holds bytes above 0x7F, so each place where the guide's text is
// shown reveals the code page used.
std::vector<std::uint8_t> russianGuide() {
    GuideWriter w;
    w.title = kPrivet;
    const int text = w.addLong({kText}, {{kSee, Target::none()}});
    const int list = w.addShort({{kItem, Target::to(text)}});
    w.addMenu({kMenu, {{kList, Target::to(list)}}, {}, {}});
    return w.build();
}

// Works out the expected misreading with the program's own table for 437, which spares the tests a
// second, unreadable spelling of each string.
QString in437(const std::string& oem) {
    return QString::fromStdU16String(oemToUnicode(oem, cp437()));
}

QStringList menuTitles(Application& app) {
    QStringList out;
    for (QAction* a : app.frame()->menuBar()->actions())
        out << a->text();
    return out;
}

QString defaultMessage(Application& app) {
    return app.frame()->findChild<kit::MessageBar*>()->defaultText();
}

QString caption(const QString& title) {
    return QStringLiteral("Quillo 2.1c - [") + title + "]";
}

/// Opens the Preferences dialog from the menu and runs `inside` on its Files page's code page
/// list; OK closes it.
void onCodePageList(Application& app, const std::function<void(QComboBox*)>& inside) {
    bool shown = false;
    answerModal([&](QWidget* dialog) {
        shown = true;
        QWidget* files = dialog->findChild<QWidget*>("FILES");
        QVERIFY(files);
        auto* combo = files->findChild<QComboBox*>("codePage");
        QVERIFY(combo);
        inside(combo);
        dialog->findChild<QPushButton*>("ok")->click();
    });
    menuAction(app, "preferences")->trigger();
    QVERIFY(shown);
}

} // namespace

class CodePageTest : public QObject {
    Q_OBJECT

private slots:
    // Both files hold the same bytes and differ only in their path. Any difference in how they are
    // shown must come from the code page remembered for the path.
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = QString::fromStdString(m_fixture->write("Russian.ng", russianGuide()));
        m_other = QString::fromStdString(m_fixture->write("other.ng", russianGuide()));
    }
    // Each test has its own Application as a local and shuts it down itself, so only the fixture
    // is left to release.
    void cleanup() { m_fixture.reset(); }

    // A guide with no stored code page is read in the guessed one; one chosen by hand is
    // stored, read at once and wins; Automatic forgets it again.
    void choosingACodePageRereadsTheGuideWithIt() {
        Application app;
        QVERIFY(app.start({m_guide}));
        QCOMPARE(menuTitles(app), QStringList({"?", "Меню"}));
        QCOMPARE(app.frame()->windowTitle(), caption(QStringLiteral("Привет")));
        // The message bar says in which code page the guide is read, when it is not 437.
        QCOMPARE(defaultMessage(app), QStringLiteral("Привет – read in code page 866 (Cyrillic)"));
        menuAction(app, "item1_1")->trigger();
        QCOMPARE(app.frame()->views().size(), 1);

        QStringList offered;
        QString current, menusWhileOpen, captionWhileOpen;
        bool enabled = false;
        onCodePageList(app, [&](QComboBox* combo) {
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemText(i);
            current = combo->currentText();
            enabled = combo->isEnabled();
            combo->setCurrentIndex(combo->findText(QStringLiteral("437 (United States)")));
            // Stored and applied at once, not when the dialog closes.
            menusWhileOpen = menuTitles(app).join('|');
            captionWhileOpen = app.frame()->windowTitle();
        });
        QCOMPARE(offered, QStringList({"Automatic (guessed: 866 Cyrillic)", "437 (United States)",
                                       "850 (Western Europe)", "852 (Central Europe)",
                                       "857 (Turkish)", "860 (Portuguese)", "863 (Canadian French)",
                                       "865 (Nordic)", "866 (Cyrillic)"}));
        QCOMPARE(current, QStringLiteral("Automatic (guessed: 866 Cyrillic)"));
        QVERIFY(enabled);
        QCOMPARE(menusWhileOpen, "?|" + in437(kMenu));
        QCOMPARE(captionWhileOpen, caption(in437(kPrivet)));
        QCOMPARE(defaultMessage(app), in437(kPrivet));
        QVERIFY(m_fixture->settingsText().contains("[Code pages]\n" + m_guide + "=437\n"));
        // Opened again as switching guides opens it: the views closed, the history emptied.
        QVERIFY(app.frame()->views().isEmpty());
        QVERIFY(app.history().titles().isEmpty());
        QVERIFY(m_fixture->messages.empty());

        // Chosen by hand again, the guide's windows show its text in that code page.
        onCodePageList(app, [&](QComboBox* combo) {
            current = combo->currentText();
            combo->setCurrentIndex(combo->findData(866));
        });
        QCOMPARE(current, QStringLiteral("437 (United States)"));
        QVERIFY(m_fixture->settingsText().contains(m_guide + "=866\n"));
        menuAction(app, "item1_1")->trigger();
        ListWindow* list = listAt(app, 0);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("Меню > Список"));
        QCOMPARE(list->entry().items(), TextList{u"Пункт"});
        QTest::keyClick(list->browse(), Qt::Key_Return);
        TextWindow* text = textAt(app, 0);
        QVERIFY(text);
        QCOMPARE(text->view()->text(), QStringLiteral("Текст\r\n"));
        QCOMPARE(text->entry().seeAlso(), TextList{u"См. также"});

        // Automatic forgets the stored one: the guess reads the guide as before.
        onCodePageList(app, [&](QComboBox* combo) {
            current = combo->currentText();
            combo->setCurrentIndex(0);
        });
        QCOMPARE(current, QStringLiteral("866 (Cyrillic)"));
        QCOMPARE(menuTitles(app), QStringList({"?", "Меню"}));
        QVERIFY(!m_fixture->settingsText().contains(m_guide + "="));
        shutDown(app);
    }

    // The code page stored for one guide is not another's: that one is read in its guess.
    void eachGuideKeepsItsOwnCodePage() {
        Application app;
        QVERIFY(app.start({m_guide}));
        onCodePageList(app, [](QComboBox* combo) { combo->setCurrentIndex(combo->findData(437)); });
        QCOMPARE(app.frame()->windowTitle(), caption(in437(kPrivet)));

        QCOMPARE(app.openGuideFile(m_other), m_other);
        QCOMPARE(app.frame()->windowTitle(), caption(QStringLiteral("Привет")));
        QCOMPARE(menuTitles(app), QStringList({"?", "Меню"}));
        QString current;
        onCodePageList(app, [&](QComboBox* combo) { current = combo->currentText(); });
        QCOMPARE(current, QStringLiteral("Automatic (guessed: 866 Cyrillic)"));

        QCOMPARE(app.openGuideFile(m_guide), m_guide);
        QCOMPARE(menuTitles(app), QStringList({"?", in437(kMenu)}));
        QVERIFY(!m_fixture->settingsText().contains("other.ng="));
        shutDown(app);
    }

    void startUpReadsTheRememberedCodePage_data() {
        QTest::addColumn<bool>("fromArgument");
        QTest::newRow("guide named on the command line") << true;
        QTest::newRow("last guide from the settings") << false;
    }
    void startUpReadsTheRememberedCodePage() {
        QFETCH(bool, fromArgument);
        // Written before the application exists, so that it is read at start-up. The other guide's
        // 852 is there to catch a start that takes the wrong line of the section.
        m_fixture->writeSettings("[LastFile]\nName=" + m_guide + "\n[Code pages]\n" + m_guide +
                                 "=866\n" + m_other + "=852\n");
        Application app;
        // Without arguments the guide comes from [LastFile]; both ways must lead to the same code
        // page.
        QVERIFY(app.start(fromArgument ? QStringList{m_guide} : QStringList{}));
        QCOMPARE(app.frame()->windowTitle(), caption(QStringLiteral("Привет")));
        QCOMPARE(menuTitles(app), QStringList({"?", "Меню"}));
        QString current;
        onCodePageList(app, [&](QComboBox* combo) { current = combo->currentText(); });
        QCOMPARE(current, QStringLiteral("866 (Cyrillic)"));
        shutDown(app);
    }

    void withoutAChoiceTheSettingsFileHasNoCodePages() {
        {
            // The inner block ends the application's life before the file is examined, so anything
            // written on closing is included.
            Application app;
            QVERIFY(app.start({m_guide}));
            QCOMPARE(app.openGuideFile(m_other), m_other);
            onCodePageList(app, [](QComboBox*) {});
            shutDown(app);
        }
        // Guards the next check, which a missing or empty settings file would pass as well.
        QVERIFY(!m_fixture->settingsText().isEmpty());
        QVERIFY(!m_fixture->settingsText().contains("Code pages", Qt::CaseInsensitive));
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    QString m_guide, m_other;
};

QTEST_MAIN(CodePageTest)
#include "code_page_test.moc"
