/*
 * Serves an icon from raw pixel files stored beside its SVG and falls back to the SVG for whatever
 * they do not cover. The painting and pixmap calls first ask drawn(), which gives a null pixmap
 * for an unlisted size, a mode other than Normal or an unreadable file; null sends the call on to
 * svg(), which loads the SVG icon on first use. The reader and writer at the end share one
 * headerless layout, so the size has to travel with the path.
 */
#include "resources/drawn_icon_engine.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QResource>

#include <utility>

DrawnIconEngine::DrawnIconEngine(QString svgPath, QList<QSize> drawnSizes)
    : m_svgPath(std::move(svgPath)), m_drawnSizes(std::move(drawnSizes)) {}

// The copy takes along an SVG icon already loaded, so it need not load it again; the caller owns
// the copy.
QIconEngine* DrawnIconEngine::clone() const {
    auto* copy = new DrawnIconEngine(m_svgPath, m_drawnSizes);
    copy->m_svg = m_svg;
    return copy;
}

QPixmap DrawnIconEngine::drawn(const QSize& size, QIcon::Mode mode) const {
    // Other modes are drawn by the style from the SVG's picture, as the SVG engine does.
    if (mode != QIcon::Normal || !m_drawnSizes.contains(size)) return {};
    return QPixmap::fromImage(readDrawnPicture(drawnIconPath(m_svgPath, size), size));
}

const QIcon& DrawnIconEngine::svg() {
    if (!m_svg) m_svg = QIcon(m_svgPath);
    return *m_svg;
}

// The lookup is in device pixels: a 16 by 16 rectangle at ratio 2 asks for the 32 by 32 picture.
void DrawnIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap picture = drawn(rect.size() * scale, mode);
    if (picture.isNull()) {
        svg().paint(painter, rect, Qt::AlignCenter, mode, state);
        return;
    }
    painter->drawPixmap(rect, picture);
}

QSize DrawnIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (m_drawnSizes.contains(size) && mode == QIcon::Normal) return size;
    return svg().actualSize(size, mode, state);
}

QPixmap DrawnIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap picture = drawn(size, mode);
    return picture.isNull() ? svg().pixmap(size, mode, state) : picture;
}

QPixmap DrawnIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal scale) {
    // The drawn picture is looked up by `size` as given, while QIcon::pixmap() wants the size
    // before scaling: 52 by 52 at scale 2 becomes 26 by 26 at ratio 2.
    QPixmap picture = drawn(size, mode);
    return picture.isNull() ? svg().pixmap(size / scale, scale, mode, state) : picture;
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    // As the SVG engine answers, without loading it: a scalable icon has no sizes of its own.
    return {};
}

// Only the width enters the name, so two sizes of equal width would share one file.
QString drawnIconPath(const QString& svgPath, const QSize& size) {
    const QFileInfo svg(svgPath);
    return svg.path() + QStringLiteral("/drawn/") + svg.completeBaseName() + QLatin1Char('-') +
           QString::number(size.width()) + QStringLiteral(".rgba");
}

QImage readDrawnPicture(const QString& path, const QSize& size) {
    // A resource stored as it is hands its bytes over without a copy.
    QByteArray pixels;
    if (path.startsWith(QLatin1Char(':'))) {
        pixels = QResource(path).uncompressedData();
    } else if (QFile file(path); file.open(QIODevice::ReadOnly)) {
        pixels = file.readAll();
    }
    const qsizetype rowBytes = qsizetype(size.width()) * 4;
    // A missing file leaves `pixels` empty and fails here too; 26 by 26 needs exactly 104 * 26 =
    // 2704 bytes.
    if (size.isEmpty() || pixels.size() != rowBytes * size.height()) return {};
    const QImage shared(reinterpret_cast<const uchar*>(pixels.constData()), size.width(),
                        size.height(), rowBytes, QImage::Format_RGBA8888_Premultiplied);
    // `shared` only borrows the bytes of `pixels`; converting to another format gives the result
    // pixels of its own, which outlive them.
    return shared.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool writeDrawnPicture(const QImage& picture, const QString& path) {
    const QImage bytes = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QFile file(path);
    // The null check comes before open(), so a null picture does not truncate an existing file.
    if (bytes.isNull() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qsizetype rowBytes = qsizetype(bytes.width()) * 4;
    for (int y = 0; y < bytes.height(); ++y)
        if (file.write(reinterpret_cast<const char*>(bytes.constScanLine(y)), rowBytes) != rowBytes)
            return false;
    return true;
}
