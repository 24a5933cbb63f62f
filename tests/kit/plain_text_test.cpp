// Texts from a guide or a file name are shown as they are written, whatever markup they hold:
// the message bar, the chooser's label, the message boxes and tooltips.
#include "kit/choose_dialog.h"
#include "kit/message_bar.h"
#include "kit/plain_text.h"
#include "kit/ui_services.h"
#include "support/qt/modal_answer.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>

using namespace quillo::kit;
using namespace quillo::testing;

namespace {

/// What a label shows: its text, as plain text or as the rich text Qt reads in it.
struct Shown {
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

/// The characters a tooltip of `tip` shows: a tooltip label takes the text for rich text when
/// Qt::mightBeRichText() says so.
QString shownToolTip(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

Shown shownBy(const QLabel* label) {
    return {label->textFormat(), label->text()};
}

/// The text label of the message box that `show` opens, read while it is on screen.
Shown shownInBox(const std::function<void()>& show) {
    Shown seen;
    answerModal([&seen](QWidget* modal) {
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            seen = shownBy(label);
        modal->close();
    });
    show();
    return seen;
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT

private slots:
    void shownAsWritten_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        const struct {
            const char* name;
            QString text;
        } markups[] = {
            {"heading", QStringLiteral("<h1><font color=red>BIG</font></h1>")},
            {"bold menu, italic item",
             QStringLiteral("Guide \u00bb <b><i>Menu</i></b> \u00bb <i>Item</i>")},
            {"link", QStringLiteral("<a href=\"https://example.org\">Credits</a>\r\nline 2")},
            {"table", QStringLiteral("<table><tr><td>cell</td></tr></table>")},
            {"picture", QStringLiteral("<img src=\"/tmp/picture.png\">")},
        };
        const char* places[] = {"message bar default", "message bar location", "chooser label",
                                "warning box",         "information box",      "question box"};
        for (const char* place : places)
            for (const auto& markup : markups)
                QTest::newRow(QByteArray(place).append(", ").append(markup.name).constData())
                    << place << markup.text;
    }
    void shownAsWritten() {
        QFETCH(QString, place);
        QFETCH(QString, text);
        Shown shown;
        if (place.startsWith("message bar")) {
            MessageBar bar;
            if (place.endsWith("default"))
                bar.setDefaultText(text);
            else
                bar.setLocation(text);
            shown = shownBy(bar.findChild<QLabel*>(QStringLiteral("messageText")));
        } else if (place == "chooser label") {
            ChooseDialog dialog(nullptr, "Choose", text, {"one"}, "&OK", "Cancel");
            shown = shownBy(dialog.findChild<QLabel*>(QStringLiteral("902")));
        } else if (place == "warning box") {
            shown = shownInBox([&text] { warningBox(nullptr, "Error", text); });
        } else if (place == "information box") {
            shown = shownInBox([&text] { infoBox(nullptr, "Title", text); });
        } else {
            shown = shownInBox([&text] { questionBox(nullptr, "Exit", text); });
        }
        QCOMPARE(shown.format, Qt::PlainText);
        QCOMPARE(shown.text, text);
    }

    void toolTipShownAsWritten_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("heading") << "<h1><font color=red>BIG</font></h1>" << false;
        QTest::newRow("picture in a path") << "/home/u/<img src=x.png>/" << false;
        QTest::newRow("markup, blanks and lines") << "<b>a</b>  b\nc &amp; d" << false;
        QTest::newRow("escaped markup") << "&lt;b&gt;" << false;
        QTest::newRow("plain path") << "/home/u/Guides & more/" << true;
        QTest::newRow("less than, no tag") << "/home/u/a < b/" << true;
    }
    void toolTipShownAsWritten() {
        QFETCH(QString, text);
        QFETCH(bool, unchanged);
        const QString tip = literalToolTip(text);
        QCOMPARE(shownToolTip(tip), text);
        QCOMPARE(tip == text, unchanged);
    }
};

QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
