// quillo_draw_icons FOLDER: draws every SVG icon of the resources at the sizes drawnIconSizes()
// gives, through the Qt SVG icon engine, into FOLDER/drawn/NAME-SIZE.rgba (their pixels, as
// writeDrawnPicture() stores them). Run it again after
// changing an icon (the resource tests compare the pictures with their SVGs):
//   cmake --build build --target quillo_draw_icons
//   QT_QPA_PLATFORM=offscreen build/resources/quillo_draw_icons resources/icons
#include "resources/drawn_icon_engine.h"
#include "resources/icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillo_draw_icons FOLDER\n");
        return 2;
    }
    quillo_init_resources();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(QStringLiteral("drawn"));
    for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({"*.svg"})) {
        const QString svg = QStringLiteral(":/icons/") + file;
        for (const QSize& size : drawnIconSizes(file)) {
            const QImage picture = QIcon(svg).pixmap(size).toImage();
            const QString target =
                out.filePath(drawnIconPath(svg, size).mid(8)); // after ":/icons/"
            if (picture.size() != size || !writeDrawnPicture(picture, target)) {
                std::fprintf(stderr, "quillo_draw_icons: cannot draw %s\n", qPrintable(target));
                return 1;
            }
        }
    }
    return 0;
}
