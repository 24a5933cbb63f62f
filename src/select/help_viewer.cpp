#include "select/help_viewer.h"

#include "kit/ui_services.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace quillo::select {

namespace {

UrlOpener& opener() {
    static UrlOpener o;
    return o;
}

} // namespace

UrlOpener setHelpOpener(UrlOpener o) {
    UrlOpener old = std::move(opener());
    opener() = std::move(o);
    return old;
}

bool openHelpFile(QWidget* parent, const QString& path, const QString& errorCaption) {
    const QString lineBreak = QStringLiteral("\r\n");
    if (!QFileInfo(path).isFile()) {
        kit::warningBox(parent, errorCaption,
                        path + lineBreak + QStringLiteral("The file cannot be found."));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool handed = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!handed)
        kit::warningBox(parent, errorCaption,
                        path + lineBreak + QStringLiteral("No program could open this help file."));
    return handed;
}

} // namespace quillo::select
