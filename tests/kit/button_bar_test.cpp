// Buttons of the bar made from actions: they trigger them, show their tooltips and follow their
// enabled state; groups are set apart by gaps.
#include "kit/button_bar.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>

using namespace quillo::kit;

// Checks a ButtonBar from outside: actions go in through addButton(), and the buttons and
// separators that result are read back. The first test keeps one action and changes it while its
// button exists, so it covers live updates and not just the state copied at the start. The second
// replays a short script of steps and turns the bar's action list back into a string to compare.
// Each test builds its own bar, so nothing is shared.
class ButtonBarTest : public QObject {
    Q_OBJECT

private slots:
    void buttonFollowsItsAction() {
        ButtonBar bar;
        QAction action(QStringLiteral("&Open"));
        // The name is the key by which bar.button() must find the button below.
        action.setObjectName(QStringLiteral("OPEN"));
        action.setToolTip(QStringLiteral("Open a guide"));
        QSignalSpy triggered(&action, &QAction::triggered);

        QToolButton* button = bar.addButton(&action);
        QCOMPARE(bar.button(QStringLiteral("OPEN")), button);
        QCOMPARE(button->size(), QSize(28, 28));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->toolTip(), QStringLiteral("Open a guide"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Open a guide"));

        button->click();
        QCOMPARE(triggered.count(), 1);

        action.setEnabled(false);
        QVERIFY(!button->isEnabled());
        // click() does nothing on a disabled button, so the count has to stay at 1.
        button->click();
        QCOMPARE(triggered.count(), 1);

        action.setEnabled(true);
        QVERIFY(button->isEnabled());
        action.setToolTip(QStringLiteral("Open another guide"));
        QCOMPARE(button->toolTip(), QStringLiteral("Open another guide"));
        QCOMPARE(button->accessibleName(), QStringLiteral("Open another guide"));
        button->click();
        QCOMPARE(triggered.count(), 2);
    }

    void groupsAreSetApartByGaps_data() {
        QTest::addColumn<QString>("steps"); // a name adds an action's button, "group" starts one
        QTest::addColumn<QString>("shown"); // the buttons' names, "|" for a gap
        QTest::newRow("no groups") << "a b c"
                                   << "a b c";
        QTest::newRow("a group after the first") << "a group b c"
                                                 << "a | b c";
        QTest::newRow("no gap before the first") << "group a b"
                                                 << "a b";
        QTest::newRow("one gap for a group started twice") << "a group group b"
                                                           << "a | b";
        QTest::newRow("groups one after another") << "a group b group c"
                                                  << "a | b | c";
    }
    void groupsAreSetApartByGaps() {
        QFETCH(QString, steps);
        QFETCH(QString, shown);
        ButtonBar bar;
        QList<QAction*> actions;
        for (const QString& step : steps.split(u' ')) {
            if (step == QLatin1String("group")) {
                bar.startGroup();
                continue;
            }
            // The bar is the parent, so the actions live as long as it does and are deleted with
            // it.
            auto* action = new QAction(&bar);
            action->setObjectName(step);
            bar.addButton(action);
        }
        QStringList names;
        // A gap is a separator in the action list: "a group group b" must give a, separator, b,
        // because the second startGroup() adds nothing.
        for (QAction* a : bar.actions())
            names << (a->isSeparator() ? QStringLiteral("|")
                                       : bar.widgetForAction(a)->objectName());
        QCOMPARE(names.join(u' '), shown);
    }
};

QTEST_MAIN(ButtonBarTest)
#include "button_bar_test.moc"
