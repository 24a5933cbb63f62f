// File names as text and back, byte for byte.
#include "kit/file_names.h"

#include <QTest>

#include <string>

using quillo::kit::fileNameBytes;
using quillo::kit::fileNameText;

// Checks that a file name survives the way from bytes to text and back. Valid UTF-8 becomes
// ordinary characters, while a byte outside a valid sequence becomes one lone surrogate, 0xDC00
// plus the byte, so 0xFF gives U+DCFF. The table test checks both the text and the way back; the
// last test sends a long run of byte values through both functions.
class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void everyNameComesBackAsItsBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("guide.ng") << QStringLiteral("guide.ng");
        QTest::newRow("UTF-8") << QByteArray("r\xc3\xa9sum\xc3\xa9.ng")
                               << QStringLiteral("résumé.ng");
        QTest::newRow("four bytes")
            << QByteArray("\xf0\x9f\x93\x98.ng") << QString::fromUtf8("\xf0\x9f\x93\x98.ng");
        QTest::newRow("lone byte")
            << QByteArray("bad-\xff.ng") << QStringLiteral("bad-") + QChar(0xDCFF) + ".ng";
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf") + QChar(0xDCE9);
        // The first two bytes of a three-byte sequence: with the third absent, each is kept on its
        // own.
        QTest::newRow("cut sequence")
            << QByteArray("a\xe2\x82") << QStringLiteral("a") + QChar(0xDCE2) + QChar(0xDC82);
        // A two-byte spelling of "/". Decoded as a slash it would come back as the single byte
        // 0x2F.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf")
                                  << QString(QChar(0xDCC0)) + QChar(0xDCAF);
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xa0\x80") << QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80);
        // U+FEFF is a character like any other wherever it stands, never a mark to drop.
        QTest::newRow("byte order mark inside")
            << QByteArray("bom-\xef\xbb\xbfguide.ng")
            << QStringLiteral("bom-") + QChar(0xFEFF) + QStringLiteral("guide.ng");
        QTest::newRow("byte order mark first")
            << QByteArray("\xef\xbb\xbf.ng") << QString(QChar(0xFEFF)) + QStringLiteral(".ng");
        // 0xED cannot be followed by 0xEF, so it stands alone and the next three bytes still
        // decode as U+FEFF.
        QTest::newRow("byte order mark between lone bytes")
            << QByteArray("\xed\xef\xbb\xbf\x9a\x9a")
            << QString(QChar(0xDCED)) + QChar(0xFEFF) + QChar(0xDC9A) + QChar(0xDC9A);
        // These bytes would encode U+110000, one past the last code point.
        QTest::newRow("beyond Unicode")
            << QByteArray("\xf4\x90\x80\x80")
            << QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80);
    }
    void everyNameComesBackAsItsBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const std::string raw = bytes.toStdString();
        QCOMPARE(fileNameText(raw), text);
        QCOMPARE(fileNameBytes(fileNameText(raw)), raw);
    }

    // Zero is left out, since no file name can hold it. In rising order no lead byte is followed
    // by a continuation byte, so all of 0x80 to 0xFF go through as lone bytes.
    void everyByteComesBack() {
        std::string all;
        for (int b = 1; b < 256; ++b)
            all.push_back(static_cast<char>(b));
        QCOMPARE(fileNameBytes(fileNameText(all)), all);
    }
};

QTEST_MAIN(FileNamesTest)
#include "file_names_test.moc"
