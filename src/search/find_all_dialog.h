// The Find All dialog: the text, where and in what to look, and how to match it.
#pragma once

#include "base/texts.h"
#include "search/find_all_request.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quillo {

class FindAllDialog final : public QDialog {
    Q_OBJECT
public:
    /// Filled from `previous`, labelled in the language of `texts`, which must outlive the
    /// dialog. Controls, by object name: "pattern", "patternError", "thisGuide", "everyGuide",
    /// "listsOnly", "listsAndTexts", "matchCase", "wholeWords", "regularExpression", "ok",
    /// "cancel".
    FindAllDialog(QWidget* parent, const FindAllRequest& previous, const Texts& texts);
    FindAllDialog(QWidget* parent, const FindAllRequest& previous, const Texts&& texts) = delete;

    /// The request as the controls show it.
    FindAllRequest request() const;
    /// Why the pattern cannot be used as it stands (for a regular expression, PCRE2's message
    /// after a lead in the dialog's language), or nothing when it can.
    std::optional<QString> patternError() const;

    /// Accepts only a pattern that can be used; one that cannot keeps the dialog open.
    void accept() override;

private:
    void checkPattern();

    const Texts& m_texts;
    QLineEdit* m_pattern;
    QLabel* m_error;
    QRadioButton* m_thisGuide;
    QRadioButton* m_everyGuide;
    QRadioButton* m_listsOnly;
    QRadioButton* m_listsAndTexts;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWords;
    QCheckBox* m_regex;
    QPushButton* m_ok;
};

/// Asks for a Find All in a modal dialog filled from `previous`; nothing when it is cancelled.
std::optional<FindAllRequest> askFindAll(QWidget* parent, const FindAllRequest& previous,
                                         const Texts& texts);

} // namespace quillo
