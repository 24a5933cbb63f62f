// Printing an entry's text on the printer chosen for the run.
#pragma once

#include "settings/settings.h"
#include "settings/texts.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace quillo::print {

/// Holds the one printer of the run: the platform's default printer until the user chooses
/// another in the printer set-up dialog.
class PrintService final {
public:
    /// Prints in the print font of `settings`, which must outlive the service; `langBase` is the
    /// base of the language the dialog's caption and messages are shown in.
    explicit PrintService(Settings& settings, int langBase = kEnglishTexts);
    ~PrintService();
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    void setLangBase(int langBase) { m_langBase = langBase; }

    /// The printer set-up dialog, owned by `parent`. The printer and settings chosen there are
    /// used by every later print of the run; Cancel keeps the printer in force.
    void printerSetup(QWidget* parent);

    /// Prints `text` (lines ended by CR LF) in the print font of the settings file, read now,
    /// with the heading "Quillo 2.1c-" + `title` on page 1; the print job has the heading as
    /// its name. An empty text prints nothing. Without a printer (and no PDF file chosen) a
    /// warning owned by `parent` says so and nothing is printed.
    void printText(const QString& text, const QString& title, QWidget* parent);

    /// Sends later print jobs to the PDF file `fileName` instead of a printer.
    void printToPdf(const QString& fileName);

    /// The current printer, made on first use.
    QPrinter& printer();

private:
    void warn(QWidget* parent, const QString& text) const;

    Settings& m_settings;
    int m_langBase;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace quillo::print
