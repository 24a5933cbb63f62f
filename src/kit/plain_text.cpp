#include "kit/plain_text.h"

#include <QTextDocument>

namespace quillo::kit {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString literalToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    // Escaped, the text is still taken for rich text (it holds "&lt;"), and shown as written.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace quillo::kit
