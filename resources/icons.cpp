#include "resources/icons.h"

#include "resources/drawn_icon_engine.h"

#include <QFile>
#include <QHash>

#include <array>
#include <utility>

namespace {

// Desktop theme names of the same meaning, used only for a name the resources lack.
constexpr std::array<std::pair<const char*, const char*>, 15> kThemeNames{{
    {"open", "document-open"},
    {"exit", "application-exit"},
    {"info", "help-about"},
    {"printer", "document-page-setup"},
    {"hist", "document-open-recent"},
    {"iconize", "window-minimize"},
    {"maximize", "window-restore"},
    {"closew", "window-close"},
    {"close", "window-close"},
    {"search", "edit-find"},
    {"prev", "go-previous"},
    {"next", "go-next"},
    {"copy", "edit-copy"},
    {"print", "document-print"},
    {"text", "text-x-generic"},
}};

QString baseName(const QString& name) {
    QString base = name.trimmed().toLower();
    if (base.endsWith(QLatin1String(".svg"))) base.chop(4);
    return base;
}

} // namespace

void quillo_init_resources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(quillo);
        return true;
    }();
    (void)registered;
}

QList<QSize> drawnIconSizes(const QString& name) {
    // The button bars' buttons show their icons at 26 by 26 pixels; X11 asks a window's icon at
    // these four sizes.
    QList<QSize> sizes{{26, 26}};
    if (baseName(name) == QLatin1String("quillo"))
        sizes << QSize(16, 16) << QSize(32, 32) << QSize(64, 64) << QSize(128, 128);
    return sizes;
}

QString quilloIconPath(const QString& name) {
    return QStringLiteral(":/icons/") + baseName(name) + QStringLiteral(".svg");
}

QIcon quilloIcon(const QString& name) {
    quillo_init_resources();
    // One icon of each name for the whole program: the pictures it draws at a size are kept in
    // it, so a window opened later shows them without drawing them again.
    static QHash<QString, QIcon> made;
    const QString path = quilloIconPath(name);
    if (const auto known = made.constFind(path); known != made.cend()) return *known;
    if (QFile::exists(path))
        return made.insert(path, QIcon(new DrawnIconEngine(path, drawnIconSizes(name)))).value();
    const QString base = baseName(name);
    for (const auto& [own, theme] : kThemeNames) {
        if (base == QLatin1String(own)) return QIcon::fromTheme(QLatin1String(theme));
    }
    return {};
}
