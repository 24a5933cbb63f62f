// A program without the print module beside it: printing and the printer set-up warn, each
// once, that nothing can be printed and why, and nothing else happens.
#include "kit/ui_services.h"
#include "print/print_loader.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

using namespace quillo;
using namespace quillo::testing;

namespace {

// One warning as the message handler received it, kept so that the checks can run after the
// handler is gone.
struct Message {
    kit::MessageKind kind;
    QString caption, text;
};

using Ask = std::function<void(print::Printing&)>;

} // namespace

// Lets a test table hold an Ask as a column; the macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Ask)

class PrintLoaderTest : public QObject {
    Q_OBJECT

private slots:
    // The number is the warnings expected in total: choosing a PDF file gives none by itself, and
    // an empty text needs no printer, so it gives none either.
    void missingModuleSaysSo_data() {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<int>("warnings");
        QTest::newRow("printer set-up")
            << Ask([](print::Printing& p) { p.printerSetup(nullptr); }) << 1;
        QTest::newRow("a text") << Ask([](print::Printing& p) {
            p.printText("text\r\n", "T", nullptr);
        }) << 1;
        QTest::newRow("to a PDF file, then a text") << Ask([](print::Printing& p) {
            p.printToPdf("out.pdf");
            p.printText("text\r\n", "T", nullptr);
        }) << 1;
        QTest::newRow("an empty text")
            << Ask([](print::Printing& p) { p.printText("", "T", nullptr); }) << 0;
    }
    void missingModuleSaysSo() {
        QFETCH(Ask, ask);
        QFETCH(int, warnings);
        TempDir dir;
        // Set before settingsFilePath() is asked, so that the settings live in the temporary
        // directory.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir.path("config")));
        Settings settings(settingsFilePath());
        std::vector<Message> messages;
        kit::setMessageHandler(
            [&messages](kit::MessageKind kind, const QString& caption, const QString& text) {
                messages.push_back({kind, caption, text});
                return true;
            });
        const Texts texts;
        const std::unique_ptr<print::Printing> printing = print::makePrinting(settings, texts);
        ask(*printing);
        // The handler holds a reference to the local `messages`, and a failing QCOMPARE returns at
        // once, so it is taken out before the first check.
        kit::setMessageHandler({});
        QCOMPARE(messages.size(), std::size_t(warnings));
        for (const Message& m : messages) {
            QCOMPARE(m.kind, kit::MessageKind::Warning);
            QCOMPARE(m.caption, "Print");
            // Only the first line and the library's file name are fixed; the rest of the message
            // is left open.
            QVERIFY2(m.text.startsWith("No printer is available: nothing was printed.\n"),
                     qPrintable(m.text));
            QVERIFY2(m.text.contains("quillo-print.so"), qPrintable(m.text));
        }
    }
};

QTEST_MAIN(PrintLoaderTest)
#include "print_loader_test.moc"
