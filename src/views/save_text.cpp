/*
 * Saves an entry's text: a file name is made from the title, the dialog asks for the path, and the
 * text is written there with uniform line breaks. Failures come back from the writer as a reason
 * text, which the dialog function shows.
 */
#include "views/save_text.h"

#include "kit/ui_services.h"
#include "kit/ui_texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

namespace quillo {

QString suggestedFileName(const QString& title) {
    QString name;
    // For example "a/b: c?" becomes "a_b_ c_.txt", while "..." loses all its dots and becomes
    // "entry.txt".
    for (const QChar c : title.trimmed()) {
        const bool bad = c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' ||
                         c == u'"' || c == u'<' || c == u'>' || c == u'|' ||
                         c.category() == QChar::Other_Control;
        name += bad ? QChar(u'_') : c;
    }
    // A name of dots alone, or one starting with a dot, would be hidden or name a folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty()) name = QStringLiteral("entry");
    return name + QStringLiteral(".txt");
}

QString writeTextFile(const QString& path, const QString& text) {
    QString unix;
    unix.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // Skipping the LF after a CR makes the pair one break: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            unix += u'\n';
        } else {
            unix += c;
        }
    }
    // QSaveFile writes to a temporary file that takes the place of the target in commit, so an
    // earlier return leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QByteArray bytes = unix.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before the writing is cancelled, so that it is the one of the failed
        // write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

bool saveEntryText(QWidget* parent, const Texts& texts, const QString& title, const QString& text) {
    const QString caption = kit::uiText(texts, Text::SaveAs);
    // Static, so all windows share the folder for as long as the program runs.
    static QString folder = QDir::homePath();
    QFileDialog dialog(parent, caption, QDir(folder).filePath(suggestedFileName(title)));
    dialog.setObjectName(QStringLiteral("saveAs"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kit::uiText(texts, Text::TextFiles) + QStringLiteral(" (*.txt)"),
                           kit::uiText(texts, Text::AllFiles) + QStringLiteral(" (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const QString path = dialog.selectedFiles().constFirst();
    // The folder is remembered even if the write then fails, but not when the dialog is cancelled.
    folder = QFileInfo(path).absolutePath();
    const QString reason = writeTextFile(path, text);
    if (reason.isEmpty()) return true;
    kit::warningBox(parent, caption,
                    QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason);
    return false;
}

} // namespace quillo
