// Choosing the list, text and print fonts: what Cancel and OK leave in the settings file, what
// is kept of a font, and stored faces the platform does not have.
#include "kit/fonts.h"
#include "prefs/fonts_choice.h"
#include "prefs/preferences_dialog.h"
#include "prefs_fixture.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <memory>

using namespace quillo;
using namespace quillo::testing;

namespace {

using Routine = void (*)(QWidget*, Settings&);
// The "routine" column of cancelStoresNothing_data is an index into this table: 0 is the list
// font, 1 the text font and 2 the print font. A change of order here has to be made in those rows
// too.
constexpr Routine kRoutines[] = {chooseListFont, chooseTextFont, choosePrintFont};

// The three sections with the same font, so that a choice landing in the wrong one shows.
const QByteArray kThreeFonts = "[ShortFont]\nName=DejaVu Sans Mono\nWidth=0\nHeight=-16\n"
                               "[LongFont]\nName=DejaVu Sans Mono\nWidth=0\nHeight=-16\n"
                               "[PrintFont]\nName=DejaVu Sans Mono\nWidth=0\nHeight=-16\n";

// The vertical logical resolution, because a font's height is what gets stored. Expected heights
// are worked out from it instead of being written as constants, so the tests hold on a screen of
// any density.
qreal screenDpi() {
    return QGuiApplication::primaryScreen()->logicalDotsPerInchY();
}

// A point is 1/72 inch. At 96 dpi, 10 points are 13.33 pixels and give 13, and 12 points give
// exactly 16; at 120 dpi, 10 points are 16.67 and give 17, which is why this rounds and does not
// cut off.
int pixelsOfPoints(qreal points) {
    return static_cast<int>(std::lround(points * screenDpi() / 72.0));
}

/// Presses the Preferences button `buttonId` and answers the font dialog with `answer`.
void pressFontButton(PrefsFixture& fx, const QString& button,
                     std::function<void(QFontDialog*)> answer) {
    // The answers are nested: the outer one runs once Preferences is open, and it arms the inner
    // one before clicking, so that an answer is waiting when the font dialog comes up. OK is
    // pressed last, which ends the visit and lets showPreferences return.
    answerPreferences([button, answer = std::move(answer)](QWidget* dialog) {
        answerFontDialog([answer](QWidget* w) { answer(qobject_cast<QFontDialog*>(w)); });
        showPage(dialog, "FONT")->findChild<QPushButton*>(button)->click();
        dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    PrefsContext ctx = fx.context();
    showPreferences(nullptr, ctx);
}

} // namespace

// Qt Test calls init and cleanup around each row of a data-driven test, not just around each
// function, so no row sees the settings another one wrote.
class FontsChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fx = std::make_unique<PrefsFixture>(); }
    void cleanup() { m_fx.reset(); }

    void cancelStoresNothing_data() {
        QTest::addColumn<int>("routine");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // A section that is missing is filled with its defaults by the read that opens the dialog,
        // so the file gains these lines although the choice is cancelled. What must not appear in
        // them is the serif face picked before Cancel.
        QTest::newRow("list font, first time")
            << 0 << QByteArray() << QByteArray("[ShortFont]\nName=FixedSys\nWidth=0\nHeight=-8\n");
        QTest::newRow("text font, stored") << 1 << kThreeFonts << kThreeFonts;
        // The section that was there keeps its bytes; the new one goes to the end, set off by a
        // blank line.
        QTest::newRow("print font, first time")
            << 2 << QByteArray("[Misc.]\nBrush=Tabs\n")
            << QByteArray(
                   "[Misc.]\nBrush=Tabs\n\n[PrintFont]\nName=FixedSys\nWidth=0\nHeight=-8\n");
    }
    void cancelStoresNothing() {
        QFETCH(int, routine);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // An empty "before" stands for no settings file at all, not for an empty one.
        if (!before.isEmpty()) m_fx->writeSettings(before);
        bool asked = false;
        answerFontDialog([&asked](QWidget* dialog) {
            asked = true;
            // Something else chosen first: Cancel must drop it.
            qobject_cast<QFontDialog*>(dialog)->setCurrentFont(
                QFont(QStringLiteral("DejaVu Serif"), 30));
            qobject_cast<QFontDialog*>(dialog)->reject();
        });
        kRoutines[routine](nullptr, m_fx->settings());
        // In the stored row "before" and "after" are equal, so without this check the test would
        // pass even if no font dialog had opened.
        QVERIFY(asked);
        QCOMPARE(m_fx->settingsBytes().value_or(QByteArray()), after);
    }

    void okStoresFaceWidthAndHeightOfItsOwnFont_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("section");
        QTest::newRow("list font") << "listFont"
                                   << "[ShortFont]";
        QTest::newRow("text font") << "textFont"
                                   << "[LongFont]";
        QTest::newRow("print font") << "printFont"
                                    << "[PrintFont]";
    }
    void okStoresFaceWidthAndHeightOfItsOwnFont() {
        QFETCH(QString, button);
        QFETCH(QString, section);
        m_fx->writeSettings(kThreeFonts);
        QFont offered;
        // The font is read before the new one is set, so "offered" is what the dialog started
        // with.
        pressFontButton(*m_fx, button, [&offered](QFontDialog* dialog) {
            offered = dialog->currentFont();
            // Bold and italic are chosen but not kept.
            dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 10, QFont::Bold, true));
            dialog->accept();
        });
        // The dialog starts from the stored font: its face, upright and of normal weight, at the
        // size of 16 pixels.
        QCOMPARE(offered.family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(offered.italic(), false);
        QCOMPARE(offered.weight(), QFont::Normal);
        // Compared by way of points, converted back with the same resolution: at 96 dpi the stored
        // 16 pixels are offered as 12 points, and 12 * 96 / 72 is 16 again.
        QCOMPARE(pixelsOfPoints(offered.pointSizeF()), 16);

        QStringList expected = QString::fromLatin1(kThreeFonts).split(u'\n', Qt::SkipEmptyParts);
        const auto at = expected.indexOf(section);
        QVERIFY(at >= 0);
        expected[at + 1] = QStringLiteral("Name=DejaVu Serif");
        // A height in pixels is stored as a negative number; 10 points at 96 dpi become -13.
        expected[at + 3] = QStringLiteral("Height=%1").arg(-pixelsOfPoints(10));
        expected << QString() << QStringLiteral("[Misc.]")
                 << QStringLiteral("Brush=BRICKS"); // the dialog's read
        QCOMPARE(m_fx->settingsLines(), expected);

        // A window opened now builds the font from what was stored: the face at 10 points.
        const FontSetting stored =
            m_fx->settings().font(section.mid(1, section.size() - 2).toStdString());
        const QFont font =
            kit::makeFont(QString::fromStdString(stored.name), stored.width, stored.height);
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pixelSize(), pixelsOfPoints(10));
    }

    void storedFacesThePlatformLacksStillOpenTheDialog_data() {
        QTest::addColumn<QByteArray>("section");
        QTest::newRow("unknown face")
            << QByteArray("[ShortFont]\nName=No Such Face 42\nWidth=0\nHeight=-12\n");
        QTest::newRow("garbled numbers")
            << QByteArray("[ShortFont]\nName=Nowhere Sans\nWidth=wide\nHeight=-99999\n");
        // Here the width and the positive height are readable numbers, yet OK has to replace both:
        // the checks below want width 0 and a negative height.
        QTest::newRow("empty face") << QByteArray("[ShortFont]\nName=\nWidth=7\nHeight=12\n");
    }
    void storedFacesThePlatformLacksStillOpenTheDialog() {
        QFETCH(QByteArray, section);
        m_fx->writeSettings(section);
        bool asked = false;
        // Accepts without setting a font, so what is stored comes from the dialog's own substitute
        // for the missing face.
        pressFontButton(*m_fx, QStringLiteral("listFont"), [&asked](QFontDialog* dialog) {
            asked = true;
            dialog->accept();
        });
        QVERIFY(asked);
        // OK without a choice stores the face the dialog showed in its place.
        const FontSetting stored = m_fx->settings().font("ShortFont");
        // Which face is substituted depends on the platform, so the test asks only that it is an
        // installed one.
        QVERIFY2(QFontDatabase::families().contains(QString::fromStdString(stored.name)),
                 stored.name.c_str());
        QCOMPARE(stored.width, 0);
        QVERIFY(stored.height < 0);
    }

    // Calls fontSettingOf directly with a given resolution, so these heights are fixed numbers and
    // do not depend on the screen the test runs on.
    void whatIsKeptOfAFont_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("height");
        // A font set in pixels has no point size (Qt reports -1), so its height must be taken from
        // the pixels as they are: 15 gives -15 with no conversion.
        QFont pixels(QStringLiteral("DejaVu Sans"));
        pixels.setPixelSize(15);
        // 7.5 points at 96 dpi are exactly 10 pixels. Were the size first cut to 7 whole points,
        // the result would be 9.
        QFont fractional(QStringLiteral("DejaVu Serif"));
        fractional.setPointSizeF(7.5);
        QTest::newRow("10 points at 96 dpi")
            << QFont(QStringLiteral("DejaVu Sans"), 10) << 96.0 << "DejaVu Sans" << -13;
        QTest::newRow("10 points at 120 dpi")
            << QFont(QStringLiteral("DejaVu Sans"), 10) << 120.0 << "DejaVu Sans" << -17;
        QTest::newRow("effects dropped")
            << QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Black, true) << 96.0
            << "DejaVu Serif" << -16;
        QTest::newRow("pixel size") << pixels << 96.0 << "DejaVu Sans" << -15;
        QTest::newRow("fractional points") << fractional << 96.0 << "DejaVu Serif" << -10;
    }
    void whatIsKeptOfAFont() {
        QFETCH(QFont, font);
        QFETCH(qreal, dpi);
        QFETCH(QString, name);
        QFETCH(int, height);
        const FontSetting kept = fontSettingOf(font, dpi);
        QCOMPARE(QString::fromStdString(kept.name), name);
        QCOMPARE(kept.width, 0);
        QCOMPARE(kept.height, height);
    }

private:
    std::unique_ptr<PrefsFixture> m_fx;
};

QTEST_MAIN(FontsChoiceTest)
#include "fonts_choice_test.moc"
