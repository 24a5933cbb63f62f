#include "prefs/fonts_choice.h"

#include "kit/fonts.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

qreal screenDpi(const QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace

FontSetting fontSettingOf(const QFont& font, qreal dpi) {
    FontSetting setting;
    setting.name = font.family().toStdString();
    setting.width = 0;
    if (font.pixelSize() > 0) {
        setting.height = -font.pixelSize();
    } else if (font.pointSizeF() > 0 && dpi > 0) {
        const double pixels = std::round(font.pointSizeF() * dpi / 72.0);
        setting.height = -static_cast<int>(std::clamp(pixels, 1.0, 400.0));
    }
    return setting;
}

bool chooseFont(QWidget* parent, Settings& settings, std::string_view section) {
    const FontSetting stored = settings.font(section);
    QFont initial = kit::makeFont(QString::fromStdString(stored.name), stored.width, stored.height);
    // The dialog finds the style by its name, and a font made from a face and a size asks for
    // "Normal", which most faces call "Book" or "Regular": without the name the platform found,
    // the dialog would open on the face's first style, often a condensed italic.
    if (const QString style = QFontInfo(initial).styleName(); !style.isEmpty())
        initial.setStyleName(style);

    // Qt's own dialog rather than the desktop's: the same on every desktop, and one a test can
    // answer.
    QFontDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("fontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(initial);
    if (dialog.exec() != QDialog::Accepted) return false;

    const FontSetting chosen = fontSettingOf(dialog.selectedFont(), screenDpi(parent));
    if (chosen.name.empty()) return false;
    settings.setFont(section, chosen);
    return true;
}

void chooseListFont(QWidget* parent, Settings& settings) {
    chooseFont(parent, settings, kShortFontSection);
}
void chooseTextFont(QWidget* parent, Settings& settings) {
    chooseFont(parent, settings, kLongFontSection);
}
void choosePrintFont(QWidget* parent, Settings& settings) {
    chooseFont(parent, settings, kPrintFontSection);
}

} // namespace quillo
