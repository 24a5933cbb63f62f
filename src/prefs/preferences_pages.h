// The four pages of the Preferences dialog: fonts, background, miscellaneous and file flags.
#pragma once

#include "prefs/prefs_context.h"

#include <QString>
#include <QWidget>

namespace quillo {

/// The texts the dialog shows, loaded once when it opens.
struct PrefsTexts {
    QString caption;
    QString fontsTab, listFont, textFont, printFont, change; // change ends in "..."
    QString brushesTab;
    QString miscTab, appendClip, confirmExit, globalShort;
    QString filesTab, winHelp, identify, alphaSort;
    QString formatting;
    QString reopenWindows;
    QString codePage;
    QString automaticCodePage; // "Automatic (guessed: %1)"
    QString classicColours;

    static PrefsTexts load(const PrefsContext& ctx);
};

/// Page FONT: labels 902-904 and the buttons 916-918 that choose the list, text and print font.
QWidget* makeFontPage(const PrefsContext& ctx, const PrefsTexts& texts);
/// Page BRUSHES: drop-down 907 of the ten patterns, showing the stored one.
QWidget* makeBrushPage(const PrefsContext& ctx);
/// Page MISC: check boxes 911-916 for appending to the clipboard, confirming exit, the global
/// search in short entries only, showing guide text formatted, reopening a guide's windows and
/// classic colours.
QWidget* makeMiscPage(const PrefsContext& ctx, const PrefsTexts& texts);
/// Page FILES: check boxes 911-913 for help files, marking them and sorting the list, and
/// drop-down 915 (label 914) of the code pages the open guide can be read with, showing the
/// one it is read with; disabled when no guide is open.
QWidget* makeFilesPage(PrefsContext& ctx, const PrefsTexts& texts);

} // namespace quillo
