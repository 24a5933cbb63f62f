// Fonts made from the sizes the settings file stores, the extreme ones included.
#include "kit/fonts.h"

#include <QFontMetrics>
#include <QTest>

#include <climits>

using namespace quillo;

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void extremeSizesGiveTheLargestFont_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pixelSize");
        // 0: not stretched; -1: stretched wider than the font's own width.
        QTest::addColumn<int>("stretch");
        QTest::newRow("largest int both ways") << INT_MAX << INT_MAX << -1 << -1;
        QTest::newRow("smallest int both ways") << INT_MIN << INT_MIN << 400 << 0;
        QTest::newRow("largest int wide") << INT_MAX << -12 << 12 << 4000;
        QTest::newRow("wide beyond any multiple") << INT_MAX / 100 + 1 << -12 << 12 << 4000;
        QTest::newRow("a thousand pixels wide") << 1000 << -12 << 12 << 4000;
        QTest::newRow("character height beyond the limit") << 0 << -INT_MAX << 400 << 0;
        QTest::newRow("cell height beyond the limit") << 0 << 1000000 << -1 << 0;
    }
    void extremeSizesGiveTheLargestFont() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, pixelSize);
        QFETCH(int, stretch);
        const QFont font = kit::makeFont(QStringLiteral("DejaVu Sans Mono"), width, height);
        if (pixelSize > 0) QCOMPARE(font.pixelSize(), pixelSize);
        // A cell height is met by the largest pixel size whose line fits in it.
        if (pixelSize < 0) QVERIFY(font.pixelSize() > 0 && font.pixelSize() <= 400);
        QVERIFY(QFontMetrics(font).height() > 0);
        if (stretch > 0)
            QCOMPARE(font.stretch(), stretch);
        else if (stretch < 0)
            QVERIFY2(font.stretch() > 100 && font.stretch() <= 4000,
                     QByteArray::number(font.stretch()));
        else
            QCOMPARE(font.stretch(), int(QFont::AnyStretch));
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
