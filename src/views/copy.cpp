/*
 * Asks in a modal dialog which part of a view's text is meant, and writes text to the clipboard.
 * chooseText() returns the whole text or the selection; copyToClipboard() replaces the clipboard's
 * text with what it is given or adds to it. The two share no state, but an empty result of the
 * first, passed to the second, leaves the clipboard alone.
 */
#include "views/copy.h"

#include "kit/dialog_items.h"
#include "kit/ui_texts.h"

#include <algorithm>

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillo {

QString chooseText(kit::TextView* view, QString caption, const Texts& texts) {
    if (caption.isEmpty()) caption = kit::uiText(texts, Text::Choose);
    // Both texts are taken before the dialog opens, so the answer is what the view held at the
    // call.
    const QString selection = view->selectedText();
    const QString whole = view->text();

    QDialog dialog(view);
    dialog.setObjectName("CHOOSE");
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* group = new QGroupBox(kit::uiText(texts, Text::Range), &dialog);
    group->setObjectName("909");
    auto* all = new QRadioButton(kit::uiText(texts, Text::AllText), group);
    all->setObjectName("907");
    all->setChecked(true);
    // Sharing the group box as parent makes the two buttons exclusive. Without a selection this
    // one is disabled, so the whole text stays chosen.
    auto* selected = new QRadioButton(kit::uiText(texts, Text::SelectedText), group);
    selected->setObjectName("908");
    selected->setEnabled(!selection.isEmpty());
    auto* ok = new QPushButton(kit::uiText(texts, Text::Ok), &dialog);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(kit::uiText(texts, Text::Cancel), &dialog);
    cancel->setObjectName("2");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    kit::onPaint(&dialog, [&dialog, &texts] {
        kit::setControlText(&dialog, 2, kit::uiText(texts, Text::Cancel));
        kit::setControlText(&dialog, 907, kit::uiText(texts, Text::AllText));
        kit::setControlText(&dialog, 908, kit::uiText(texts, Text::SelectedText));
        kit::setControlText(&dialog, 909, kit::uiText(texts, Text::Range));
    });

    auto* radios = new QVBoxLayout(group);
    radios->addWidget(all);
    radios->addWidget(selected);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(group, 1);
    layout->addLayout(buttons);

    if (dialog.exec() != QDialog::Accepted) return {};
    return selected->isChecked() ? selection : whole;
}

void copyToClipboard(const QString& text, bool append, QClipboard* clipboard) {
    // all_of() is true for an empty range, so this covers the empty text too. Only the space
    // counts as blank: a lone tab or line break is copied.
    if (!clipboard || std::all_of(text.begin(), text.end(), [](QChar ch) { return ch == u' '; }))
        return;
    if (!append) {
        clipboard->setText(text);
        return;
    }
    // Read, then write: two separate uses of the clipboard, which other programs share.
    const QString current = clipboard->text();
    // With "ab" on the clipboard, adding "cd" gives "ab", CR LF, "cd".
    clipboard->setText(current + QStringLiteral("\r\n") + text);
}

} // namespace quillo
