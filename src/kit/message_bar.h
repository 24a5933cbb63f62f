// The message bar: a default text and a clock. Its texts (a guide's title, menu and item) are
// shown as plain text.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace quillo::kit {

class MessageBar final : public QStatusBar {
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);
    void setDefaultText(const QString& text);
    QString defaultText() const { return m_default; }
    /// Shows `location` in place of the default text; an empty one shows the default again.
    void setLocation(const QString& location);
    /// The text shown now.
    QString shownText() const { return m_text->text(); }

private:
    void tick();
    void showText();

    QString m_default;
    QString m_location;
    QLabel* m_text;
    QLabel* m_clock;
    QTimer m_timer;
};

} // namespace quillo::kit
