// The modeless progress dialog of a global search, with its Cancel button.
#pragma once

#include <QDialog>

#include <functional>

namespace quillo {

class SearchingDialog final : public QDialog {
    Q_OBJECT
public:
    /// Controls: label 902, Cancel 2. `onCancel` runs when Cancel is pressed; the dialog then
    /// closes at once.
    SearchingDialog(QWidget* parent, const QString& caption, const QString& label,
                    const QString& cancel, std::function<void()> onCancel);

    void reject() override;
    /// Closes the dialog at the end of the search, without it counting as Cancel.
    void finish();

private:
    std::function<void()> m_onCancel;
};

} // namespace quillo
