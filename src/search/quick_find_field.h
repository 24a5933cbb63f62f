// The quick find field: a line edit with the results of the library's quick find below it, and
// a small dialog that holds one.
#pragma once

#include "base/texts.h"
#include "match/quick_find.h"
#include "match/quick_find_query.h"

#include <QDialog>
#include <QMetaType>
#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;

namespace quillo {

/// A field that finds, as each key is typed, the menu prompts and list lines of the whole
/// library: the results below it, each with its matched characters in bold and its guide's
/// title. Up and Down move in the results from the edit, Enter (or a double click) chooses the
/// current one, Esc clears the field and dismisses it. Until an index is set it shows that the
/// library is being read.
class QuickFindField final : public QWidget {
    Q_OBJECT
public:
    /// How many results are shown at most.
    static constexpr std::size_t kMaxResults = 50;
    /// The item data role of a result line's matched character positions (a QList<int>).
    static constexpr int kPositionsRole = Qt::UserRole + 1;
    /// The item data role of a result line's guide title (a QString).
    static constexpr int kGuideRole = Qt::UserRole + 2;

    /// A field labelled in the language of `texts`, which must outlive it.
    explicit QuickFindField(const Texts& texts, QWidget* parent = nullptr);
    QuickFindField(const Texts&& texts, QWidget* parent = nullptr) = delete;
    ~QuickFindField() override;

    /// The index to search; null while the library is being read. The results are found again
    /// for the text in the field.
    void setIndex(std::shared_ptr<const QuickFindIndex> index);
    /// The results shown, in their order.
    const std::vector<QuickFindResult>& results() const { return m_results; }
    /// The line edit, to give it the focus.
    QLineEdit* edit() const { return m_edit; }
    /// Makes the results' list tall enough for `rows` results.
    void setShownRows(int rows);
    /// The current result's whole text and place, "" when there is none.
    QString currentDescription() const;

signals:
    /// Another result became the current one (or none): currentDescription() tells it.
    void currentDescribed(const QString& description);
    /// Enter or a double click on a result.
    void resultChosen(const quillo::QuickFindResult& result);
    /// Esc: the field is done with.
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitShownRows();
    void moveCurrent(int rows);
    void chooseCurrent();

    const Texts& m_texts;
    QLineEdit* m_edit;
    QListWidget* m_list;
    QuickFindQuery m_query; // typing on looks in what the last key found
    std::vector<QuickFindResult> m_results;
    int m_shownRows = 0; // 0: as the layout makes it
};

/// A small dialog holding one quick find field: a chosen result accepts it, Esc rejects it.
class QuickFindDialog final : public QDialog {
    Q_OBJECT
public:
    /// How many results it has room for.
    static constexpr int kShownRows = 14;

    /// The dialog, titled in the language of `texts`, which must outlive it.
    QuickFindDialog(QWidget* parent, const Texts& texts);
    QuickFindDialog(QWidget* parent, const Texts&& texts) = delete;

    /// Its field.
    QuickFindField* field() const { return m_field; }
    /// The result chosen last, when the dialog was accepted.
    const QuickFindResult& chosen() const { return m_chosen; }

private:
    QuickFindField* m_field;
    QuickFindResult m_chosen;
};

} // namespace quillo

Q_DECLARE_METATYPE(quillo::QuickFindResult)
