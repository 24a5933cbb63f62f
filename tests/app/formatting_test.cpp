// Guide text shown formatted: the setting, the list and text windows, and the text left as it is.
#include "app_fixture.h"
#include "kit/browse.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

using namespace quillo;
using namespace quillo::testing;

namespace {

/// The character format the text view shows at the first character of `word`.
QTextCharFormat formatAt(TextWindow* window, const QString& word) {
    QTextDocument* doc = window->view()->document();
    // The search starts at the top of the document and ignores case, so `word` must occur first
    // where it is meant.
    const QTextCursor found = doc->find(word);
    // An absent word gives a format with no properties set.
    if (found.isNull()) return {};
    QTextCursor c(doc);
    // A cursor reports the format of the character before it, hence the + 1: "bold" starts at 6 in
    // "plain bold", and position 7 reads its "b", where 6 would read the space.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white: each channel is made
// linear, then weighted. The grey 0x1e is 30 / 255 = 0.118, which gives about 0.013.
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio, the same in either order: 1 for equal colours, 1.05 / 0.05 = 21 for black and
// white.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `text` and `list` are the writer's numbers for the two entries; offsetOf() turns them into the
// offsets that openEntryAt() takes.
struct FormattedGuide {
    GuideWriter w;
    int text = 0, list = 0;
};

// The text is added first because the list points to it, and the menu last because it points to
// both. Bold and yellow are closed by repeating their code, dark by ^N, while the underlined and
// reversed runs are left open to the end of their lines.
FormattedGuide formattedGuide() {
    FormattedGuide g;
    g.w.title = "Formatted";
    g.text =
        g.w.addLong({"plain ^Bbold^B and ^A1Eyellow^A1E", "^A0Edark^N done ^Uunder", "^Rreversed"});
    g.list =
        g.w.addShort({{"^Bstrong^B item", Target::to(g.text)}, {"plain item", Target::to(g.text)}});
    g.w.addMenu({"Menu", {{"Text", Target::to(g.text)}, {"List", Target::to(g.list)}}, {}, {}});
    return g;
}

} // namespace

// Each test calls start() itself, since the settings file has to be in place before the
// application starts. Entries are opened by offset, and the formats are read back from the view or
// the model.
class FormattingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_fixture = std::make_unique<AppFixture>();
        m_guide = formattedGuide();
        m_path = QString::fromStdString(m_fixture->write("formatted.ng", m_guide.w.build()));
    }
    void cleanup() {
        // m_app is still null when a test ends before start() has made it.
        if (m_app) shutDown(*m_app);
        m_app.reset();
        m_fixture.reset();
    }

    void plainByDefaultFormattedWhenTheSettingIsOn() {
        start(QString());
        m_app->openEntryAt(m_guide.w.offsetOf(m_guide.text));
        TextWindow* text = textAt(*m_app, 0);
        const QString shown = text->view()->text();
        // The codes are gone from the shown text, and each line ends in CR LF, the last one too.
        QCOMPARE(shown, QStringLiteral("plain bold and yellow\r\ndark done under\r\nreversed\r\n"));
        QCOMPARE(formatAt(text, "bold").fontWeight(), int(QFont::Normal));
        QVERIFY(!formatAt(text, "yellow").hasProperty(QTextFormat::BackgroundBrush));

        // The setting turned on shows the open window formatted, the same characters: the
        // application follows the settings' signal.
        m_app->settings().setLogical(kFormatting, true);
        // Formatting may change only the look: the characters have to stay the same, since
        // positions in the text count them.
        QCOMPARE(text->view()->text(), shown);
        QCOMPARE(formatAt(text, "bold").fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(text, "and").fontWeight(), int(QFont::Normal));
        QVERIFY(formatAt(text, "under").fontUnderline());
        // Yellow on blue keeps both colours.
        const QTextCharFormat yellow = formatAt(text, "yellow");
        QVERIFY(yellow.hasProperty(QTextFormat::BackgroundBrush));
        // The two colours are measured against each other, not against the window, as the run
        // brings its own background.
        QVERIFY(contrast(yellow.foreground().color(), yellow.background().color()) >= 3.0);
        // A colour on the guide's black stays readable on the window's own background.
        const QColor base = text->view()->palette().color(QPalette::Base);
        QVERIFY(contrast(formatAt(text, "dark").foreground().color(), base) >= 4.5);
        QVERIFY(formatAt(text, "reversed").hasProperty(QTextFormat::BackgroundBrush));

        // And off again: plain.
        m_app->settings().setLogical(kFormatting, false);
        QCOMPARE(formatAt(text, "bold").fontWeight(), int(QFont::Normal));
    }

    void theSettingIsReadAtStartAndListsAreFormatted() {
        start(QStringLiteral("[Misc.]\nFormatting=.T.\n"));
        QVERIFY(m_app->settings().logical(kFormatting));
        m_app->openEntryAt(m_guide.w.offsetOf(m_guide.list));
        ListWindow* list = listAt(*m_app, 0);
        QVERIFY(list);
        QAbstractItemModel* model = list->browse()->model();
        // Column 1 holds the item's text, already without its codes.
        QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("strong item"));
        const auto formats = model->data(model->index(0, 1), kit::kFormatsRole)
                                 .value<QList<QTextLayout::FormatRange>>();
        // Ranges count shown characters: the raw item is "^Bstrong^B item", but the bold run is 0
        // to 6, the length of "strong".
        QCOMPARE(formats.size(), 1);
        QCOMPARE(formats[0].start, 0);
        QCOMPARE(formats[0].length, 6);
        QCOMPARE(formats[0].format.fontWeight(), int(QFont::Bold));
        // An item without codes gives an invalid value, not an empty list.
        QVERIFY(!model->data(model->index(1, 1), kit::kFormatsRole).isValid());
        // The list is painted with the formats without trouble.
        QVERIFY(!list->browse()->grab().isNull());
    }

    void aDarkWindowGetsColoursReadableOnIt() {
        start(QStringLiteral("[Misc.]\nFormatting=.T.\n"));
        m_app->openEntryAt(m_guide.w.offsetOf(m_guide.text));
        TextWindow* text = textAt(*m_app, 0);
        QPalette dark = text->view()->palette();
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xdc, 0xdc, 0xdc));
        // A theme changing while the window is open: the colours are chosen again.
        text->setPalette(dark);
        // The palette is set on the window and has to reach the view inside it, or the ratios
        // below would be taken against a colour not shown.
        QCOMPARE(text->view()->palette().color(QPalette::Base), dark.color(QPalette::Base));
        for (const char* word : {"dark", "bold"}) {
            const QTextCharFormat f = formatAt(text, word);
            // A run without a foreground of its own is drawn in the palette's text colour; 0xdc on
            // 0x1e has a ratio of about 12.
            const QColor fg = f.hasProperty(QTextFormat::ForegroundBrush)
                                  ? f.foreground().color()
                                  : dark.color(QPalette::Text);
            QVERIFY2(contrast(fg, dark.color(QPalette::Base)) >= 4.5, word);
        }
    }

private:
    void start(const QString& settings) {
        // Written before the application exists, as the setting is read at start. An empty string
        // writes nothing and leaves the defaults.
        if (!settings.isEmpty()) m_fixture->writeSettings(settings);
        m_app = std::make_unique<Application>();
        QVERIFY(m_app->start({m_path}));
    }

    std::unique_ptr<AppFixture> m_fixture;
    FormattedGuide m_guide;
    QString m_path;
    // Declared last and so destroyed first, before the fixture it runs on.
    std::unique_ptr<Application> m_app;
};

QTEST_MAIN(FormattingTest)
#include "formatting_test.moc"
