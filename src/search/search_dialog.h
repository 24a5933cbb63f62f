// The search dialog: a field for the text, Local, Global and Cancel.
#pragma once

#include "base/texts.h"

#include <QDialog>
#include <QLineEdit>

namespace quillo {

/// Results of the dialog, as the buttons end it.
inline constexpr int kSearchLocal = 510;
inline constexpr int kSearchGlobal = 520;
inline constexpr int kSearchCancel = 2;

class SearchDialog final : public QDialog {
    Q_OBJECT
public:
    /// Controls: field 905, Local 916 (default), Global 917, Cancel 2, labelled in the language
    /// of `texts`, which must outlive the dialog.
    SearchDialog(QWidget* parent, const QString& previous, const Texts& texts);
    SearchDialog(QWidget* parent, const QString& previous, const Texts&& texts) = delete;
    /// The text in the field.
    QString searchText() const { return m_field->text(); }

    /// Esc, the close box and Cancel all end the dialog as Cancel does.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    bool m_firstKey = true;
};

} // namespace quillo
