/*
 * Shows a message that takes the free width and, at the right, a clock driven by a timer each
 * second. Both setters store their text and leave the choice to showText(), where a non-empty
 * location wins over the default.
 */
#include "kit/message_bar.h"

#include "kit/plain_text.h"

#include <QTime>

namespace quillo::kit {

MessageBar::MessageBar(QWidget* parent)
    : QStatusBar(parent), m_text(plainLabel(QString(), this)), m_clock(new QLabel(this)) {
    setSizeGripEnabled(true);
    m_text->setObjectName("messageText");
    m_clock->setObjectName("clock");
    m_clock->setFrameShape(QFrame::StyledPanel);
    m_clock->setFrameShadow(QFrame::Sunken);
    m_clock->setAlignment(Qt::AlignCenter);
    // Room for the full time with a margin, so the clock keeps its width as the digits change.
    m_clock->setMinimumWidth(
        m_clock->fontMetrics().horizontalAdvance(QStringLiteral(" 00:00:00 ")));
    addWidget(m_text, 1);
    addPermanentWidget(m_clock);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::tick);
    m_timer.start(1000);
    // Without this the clock would stay empty for the first second.
    tick();
}

void MessageBar::setDefaultText(const QString& text) {
    m_default = text;
    showText();
}

void MessageBar::setLocation(const QString& location) {
    m_location = location;
    showText();
}

void MessageBar::showText() {
    const QString& shown = m_location.isEmpty() ? m_default : m_location;
    m_text->setText(shown);
    m_text->setAccessibleName(shown);
}

void MessageBar::tick() {
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

} // namespace quillo::kit
