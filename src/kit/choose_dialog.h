// A modal list chooser: a label, a list of lines, OK and Cancel.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>

namespace quillo::kit {

class ChooseDialog final : public QDialog {
    Q_OBJECT
public:
    /// Controls: list 900, label 902, OK 1, Cancel 2 (their object names).
    ChooseDialog(QWidget* parent, const QString& caption, const QString& label,
                 const QStringList& lines, const QString& okText, const QString& cancelText);
    /// Shows the dialog; the chosen line (0-based), or -1 when cancelled.
    int choose();

private:
    QListWidget* m_list;
};

} // namespace quillo::kit
