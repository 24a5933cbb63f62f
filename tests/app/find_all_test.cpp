// Find All in the application: the command, the opening of hits in this guide and in another,
// a guide that cannot be opened, Stop, and what ends a search.
#include "app_fixture.h"
#include "kit/message_bar.h"
#include "two_guide_library.h"
#include "views/hit_list_model.h"
#include "views/hit_list_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <filesystem>

using namespace quillo;
using namespace quillo::testing;

namespace {

// The first hit of `window` that `matches`, as an index of its tree.
QModelIndex hitIndex(const HitListWindow& window, const std::function<bool(const Hit&)>& matches) {
    const HitListModel& model = window.model();
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        for (int r = 0; r < model.rowCount(group); ++r)
            if (matches(*model.hit(model.index(r, 0, group)))) return model.index(r, 0, group);
    }
    return {};
}

} // namespace

class FindAllAppTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        const TwoGuideLibrary library = writeTwoGuideLibrary(*m_fixture);
        m_first = library.first;
        m_other = library.other;
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({QString::fromStdString(m_first)}));
    }
    void cleanup() {
        shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    void commandIsInTheMenuWithItsShortcut() {
        QAction* command = menuAction(*m_app, "findAll");
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("Find All..."));
        QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
        // The dialog starts from the last request of the run.
        HitListWindow* window = findAll("needle", true);
        QVERIFY(window);
        QString shown;
        bool every = false;
        answerModal([&](QWidget* dialog) {
            shown = dialog->findChild<QLineEdit*>("pattern")->text();
            every = dialog->findChild<QRadioButton*>("everyGuide")->isChecked();
            dialog->findChild<QPushButton*>("cancel")->click();
        });
        command->trigger();
        QCOMPARE(shown, QStringLiteral("needle"));
        QVERIFY(every);
    }

    // A hit in this guide opens as the whole-guide search opens its hit: a list with the item
    // current, a text with the caret before the match and the match selected.
    void openingAHitInThisGuide_data() {
        QTest::addColumn<bool>("inList");
        QTest::newRow("list") << true;
        QTest::newRow("text") << false;
    }
    void openingAHitInThisGuide() {
        QFETCH(bool, inList);
        HitListWindow* window = findAll("needle", false);
        QVERIFY(window);
        QCOMPARE(window->model().hitCount(), std::size_t{2});
        QCOMPARE(window->statusText(), QStringLiteral("2 hits in 1 guide"));
        const HitKind kind = inList ? HitKind::List : HitKind::Text;
        const QModelIndex index = hitIndex(*window, [&](const Hit& h) { return h.kind == kind; });
        QVERIFY(index.isValid());
        const Hit hit = *window->model().hit(index);
        activate(window, index);
        if (inList) {
            ListWindow* list = listAt(*m_app, 0);
            QVERIFY(list);
            QCOMPARE(list->entry().offset(), hit.offset);
            QCOMPARE(list->current(), 2);
        } else {
            TextWindow* text = textAt(*m_app, 0);
            QVERIFY(text);
            QCOMPARE(text->entry().offset(), hit.offset);
            // "nothing on this line" and its CR LF, then "a ".
            QCOMPARE(text->view()->caret(), 22 + 2);
            QCOMPARE(text->view()->selectedText(), QStringLiteral("NEEDLE"));
        }
        QVERIFY(viewWidgets(*m_app).contains(window));
    }

    // A hit in another guide switches to it first; the hit list stays open with its hits, and
    // a hit of the first guide switches back.
    void openingAHitInAnotherGuide() {
        QPointer<HitListWindow> window = findAll("needle", true);
        QVERIFY(window);
        QCOMPARE(window->model().hitCount(), std::size_t{3});
        QCOMPARE(window->model().guideCount(), std::size_t{2});
        activate(window, hitIndex(*window, [&](const Hit& h) { return h.file == m_other; }));
        QVERIFY(std::filesystem::equivalent(m_app->guide().path(), m_other));
        QCOMPARE(QString::fromStdU16String(m_app->guide().title()), QStringLiteral("Other guide"));
        QVERIFY(viewWidgets(*m_app).contains(window));
        QCOMPARE(window->model().hitCount(), std::size_t{3});
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QCOMPARE(list->current(), 3);
        QCOMPARE(viewWidgets(*m_app).size(), 2);

        activate(window, hitIndex(*window, [&](const Hit& h) { return h.file == m_first; }));
        QVERIFY(std::filesystem::equivalent(m_app->guide().path(), m_first));
        QVERIFY(viewWidgets(*m_app).contains(window));
        QCOMPARE(viewWidgets(*m_app).size(), 2);
    }

    // The message bar gives the current hit's whole place, which its row may show cut short.
    void theMessageBarGivesTheCurrentHitsPlace() {
        HitListWindow* window = findAll("needle", true);
        QVERIFY(window);
        const QModelIndex index =
            hitIndex(*window, [&](const Hit& h) { return h.file == m_other; });
        QVERIFY(index.isValid());
        window->tree()->setCurrentIndex(index);
        auto* bar = m_app->frame()->findChild<kit::MessageBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->shownText(), QStringLiteral("Other guide \u00bb Other \u00bb list"));
    }

    // Search narrower asks again, from the request that found too many.
    void searchingNarrowerAsksAgainFromTheRequest() {
        HitListWindow* window = findAll("needle", true);
        QVERIFY(window);
        QString shown;
        bool every = false;
        answerModal([&](QWidget* dialog) {
            shown = dialog->findChild<QLineEdit*>("pattern")->text();
            every = dialog->findChild<QRadioButton*>("everyGuide")->isChecked();
            dialog->findChild<QPushButton*>("cancel")->click();
        });
        window->showNotListed(12);
        window->findChild<QPushButton*>("narrower")->click();
        QCOMPARE(shown, QStringLiteral("needle"));
        QVERIFY(every);
    }

    // A hit whose guide has gone is reported as Open reports it; nothing else changes.
    void aGuideThatCannotBeOpenedIsReported() {
        QPointer<HitListWindow> window = findAll("needle", true);
        QVERIFY(window);
        std::filesystem::remove(m_other);
        activate(window, hitIndex(*window, [&](const Hit& h) { return h.file == m_other; }));
        QCOMPARE(m_fixture->messages.size(), std::size_t{1});
        QVERIFY(m_fixture->messages[0].text.contains(QStringLiteral("other.ng")));
        QVERIFY(m_fixture->messages[0].text.contains(QStringLiteral("does not exist")));
        QCOMPARE(m_app->guide().path(), m_first);
        QVERIFY(viewWidgets(*m_app).contains(window));
    }

    // Stop ends the search at once and nothing comes after it.
    void stopEndsTheSearch() {
        answerFindAll("needle", true);
        menuAction(*m_app, "findAll")->trigger();
        // The run has started, but no event has gone through yet to deliver anything.
        auto* window = qobject_cast<HitListWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(window);
        QVERIFY(window->isRunning());
        window->findChild<QPushButton*>("stop")->click();
        QVERIFY(!window->isRunning());
        // Said to have been stopped, with the guides it was to search.
        QCOMPARE(window->statusText(), QStringLiteral("Stopped: 0 hits in 0 of 2 guides"));
        QTest::qWait(100);
        QCOMPARE(window->model().hitCount(), std::size_t{0});
    }

    // Closing the window, or switching guides by Open, ends its search with it.
    void closingOrSwitchingEndsTheSearch() {
        answerFindAll("needle", true);
        menuAction(*m_app, "findAll")->trigger();
        QPointer<HitListWindow> closed = qobject_cast<HitListWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(closed);
        QTest::keyClick(closed->tree(), Qt::Key_Escape);
        QTRY_VERIFY(!closed);

        QPointer<HitListWindow> switched = findAll("needle", true);
        QVERIFY(switched);
        QVERIFY(m_app->openGuide(QString::fromStdString(m_other)));
        QTRY_VERIFY(!switched);
    }

    // A guide on whose line the pattern meets a matching limit gets a line in the window naming
    // it and the entry, with the engine's reason; the other guides' hits all arrive.
    void whereTheSearchGaveUpIsShown() {
        GuideWriter runaway;
        runaway.title = "Runaway guide";
        const int list = runaway.addShort({{std::string(40, 'x') + "-y", {}}});
        runaway.addMenu({"Runaway", {{"lines", Target::to(list)}}, {}, {}});
        m_fixture->write("runaway.ng", runaway.build());
        // The library is read again with the new guide in it.
        shutDown(*m_app);
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({QString::fromStdString(m_first)}));

        answerModal([](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("pattern");
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("needle|(x+x+)+y"));
            dialog->findChild<QRadioButton*>("everyGuide")->click();
            dialog->findChild<QCheckBox*>("regularExpression")->setChecked(true);
            dialog->findChild<QPushButton*>("ok")->click();
        });
        menuAction(*m_app, "findAll")->trigger();
        auto* window = qobject_cast<HitListWindow*>(viewWidgets(*m_app).value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitFor([window] { return !window->isRunning(); }, 30000));
        QCOMPARE(window->gaveUpLines(),
                 QStringList(QString::fromUtf16(u"The search gave up in Runaway guide \u00bb "
                                                u"Runaway \u00bb lines: match limit exceeded")));
        QVERIFY(hitIndex(*window, [&](const Hit& h) { return h.file == m_first; }).isValid());
        QVERIFY(hitIndex(*window, [&](const Hit& h) { return h.file == m_other; }).isValid());
    }

private:
    // Answers the next Find All dialog with `pattern`, in every guide or this one.
    static void answerFindAll(const QString& pattern, bool everyGuide) {
        answerModal([pattern, everyGuide](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>("pattern");
            field->selectAll();
            QTest::keyClicks(field, pattern);
            dialog->findChild<QRadioButton*>(everyGuide ? "everyGuide" : "thisGuide")->click();
            dialog->findChild<QPushButton*>("ok")->click();
        });
    }

    // Runs a Find All to its end; its window.
    HitListWindow* findAll(const QString& pattern, bool everyGuide) {
        answerFindAll(pattern, everyGuide);
        menuAction(*m_app, "findAll")->trigger();
        auto* window = qobject_cast<HitListWindow*>(viewWidgets(*m_app).value(0));
        if (!window) return nullptr;
        if (!QTest::qWaitFor([window] { return !window->isRunning(); }, 10000)) return nullptr;
        return window;
    }

    // Chooses the hit at `index` with Enter.
    static void activate(HitListWindow* window, const QModelIndex& index) {
        QVERIFY(index.isValid());
        window->tree()->setCurrentIndex(index);
        QTest::keyClick(window->tree(), Qt::Key_Return);
        // Views closed by a switch are deleted once events go through: all of them, whatever
        // the time it takes.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<Application> m_app;
    std::string m_first, m_other;
};

QTEST_MAIN(FindAllAppTest)
#include "find_all_test.moc"
