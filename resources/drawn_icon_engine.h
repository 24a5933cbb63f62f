// An icon that shows pictures drawn beforehand from its SVG where it has one of the size asked
// for, and draws from the SVG itself at every other size, mode and device pixel ratio. Pictures
// drawn beforehand are stored as their pixels, which need no decoding and no plug-in: an icon
// shown only at those sizes never loads the SVG icon engine.
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

/// The engine of such an icon: `svgPath` is its SVG, `drawnSizes` the sizes at which a picture
/// lies beside it as drawnIconPath() names it.
class DrawnIconEngine final : public QIconEngine {
public:
    DrawnIconEngine(QString svgPath, QList<QSize> drawnSizes);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("quillo-drawn"); }
    QIconEngine* clone() const override;

private:
    /// The picture drawn beforehand for `size` in device pixels; null when there is none.
    QPixmap drawn(const QSize& size, QIcon::Mode mode) const;
    /// The icon drawn from the SVG, made when first needed.
    const QIcon& svg();

    QString m_svgPath;
    QList<QSize> m_drawnSizes;
    std::optional<QIcon> m_svg;
};

/// Where the picture of the icon at `svgPath` drawn at `size` lies: ":/icons/open.svg" at 28 by
/// 28 pixels gives ":/icons/drawn/open-28.rgba".
QString drawnIconPath(const QString& svgPath, const QSize& size);

/// The picture of `size` pixels stored at `path` by writeDrawnPicture(), in a resource (":/...")
/// or a file; null when there is none or it holds another number of pixels.
QImage readDrawnPicture(const QString& path, const QSize& size);

/// Stores `picture` at `path` as readDrawnPicture() reads it: its pixels row by row, each as
/// four bytes red, green, blue and alpha, the colours premultiplied by alpha, and nothing else
/// (the size is in the name). False when it cannot be written.
bool writeDrawnPicture(const QImage& picture, const QString& path);
