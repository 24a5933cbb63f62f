/*
 * Builds the modal form for a Find All, filled from the previous request, and gives back the new
 * request when the user accepts. The controls themselves hold the state: request() reads them
 * afresh on each call, and the pattern check works on what it reads. A change of the text or of a
 * matching option runs that check, which shows the message and enables or disables OK; accept()
 * runs it again before the dialog may close. askFindAll() shows the dialog and reads the request
 * out after acceptance.
 */
#include "search/find_all_dialog.h"

#include "kit/ui_texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <variant>

namespace quillo {

namespace {

// Two choices, one of which is on, in a box labelled `title`.
QGroupBox* choiceBox(const QString& title, QRadioButton* first, QRadioButton* second,
                     QWidget* parent) {
    // Adding the buttons to the box's layout makes them children of the box. Radio buttons exclude
    // each other among those with the same parent, so two pairs in two boxes each keep a choice of
    // their own.
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

} // namespace

FindAllDialog::FindAllDialog(QWidget* parent, const FindAllRequest& previous, const Texts& texts)
    : QDialog(parent), m_texts(texts), m_pattern(new QLineEdit(this)), m_error(new QLabel(this)),
      m_thisGuide(new QRadioButton(kit::uiText(texts, Text::ThisGuide), this)),
      m_everyGuide(new QRadioButton(kit::uiText(texts, Text::EveryGuide), this)),
      m_listsOnly(new QRadioButton(kit::uiText(texts, Text::ListsOnly), this)),
      m_listsAndTexts(new QRadioButton(kit::uiText(texts, Text::ListsAndTexts), this)),
      m_matchCase(new QCheckBox(kit::uiText(texts, Text::MatchCase), this)),
      m_wholeWords(new QCheckBox(kit::uiText(texts, Text::WholeWords), this)),
      m_regex(new QCheckBox(kit::uiText(texts, Text::RegularExpression), this)),
      m_ok(new QPushButton(kit::uiText(texts, Text::Ok), this)) {
    setObjectName("findAllDialog");
    setWindowTitle(kit::uiText(texts, Text::FindAll));
    setAccessibleName(kit::uiText(texts, Text::FindAll));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_pattern->setObjectName("pattern");
    m_pattern->setText(previous.pattern);
    // Selected, so that typing replaces the previous pattern.
    m_pattern->selectAll();
    // Wide enough for 32 capital Ms in the field's own font, so the width follows the font's size.
    m_pattern->setMinimumWidth(m_pattern->fontMetrics().horizontalAdvance(QString(32, u'M')));
    m_error->setObjectName("patternError");
    m_error->setWordWrap(true);
    // The message has room of its own from the start, two lines of it, so that the controls
    // keep their places and sizes when it appears; a longer one makes the dialog grow.
    m_error->setMinimumHeight(2 * m_error->fontMetrics().lineSpacing());
    m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A copy is changed and then set back, since palette() gives read-only access; WindowText is
    // the role a label draws its text in.
    QPalette errorColours = m_error->palette();
    errorColours.setColor(QPalette::WindowText, QColor(Qt::darkRed));
    m_error->setPalette(errorColours);
    m_thisGuide->setObjectName("thisGuide");
    m_everyGuide->setObjectName("everyGuide");
    m_listsOnly->setObjectName("listsOnly");
    m_listsAndTexts->setObjectName("listsAndTexts");
    m_matchCase->setObjectName("matchCase");
    m_matchCase->setChecked(previous.options.matchCase);
    m_wholeWords->setObjectName("wholeWords");
    m_wholeWords->setChecked(previous.options.wholeWords);
    m_regex->setObjectName("regularExpression");
    m_regex->setChecked(previous.options.syntax == PatternSyntax::Regex);

    auto* label = new QLabel(kit::uiText(texts, Text::FindWhat), this);
    label->setBuddy(m_pattern);
    auto* field = new QFormLayout;
    field->addRow(label, m_pattern);
    // The empty row label puts the message directly under the pattern, in the same column.
    field->addRow(QString(), m_error);

    auto* choices = new QHBoxLayout;
    choices->addWidget(
        choiceBox(kit::uiText(texts, Text::LookIn), m_thisGuide, m_everyGuide, this));
    choices->addWidget(
        choiceBox(kit::uiText(texts, Text::LookAt), m_listsOnly, m_listsAndTexts, this));
    auto* options = new QVBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWords);
    options->addWidget(m_regex);

    m_ok->setObjectName("ok");
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(kit::uiText(texts, Text::Cancel), this);
    cancel->setObjectName("cancel");
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_ok, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &FindAllDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindAllDialog::reject);

    auto* layout = new QVBoxLayout(this);
    // The dialog cannot become smaller than its layout's minimum, and that minimum is kept up to
    // date as the contents change.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addLayout(field);
    layout->addLayout(choices);
    layout->addLayout(options);
    layout->addWidget(buttons);
    // Checked once each pair is in its own box, where the two exclude each other.
    (previous.allGuides ? m_everyGuide : m_thisGuide)->setChecked(true);
    (previous.listsOnly ? m_listsOnly : m_listsAndTexts)->setChecked(true);

    // The pattern is compiled on every change that may make it valid or not.
    connect(m_pattern, &QLineEdit::textChanged, this, [this] { checkPattern(); });
    // An option can change the verdict on the same text: a lone ( is plain text in a fixed search,
    // but an unclosed group as a regular expression.
    for (QCheckBox* box : {m_matchCase, m_wholeWords, m_regex})
        connect(box, &QCheckBox::toggled, this, [this] { checkPattern(); });
    // Called once by hand, because the text and options were set before the signals were
    // connected; a dialog opened with an empty pattern thus starts with OK disabled.
    checkPattern();
}

FindAllRequest FindAllDialog::request() const {
    FindAllRequest request;
    request.pattern = m_pattern->text();
    request.options.syntax = m_regex->isChecked() ? PatternSyntax::Regex : PatternSyntax::Fixed;
    request.options.matchCase = m_matchCase->isChecked();
    request.options.wholeWords = m_wholeWords->isChecked();
    request.allGuides = m_everyGuide->isChecked();
    request.listsOnly = m_listsOnly->isChecked();
    return request;
}

// Has three outcomes: no value when the pattern can be used, a value with words when compiling
// failed, and a value that is blank for an empty pattern. Callers must test whether there is a
// value, not whether it has words.
std::optional<QString> FindAllDialog::patternError() const {
    const FindAllRequest r = request();
    // An empty pattern is not wrong, only not yet there: nothing is said about it.
    if (r.pattern.isEmpty()) return QString();
    // Compiled only to learn whether it can be; a string in the result is the failure message, and
    // the matcher made on success is dropped.
    const auto compiled = Matcher::compile(r.pattern.toStdU16String(), r.options);
    if (const auto* message = std::get_if<std::string>(&compiled)) {
        const QString said = QString::fromStdString(*message);
        // The lead about an invalid pattern is kept for regular expressions; in a fixed search the
        // message stands alone.
        if (r.options.syntax != PatternSyntax::Regex) return said;
        return kit::uiText(m_texts, Text::InvalidPattern).arg(said);
    }
    return std::nullopt;
}

// Checks again by itself, so the rule does not rest on OK being disabled. An empty pattern is
// refused here too, as its blank error still counts as one.
void FindAllDialog::accept() {
    if (patternError()) return;
    QDialog::accept();
}

void FindAllDialog::checkPattern() {
    const auto error = patternError();
    m_error->setText(error.value_or(QString()));
    // Goes by the presence of an error: for an empty pattern the label is blank, yet OK stays
    // disabled.
    m_ok->setEnabled(!error);
}

std::optional<FindAllRequest> askFindAll(QWidget* parent, const FindAllRequest& previous,
                                         const Texts& texts) {
    FindAllDialog dialog(parent, previous, texts);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.request();
}

} // namespace quillo
