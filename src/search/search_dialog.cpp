/*
 * Asks for a search text and reports through the dialog's result code which button ended it. The
 * caller reads searchText() after exec(), so the field also carries the outcome: reject() fills it
 * with blanks. An event filter on the field decides at the first real key whether the earlier text
 * is replaced or edited.
 */
#include "search/search_dialog.h"

#include "kit/dialog_items.h"
#include "kit/ui_texts.h"
#include "search/search_length.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Keys that type nothing themselves, so eventFilter() goes on waiting for the first real key after
// them.
bool isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

SearchDialog::SearchDialog(QWidget* parent, const QString& previous, const Texts& texts)
    : QDialog(parent), m_field(new QLineEdit(this)) {
    setObjectName("SEARCH");
    setWindowTitle(kit::uiText(texts, Text::Search));
    setAccessibleName(kit::uiText(texts, Text::Search));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_field->setObjectName("905");
    m_field->setMaxLength(kSearchTextLength);
    // Set after the maximum length, so a longer earlier text is cut to it.
    m_field->setText(previous);
    m_field->setAccessibleName(kit::uiText(texts, Text::Search));
    m_field->setMinimumWidth(m_field->fontMetrics().horizontalAdvance(QString(32, u'M')) / 2);
    m_field->installEventFilter(this);

    auto* local = new QPushButton(kit::uiText(texts, Text::Local), this);
    local->setObjectName("916");
    // Enter in the field presses this button and so starts the local search.
    local->setDefault(true);
    auto* global = new QPushButton(kit::uiText(texts, Text::Global), this);
    global->setObjectName("917");
    auto* cancel = new QPushButton(kit::uiText(texts, Text::Cancel), this);
    cancel->setObjectName("2");
    connect(local, &QPushButton::clicked, this, [this] { done(kSearchLocal); });
    connect(global, &QPushButton::clicked, this, [this] { done(kSearchGlobal); });
    connect(cancel, &QPushButton::clicked, this, &SearchDialog::reject);
    // The labels are set again when the dialog is painted, under the same numbers as the object
    // names above. `texts` is captured by reference and read each time.
    kit::onPaint(this, [this, &texts] {
        kit::setControlText(this, 2, kit::uiText(texts, Text::Cancel));
        kit::setControlText(this, 916, kit::uiText(texts, Text::Local));
        kit::setControlText(this, 917, kit::uiText(texts, Text::Global));
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(local);
    buttons->addWidget(global);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
}

void SearchDialog::reject() {
    // Leaves no earlier or half-typed text for the caller to take as a search.
    m_field->setText(QString(kSearchTextLength, u' '));
    // done() gives the dialog's own cancel code, 2, where QDialog::reject() would give 0.
    done(kSearchCancel);
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Typing replaces the previous text; a cursor key first leaves it in place for editing.
    // Shift and the other modifiers only prepare the key that follows, and a character composed
    // by the input method is typed as well.
    if (watched == m_field && m_firstKey) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!isModifierKey(key->key())) {
                // Any key that isn't a modifier ends the wait, even one that keeps the text. After
                // Left, typing inserts into the earlier text.
                m_firstKey = false;
                const QString typed = key->text();
                // Backspace gives a control character, and Ctrl or Alt makes a shortcut; both
                // leave the text to be edited. For a printable key the field is cleared here,
                // before the event goes on to it, so the character lands in an empty field.
                if (!typed.isEmpty() && typed[0].isPrint() &&
                    !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                    m_field->clear();
            }
        } else if (event->type() == QEvent::InputMethod &&
                   !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty()) {
            m_firstKey = false;
            // Only committed text clears the field; a composition still in progress has an empty
            // commit string and leaves m_firstKey set.
            m_field->clear();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quillo
