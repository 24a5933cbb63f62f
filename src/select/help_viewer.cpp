/*
 * Turns a help file's path into a file URL and passes it to the installed opener or, without one,
 * to the desktop; a missing file or a refused URL ends in a warning box.
 */
#include "select/help_viewer.h"

#include "kit/ui_services.h"
#include "kit/ui_texts.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace quillo::select {

namespace {

// Built on first use, so setHelpOpener() may run even during static initialisation.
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

bool openHelpFile(QWidget* parent, const QString& path, const Texts& texts) {
    const auto warn = [parent, &path, &texts](Text reason) {
        kit::warningBox(parent, kit::uiText(texts, Text::Error),
                        path + QStringLiteral("\r\n") + kit::uiText(texts, reason));
    };
    if (!QFileInfo(path).isFile()) {
        warn(Text::FileNotFound);
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const bool handed = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (!handed) warn(Text::NoProgramForHelpFile);
    return handed;
}

} // namespace quillo::select
