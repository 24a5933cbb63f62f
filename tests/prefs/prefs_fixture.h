// Shared set-up of the preferences tests: a private settings file, the six flags, a context on
// them, and answers for the modal dialogs.
#pragma once

#include "prefs/prefs_context.h"
#include "settings/ini_file.h"
#include "settings/texts.h"
#include "support/qt/modal_answer.h"
#include "support/temp_dir.h"

#include <QBrush>
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quillo::testing {

/// The six flags with the defaults of the settings file.
struct Flags {
    bool confirmExit = true;
    bool addClipboard = false;
    bool winHelp = false;
    bool globalShort = true;
    bool alphaSort = false;
    bool identify = true;
    bool formatting = false;
    bool operator==(const Flags&) const = default;
};

class PrefsFixture final {
public:
    PrefsFixture();
    ~PrefsFixture();
    PrefsFixture(const PrefsFixture&) = delete;
    PrefsFixture& operator=(const PrefsFixture&) = delete;

    /// The settings file's bytes; nothing when there is no file.
    std::optional<QByteArray> settingsBytes() const;
    void writeSettings(const QByteArray& bytes) const;
    /// The lines of the settings file, without their line ends.
    QStringList settingsLines() const;
    IniFile ini() const { return IniFile(settingsFilePath()); }

    /// A context on `flags`; its texts, `texts`, are in `language`, and the brushes it is asked
    /// to apply are collected in `applied`.
    PrefsContext context(Language language = Language::English);

    Flags flags;
    Texts texts;
    std::vector<QBrush> applied;
    /// How often the context was asked to show the windows again with the formatting flag.
    int formattingApplied = 0;

private:
    TempDir m_dir;
    std::optional<QByteArray> m_oldConfigHome;
};

/// whenModal for the Preferences dialog and for the font dialog.
void answerPreferences(std::function<void(QWidget*)> answer);
void answerFontDialog(std::function<void(QWidget*)> answer);

/// The page of the Preferences dialog with that object name, made the current tab.
QWidget* showPage(QWidget* dialog, const char* name);

} // namespace quillo::testing
