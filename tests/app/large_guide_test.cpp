// A large guide in the application: the library's quick find index reads a guide past the size
// it reads whole record by record, and finds and opens its lines as it does a small guide's.
#include "app_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>

using namespace quillo;
using namespace quillo::testing;

class LargeGuideAppTest : public QObject {
    Q_OBJECT

private slots:
    void quickFindOpensALineOfIt_data() {
        QTest::addColumn<int>("megabytes"); // the file's size with the zeros after its records
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::newRow("small, first list") << 0 << "needle one" << 2;
        QTest::newRow("small, second list") << 0 << "needle two" << 3;
        QTest::newRow("large, first list") << 17 << "needle one" << 2;
        QTest::newRow("large, second list") << 17 << "needle two" << 3;
        QTest::newRow("large, fuzzy") << 17 << "ndltwo" << 3;
    }
    void quickFindOpensALineOfIt() {
        QFETCH(int, megabytes);
        QFETCH(QString, typed);
        QFETCH(int, line);
        AppFixture fixture;
        GuideWriter w;
        w.title = "Large";
        const int one = w.addShort({{"alpha", Target::none()}, {"needle one", Target::none()}});
        const int text = w.addLong({"a page", "of text"});
        const int two = w.addShort({{"beta", Target::none()},
                                    {"gamma", Target::to(text)},
                                    {"needle two", Target::to(text)}});
        w.entry(two).menuItem = 2;
        w.addMenu({"Lists", {{"One", Target::to(one)}, {"Two", Target::to(two)}}, {}, {}});
        const std::string path = fixture.write("large.ng", w.build());
        if (megabytes > 0)
            std::filesystem::resize_file(path, static_cast<std::uintmax_t>(megabytes) << 20);

        Application app;
        QVERIFY(app.start({QString::fromStdString(path)}));
        QTRY_VERIFY_WITH_TIMEOUT(app.quickFindIndex() != nullptr, 10000);
        QCOMPARE(app.quickFindIndex()->size(), std::size_t{8}); // menu, 2 items, 5 lines
        answerModal([typed](QWidget* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        menuAction(app, "quickFind")->trigger();
        QTRY_VERIFY(listAt(app, 0));
        QCOMPARE(listAt(app, 0)->current(), line);
        shutDown(app);
    }
};

QTEST_MAIN(LargeGuideAppTest)
#include "large_guide_test.moc"
