// The program's icons, compiled into the binary as Qt resources under :/icons/.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

/// Registers the icon resources of the static library quillo_resources. Call it once, early in
/// main() (before the first icon is asked for); calling it again does nothing. It lives outside
/// any namespace because Q_INIT_RESOURCE has to be used there.
void quillo_init_resources();

/// The icon with the given resource name, in any case and with or without ".svg": "OPEN",
/// "Text" and "link.svg" give :/icons/open.svg, :/icons/text.svg and :/icons/link.svg. The icon is
/// drawn from its SVG at whatever size it is asked for, so it stays sharp at any size and device
/// pixel ratio (through the Qt SVG icon engine); at the sizes drawnIconSizes() gives, it shows
/// the same picture drawn beforehand (its pixels, a resource), without the SVG engine. A name
/// without an icon of its own falls back to the desktop theme's icon of the same meaning, if there
/// is one, or else gives a null icon. Calls quillo_init_resources() itself, so it works even if
/// main() forgot to. Each name gives one shared icon, which keeps the pictures it has drawn; call
/// it from the user-interface thread only.
QIcon quilloIcon(const QString& name);

/// The sizes at which the icon of that name is shown as a picture drawn beforehand from its SVG:
/// those of the button bars, and for the program's own icon those a window manager asks for.
QList<QSize> drawnIconSizes(const QString& name);

/// The resource path the icon of that name would have (":/icons/open.svg" for "OPEN"), whether
/// or not such an icon exists.
QString quilloIconPath(const QString& name);
