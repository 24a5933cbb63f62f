/*
 * Shows a label and a Cancel button without blocking the application, and ends in one of two ways:
 * reject() tells the owner through its callback, finish() closes without a word.
 */
#include "search/searching_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillo {

SearchingDialog::SearchingDialog(QWidget* parent, const QString& caption, const QString& label,
                                 const QString& cancel, std::function<void()> onCancel)
    : QDialog(parent), m_onCancel(std::move(onCancel)) {
    setObjectName("SEARCHING");
    setWindowTitle(caption);
    setAccessibleName(caption);
    setModal(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* text = new QLabel(label, this);
    text->setObjectName("902");
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(220);
    auto* button = new QPushButton(cancel, this);
    button->setObjectName("2");
    connect(button, &QPushButton::clicked, this, &SearchingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

void SearchingDialog::reject() {
    // Runs while the dialog is still open, so the callback must not delete it: QDialog::reject()
    // follows.
    if (m_onCancel) m_onCancel();
    QDialog::reject();
}

void SearchingDialog::finish() {
    // Emptied before closing, so a later reject() can't report a finished search as cancelled.
    m_onCancel = {};
    done(QDialog::Accepted);
}

} // namespace quillo
