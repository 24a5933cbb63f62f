// The message bar: a default text and a clock.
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
    QString defaultText() const { return m_text->text(); }

private:
    void tick();

    QLabel* m_text;
    QLabel* m_clock;
    QTimer m_timer;
};

} // namespace quillo::kit
