// Shared set-up of the application tests: a private settings folder, a fixture guide, answers
// for message boxes and modal dialogs.
#pragma once

#include "app/application.h"
#include "guide-writer/guide_writer.h"
#include "kit/ui_services.h"
#include "support/qt/modal_answer.h"
#include "support/temp_dir.h"
#include "views/list_window.h"
#include "views/text_window.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace quillo::testing {

/// A message box the application showed.
struct ShownMessage {
    kit::MessageKind kind;
    QString caption;
    QString text;
};

/// The fixture guide: two menus, lists, a chain of texts ending in a list, see-also items.
struct FixtureGuide {
    GuideWriter writer;
    int a = 0, b = 0, c = 0, list1 = 0, list2 = 0;
    std::int32_t offset(int id) const { return writer.offsetOf(id); }
};
FixtureGuide fixtureGuide();

class AppFixture final {
public:
    AppFixture();
    ~AppFixture();

    std::string path(const std::string& name) const { return m_dir.path(name); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return m_dir.write(name, bytes);
    }
    /// The settings file's text.
    QString settingsText() const;
    void writeSettings(const QString& text) const;

    /// Messages shown so far; questions are answered with `questionAnswer`.
    std::vector<ShownMessage> messages;
    bool questionAnswer = true;

private:
    TempDir m_dir;
};

/// The views of the frame, newest first, and the widget each holds.
QList<QWidget*> viewWidgets(Application& app);

/// The view at `i` (newest first) when it is a list window, or a text window; else null.
ListWindow* listAt(Application& app, int i);
TextWindow* textAt(Application& app, int i);

/// The action named `name` in the frame's menus (a command, a recent guide or a guide's item),
/// or null. Each menu is looked through as the user finds it once opened (it is told
/// aboutToShow first).
QAction* menuAction(Application& app, const QString& name);

/// The lines of the section [Position] a first start stores on the screen the tests run on:
/// firstStartFrame() of its available part, in cells.
QStringList firstStartPositionLines();

/// Closes the frame without questions and releases the application.
void shutDown(Application& app);

} // namespace quillo::testing
