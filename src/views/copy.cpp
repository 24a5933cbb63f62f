#include "views/copy.h"

#include "kit/dialog_items.h"

#include <algorithm>

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quillo {

QString CHOOSETEXT(kit::TextView* view, QString caption, const std::function<QString(int)>& text) {
    if (caption.isEmpty()) caption = text(320);
    const QString selection = view->selectedText();
    const QString whole = view->text();

    QDialog dialog(view);
    dialog.setObjectName("CHOOSE");
    dialog.setWindowTitle(caption);
    dialog.setAccessibleName(caption);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* group = new QGroupBox(text(460), &dialog);
    group->setObjectName("909");
    auto* all = new QRadioButton(text(440), group);
    all->setObjectName("907");
    all->setChecked(true);
    auto* selected = new QRadioButton(text(450), group);
    selected->setObjectName("908");
    selected->setEnabled(!selection.isEmpty());
    auto* ok = new QPushButton(QStringLiteral("&OK"), &dialog);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(text(160), &dialog);
    cancel->setObjectName("2");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    kit::onPaint(&dialog, [&dialog, &text] {
        kit::setControlText(&dialog, 2, text(160));
        kit::setControlText(&dialog, 907, text(440));
        kit::setControlText(&dialog, 908, text(450));
        kit::setControlText(&dialog, 909, text(460));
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

void COPY(const QString& cText, bool append, QClipboard* clipboard) {
    if (!clipboard || std::all_of(cText.begin(), cText.end(), [](QChar ch) { return ch == u' '; }))
        return;
    if (!append) {
        clipboard->setText(cText);
        return;
    }
    // Read, then write: two separate uses of the clipboard, which other programs share.
    const QString current = clipboard->text();
    clipboard->setText(current + QStringLiteral("\r\n") + cText);
}

} // namespace quillo
