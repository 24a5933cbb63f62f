#include "resources/drawn_icon_engine.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmap>

#include <utility>

DrawnIconEngine::DrawnIconEngine(QString svgPath, QList<QSize> drawnSizes)
    : m_svgPath(std::move(svgPath)), m_drawnSizes(std::move(drawnSizes)) {}

QIconEngine* DrawnIconEngine::clone() const {
    auto* copy = new DrawnIconEngine(m_svgPath, m_drawnSizes);
    copy->m_svg = m_svg;
    return copy;
}

QPixmap DrawnIconEngine::drawn(const QSize& size, QIcon::Mode mode) const {
    // Other modes are drawn by the style from the SVG's picture, as the SVG engine does.
    if (mode != QIcon::Normal || !m_drawnSizes.contains(size)) return {};
    return QPixmap(drawnIconPath(m_svgPath, size));
}

const QIcon& DrawnIconEngine::svg() {
    if (!m_svg) m_svg = QIcon(m_svgPath);
    return *m_svg;
}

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
    QPixmap picture = drawn(size, mode);
    return picture.isNull() ? svg().pixmap(size / scale, scale, mode, state) : picture;
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    // As the SVG engine answers, without loading it: a scalable icon has no sizes of its own.
    return {};
}

QString drawnIconPath(const QString& svgPath, const QSize& size) {
    const QFileInfo svg(svgPath);
    return svg.path() + QStringLiteral("/drawn/") + svg.completeBaseName() + QLatin1Char('-') +
           QString::number(size.width()) + QStringLiteral(".png");
}
