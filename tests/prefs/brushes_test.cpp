// The ten background patterns: which name picks which, the hatchings, and the four tiles.
#include "kit/brushes.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QSet>
#include <QTest>

using namespace quillo;

namespace {

// Asked of the palette at each call, so the tests follow whatever colours the platform sets. It
// needs a running QGuiApplication.
QColor windowColour() {
    return QGuiApplication::palette().color(QPalette::Window);
}

/// The colours of the image and how many of its pixels are not the window colour.
struct TileLook {
    QSet<QRgb> colours;
    int inked = 0;
};

TileLook lookAt(const QImage& image) {
    TileLook look;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // pixel() includes the alpha and rgb() is opaque, so a translucent pixel would count
            // as inked even if its colour were that of the window.
            const QRgb c = image.pixel(x, y);
            look.colours.insert(c);
            if (c != windowColour().rgb()) ++look.inked;
        }
    return look;
}

} // namespace

class BrushesTest : public QObject {
    Q_OBJECT

private slots:
    // The stored name may be a shortened form, never a longer one: "brick" finds "Bricks", while
    // "Crosses" does not find "Cross". Among several fits the first in the list wins, so "t" gives
    // Tiled (2), "ta" is needed for Tabs (3), and the empty string gives entry 0.
    void storedNamesPickTheirPattern_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("as listed") << "Tabs" << 3;
        QTest::newRow("the default") << "BRICKS" << 1;
        QTest::newRow("lower case") << "diagcross" << 9;
        QTest::newRow("mixed case") << "fDiAgOnAl" << 6;
        QTest::newRow("a prefix") << "brick" << 1;
        QTest::newRow("first of two prefixes") << "t" << 2;
        QTest::newRow("longer prefix") << "ta" << 3;
        QTest::newRow("empty is the first") << "" << 0;
        QTest::newRow("longer than a name") << "Crosses" << -1;
        QTest::newRow("leading blank") << " Cross" << -1;
        QTest::newRow("none of the ten") << "Paisley" << -1;
    }
    void storedNamesPickTheirPattern() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(kit::brushIndex(name), index);
    }

    // The names come in differing case, so the rows also check that makeBrush() ignores case as
    // brushIndex() does. The style travels as an int and is cast back in the test.
    void hatchingsAreBlackLinesInTheirStyle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("style");
        QTest::newRow("Horizontal") << "Horizontal" << int(Qt::HorPattern);
        QTest::newRow("Vertical") << "VERTICAL" << int(Qt::VerPattern);
        QTest::newRow("FDiagonal") << "fdiagonal" << int(Qt::FDiagPattern);
        QTest::newRow("BDiagonal") << "BDiagonal" << int(Qt::BDiagPattern);
        QTest::newRow("Cross") << "Cross" << int(Qt::CrossPattern);
        QTest::newRow("Diagcross") << "DIAGCROSS" << int(Qt::DiagCrossPattern);
    }
    void hatchingsAreBlackLinesInTheirStyle() {
        QFETCH(QString, name);
        QFETCH(int, style);
        const QBrush brush = kit::makeBrush(name);
        QCOMPARE(brush.style(), Qt::BrushStyle(style));
        QCOMPARE(brush.color(), QColor(Qt::black));
    }

    // Drawn on the screen (rows counted downwards): "FDiagonal" falls from left to right, each
    // inked pixel continuing at the next column one row lower; "BDiagonal" rises, one row higher.
    void diagonalsRunTheirWay_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("step");
        QTest::newRow("FDiagonal falls") << "FDiagonal" << 1;
        QTest::newRow("BDiagonal rises") << "BDiagonal" << -1;
    }
    void diagonalsRunTheirWay() {
        QFETCH(QString, name);
        QFETCH(int, step);
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the pixels are read.
        QPainter(&image).fillRect(image.rect(), kit::makeBrush(name));
        int inked = 0, along = 0, across = 0;
        // The first and last rows and the last column are left out, so that x + 1 and y + step or
        // y - step stay inside the image.
        for (int y = 1; y < image.height() - 1; ++y)
            for (int x = 0; x < image.width() - 1; ++x) {
                if (image.pixel(x, y) != qRgb(0, 0, 0)) continue;
                ++inked;
                // With step 1 an inked pixel at (3, 3) needs ink at (4, 4) and none at (4, 2).
                // Hence along must equal inked and across must stay 0; a cross pattern would fail
                // the second check.
                if (image.pixel(x + 1, y + step) == qRgb(0, 0, 0)) ++along;
                if (image.pixel(x + 1, y - step) == qRgb(0, 0, 0)) ++across;
            }
        // Without ink the two comparisons below would hold as 0 == 0.
        QVERIFY(inked > 0);
        QCOMPARE(along, inked);
        QCOMPARE(across, 0);
    }

    void tilesAreSmallQuietAndTwoToned_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Borland", "Bricks", "Tiled", "Tabs"})
            QTest::newRow(name) << name;
    }
    void tilesAreSmallQuietAndTwoToned() {
        QFETCH(QString, name);
        const QBrush brush = kit::makeBrush(name);
        QCOMPARE(brush.style(), Qt::TexturePattern);
        // The pixmap is turned into an image because single pixels can be read from a QImage only.
        const QImage tile = brush.texture().toImage();
        QVERIFY(tile.width() >= 8 && tile.width() <= 32);
        QVERIFY(tile.height() >= 8 && tile.height() <= 32);
        const TileLook look = lookAt(tile);
        // One ink on the window colour, darker than it, covering a small part of the tile.
        QCOMPARE(look.colours.size(), 2);
        QVERIFY(look.colours.contains(windowColour().rgb()));
        // The set holds two colours by now, one of them the window's, so the check applies to the
        // single ink.
        for (const QRgb c : look.colours)
            if (c != windowColour().rgb())
                QVERIFY(QColor(c).lightness() < windowColour().lightness());
        // The share is compared in whole numbers, without division. For a 16 by 16 tile of 256
        // pixels, between 6 and 76 may be inked (2 to 30 percent).
        const int pixels = tile.width() * tile.height();
        QVERIFY2(look.inked * 100 >= pixels * 2 && look.inked * 100 <= pixels * 30,
                 qPrintable(QStringLiteral("%1 of %2 pixels inked").arg(look.inked).arg(pixels)));
        // The name in any case gives the same tile.
        QCOMPARE(kit::makeBrush(name.toUpper()).texture().toImage(), tile);
    }

    void theFourTilesDiffer() {
        QList<QImage> tiles;
        for (const char* name : {"Borland", "Bricks", "Tiled", "Tabs"}) {
            const QImage tile = kit::makeBrush(QString::fromLatin1(name)).texture().toImage();
            // Each tile is compared with those before it, which covers every pair. QImage compares
            // contents, so two equal drawings in separate images would be caught.
            QVERIFY2(!tiles.contains(tile), name);
            tiles << tile;
        }
    }

    void unknownNamesGiveThePlainWindowColour() {
        // These are the names for which brushIndex() has no entry, among them one that goes on
        // past "Cross". The empty name is not here because it picks the first pattern.
        for (const char* name : {"Paisley", "Crosses", "\x01"}) {
            const QBrush brush = kit::makeBrush(QString::fromLatin1(name));
            QCOMPARE(brush.style(), Qt::SolidPattern);
            QCOMPARE(brush.color(), windowColour());
        }
    }

    void theListHasTheTenNamesInOrder() {
        QCOMPARE(kit::brushNames(),
                 QStringList({"Borland", "Bricks", "Tiled", "Tabs", "Horizontal", "Vertical",
                              "FDiagonal", "BDiagonal", "Cross", "Diagcross"}));
        // A full name must find itself even though prefixes are accepted. That holds as long as no
        // name is the beginning of one listed earlier, which matters when a pattern is added.
        for (int i = 0; i < kit::brushNames().size(); ++i)
            QCOMPARE(kit::brushIndex(kit::brushNames()[i]), i);
    }
};

// Creates the application object that the palette and the pixmap brushes depend on. The moc file
// is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(BrushesTest)
#include "brushes_test.moc"
