// Quick find in the application: the index built from the library in the background, the
// command, and opening results in this guide and in another, from the dialog and from the field
// of a hit-list window.
#include "app_fixture.h"
#include "search/quick_find_field.h"
#include "two_guide_library.h"
#include "views/hit_list_window.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

using namespace quillo;
using namespace quillo::testing;

namespace {

// Types `text` into the field's edit and chooses the first result with Enter.
void chooseFirst(QLineEdit* edit, const QString& text) {
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class QuickFindAppTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        const TwoGuideLibrary library = writeTwoGuideLibrary(*m_fixture);
        m_first = library.first;
        m_other = library.other;
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({QString::fromStdString(m_first)}));
        // The library is the open guide's folder; its index follows the first frame.
        QTRY_VERIFY_WITH_TIMEOUT(m_app->quickFindIndex() != nullptr, 10000);
        QCOMPARE(m_app->quickFindIndex()->guides().size(), std::size_t{2});
    }
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    void commandIsInTheMenuWithItsShortcut() {
        QAction* command = menuAction(*m_app, "quickFind");
        QVERIFY(command);
        QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    }

    // A result in another guide switches to it and opens the list with the line current.
    void aResultInAnotherGuideOpensThere() {
        answerModal([](QWidget* dialog) { chooseFirst(dialog->findChild<QLineEdit*>(), "gam"); });
        menuAction(*m_app, "quickFind")->trigger();
        QTRY_VERIFY(std::filesystem::equivalent(m_app->guide().path(), m_other) &&
                    listAt(*m_app, 0));
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->current(), 2);
    }

    // The field of a hit-list window opens its result and keeps the window open, also when the
    // result is in another guide.
    void theHitListFieldKeepsItsWindow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inOther");
        QTest::addColumn<int>("line");
        QTest::newRow("this guide") << "beta" << false << 1;
        QTest::newRow("other guide") << "alpha" << true << 1;
        QTest::newRow("fuzzy, other guide") << "thnd" << true << 3;
    }
    void theHitListFieldKeepsItsWindow() {
        QFETCH(QString, typed);
        QFETCH(bool, inOther);
        QFETCH(int, line);
        answerModal([](QWidget* dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("pattern"), "needle");
            dialog->findChild<QRadioButton*>("everyGuide")->click();
            dialog->findChild<QPushButton*>("ok")->click();
        });
        menuAction(*m_app, "findAll")->trigger();
        QPointer<HitListWindow> window = qobject_cast<HitListWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(window);
        auto* field = window->findChild<QuickFindField*>("quickFind");
        QVERIFY(field);
        chooseFirst(field->edit(), typed);
        QTRY_VERIFY(
            std::filesystem::equivalent(m_app->guide().path(), inOther ? m_other : m_first) &&
            listAt(*m_app, 0));
        QVERIFY(window);
        QVERIFY(viewWidgets(*m_app).contains(window.data()));
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->current(), line);
    }

private:
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<Application> m_app;
    std::string m_first, m_other;
};

QTEST_MAIN(QuickFindAppTest)
#include "quick_find_test.moc"
