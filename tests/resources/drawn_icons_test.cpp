// The icons' pictures drawn beforehand are those their SVGs give, and showing an icon at those
// sizes needs no SVG engine.
#include "resources/drawn_icon_engine.h"
#include "resources/icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPluginLoader>
#include <QTest>

namespace {

QStringList iconNames() {
    quillo_init_resources();
    return QDir(QStringLiteral(":/icons")).entryList({"*.svg"});
}

QImage straight(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class DrawnIconsTest : public QObject {
    Q_OBJECT

private slots:
    // Run first, while nothing has loaded the SVG icon engine yet.
    void drawnSizesLoadNoSvgEngine() {
        for (const QString& name : iconNames())
            for (const QSize& size : drawnIconSizes(name)) {
                const QIcon icon = quilloIcon(name);
                QVERIFY(!icon.isNull());
                QCOMPARE(icon.pixmap(size).size(), size);
                QCOMPARE(icon.actualSize(size), size);
                QVERIFY(icon.availableSizes().isEmpty());
                QImage painted(size, QImage::Format_ARGB32_Premultiplied);
                painted.fill(Qt::transparent);
                QPainter p(&painted);
                icon.paint(&p, QRect(QPoint(0, 0), size));
            }
        QVERIFY(!svgEngineLoaded());
    }

    // Every picture is the one the SVG engine draws at its size, pixel for pixel; every other
    // size, mode and scale is drawn by the SVG engine itself.
    void picturesAreTheSvgsOwn() {
        const QList<QSize> otherSizes{{24, 24}, {48, 48}};
        int pictures = 0;
        for (const QString& name : iconNames()) {
            const QString svgPath = QStringLiteral(":/icons/") + name;
            const QIcon svg(svgPath);
            const QIcon icon = quilloIcon(name);
            QCOMPARE(icon.availableSizes(), svg.availableSizes());
            for (const QSize& size : drawnIconSizes(name)) {
                QVERIFY2(QFile::exists(drawnIconPath(svgPath, size)), qPrintable(name));
                QCOMPARE(straight(icon.pixmap(size)), straight(svg.pixmap(size)));
                QCOMPARE(straight(icon.pixmap(size, QIcon::Disabled)),
                         straight(svg.pixmap(size, QIcon::Disabled)));
                QCOMPARE(straight(icon.pixmap(size, 2.0)), straight(svg.pixmap(size, 2.0)));
                ++pictures;
            }
            for (const QSize& size : otherSizes)
                QCOMPARE(straight(icon.pixmap(size)), straight(svg.pixmap(size)));
        }
        QCOMPARE(pictures, iconNames().size() + 4);
    }

private:
    static bool svgEngineLoaded() {
        for (const QString& dir : QCoreApplication::libraryPaths())
            for (const char* file : {"libqsvgicon.so", "qsvgicon.dll"}) {
                // A loader of a plug-in the application loaded says so without loading it.
                QPluginLoader loader(dir + QStringLiteral("/iconengines/") + QLatin1String(file));
                if (loader.isLoaded()) return true;
            }
        return false;
    }
};

QTEST_MAIN(DrawnIconsTest)
#include "drawn_icons_test.moc"
