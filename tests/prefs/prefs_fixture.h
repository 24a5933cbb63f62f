// Shared set-up of the preferences tests: a private settings file, the settings object on it
// with a listener that records what it is told, a context on it, and answers for the modal
// dialogs.
#pragma once

#include "base/texts.h"
#include "prefs/prefs_context.h"
#include "settings/settings.h"
#include "support/qt/modal_answer.h"
#include "support/temp_dir.h"

#include <QBrush>
#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillo::testing {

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
    /// The settings object on the private file, made once per fixture.
    Settings& settings() { return *m_settings; }

    /// A context on settings(); its texts, `texts`, are in `language`.
    PrefsContext context(Language language = Language::English);

    Texts texts;
    /// Every change the settings told, as "section/key=value".
    QStringList changes;
    /// The brushes the frame would paint: one for each change of the brush told.
    std::vector<QBrush> applied;
    /// How often the windows would be shown again: changes of "Show formatting" told.
    int formattingApplied = 0;

private:
    TempDir m_dir;
    std::optional<QByteArray> m_oldConfigHome;
    std::unique_ptr<Settings> m_settings;
};

/// whenModal for the Preferences dialog and for the font dialog.
void answerPreferences(std::function<void(QWidget*)> answer);
void answerFontDialog(std::function<void(QWidget*)> answer);

/// The page of the Preferences dialog with that object name, made the current tab.
QWidget* showPage(QWidget* dialog, const char* name);

} // namespace quillo::testing
