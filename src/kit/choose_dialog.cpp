/*
 * Asks the user to pick one line from a list, with OK and Cancel buttons beside it. The
 * constructor builds the whole dialog, and choose() then runs it modally and turns the outcome
 * into a row number.
 */
#include "kit/choose_dialog.h"

#include "kit/dialog_items.h"
#include "kit/plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo::kit {

ChooseDialog::ChooseDialog(QWidget* parent, const QString& caption, const QString& label,
                           const QStringList& lines, const QString& okText,
                           const QString& cancelText)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* text = plainLabel(label, this);
    text->setObjectName("902");
    m_list->setObjectName("900");
    m_list->setAccessibleName(label);
    m_list->addItems(lines);
    // Enter at once therefore takes the first line.
    m_list->setCurrentRow(0);
    m_list->setMinimumSize(260, 200);
    auto* ok = new QPushButton(okText, this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelText, this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The text is captured by value, since the reference parameter may be gone when the action
    // runs.
    onPaint(this, [this, cancelText] { setControlText(this, 2, cancelText); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(text);
    left->addWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    // The list's side takes the spare width; the buttons keep theirs.
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
}

// Rows count from 0: the third line gives 2. Cancelling or closing gives -1, and so does accepting
// an empty list, which has no current row.
int ChooseDialog::choose() {
    if (exec() != QDialog::Accepted) return -1;
    return m_list->currentRow();
}

} // namespace quillo::kit
