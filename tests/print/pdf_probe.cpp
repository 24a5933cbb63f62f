/*
 * Runs pdftotext and pdfinfo on a finished PDF and turns what they print into page texts, words
 * with boxes and a title. The three readers each start a process through runTool and parse its
 * output, and nothing is kept between calls. A tool that cannot be run or that fails gives an
 * empty string, which ends up as an empty list or title, so callers ask missingPdfTools first to
 * tell a missing tool from an empty result.
 */
#include "pdf_probe.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace quillo::testing {

namespace {

QString runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // The limit is one minute, in milliseconds; waitForFinished is also false when the program
    // could not be started.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString missingPdfTools() {
    QStringList missing;
    for (const char* tool : {"pdftotext", "pdfinfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing.join(QStringLiteral(", "));
}

QStringList pdfPageTexts(const QString& pdf) {
    // The area read reaches far past the page, so that text the page's edge cuts is read too.
    const QStringList area{"-x", "0", "-y", "0", "-W", "1000000", "-H", "1000000"};
    QStringList pages =
        runTool("pdftotext", QStringList{"-enc", "UTF-8"} + area + QStringList{pdf, "-"})
            .split(u'\f');
    // pdftotext ends every page with a form feed, so the last piece is empty.
    if (!pages.isEmpty() && pages.last().isEmpty()) pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& pdf) {
    QList<PdfWord> words;
    QXmlStreamReader xml(runTool("pdftotext", {"-enc", "UTF-8", "-bbox", pdf, "-"}));
    // Raised at each page element, so the words of the first page get 1.
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") {
            ++page;
        } else if (xml.name() == u"word") {
            const QXmlStreamAttributes a = xml.attributes();
            PdfWord word;
            word.page = page;
            word.xMin = a.value(QLatin1String("xMin")).toDouble();
            word.yMin = a.value(QLatin1String("yMin")).toDouble();
            word.xMax = a.value(QLatin1String("xMax")).toDouble();
            word.yMax = a.value(QLatin1String("yMax")).toDouble();
            // Reading the text moves the reader to the word's end tag, so the attributes have to
            // be taken before it.
            word.text = xml.readElementText();
            words.append(word);
        }
    }
    return words;
}

QString pdfTitle(const QString& pdf) {
    const QStringList lines = runTool("pdfinfo", {"-enc", "UTF-8", pdf}).split(u'\n');
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Title:"))) return line.mid(6).trimmed();
    return {};
}

} // namespace quillo::testing
