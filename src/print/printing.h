// Printing an entry's text on the printer chosen for the run.
#pragma once

#include "base/texts.h"
#include "print/print_interface.h"
#include "settings/settings.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace quillo::print {

/// Holds the one printer of the run: the platform's default printer until the user chooses
/// another in the printer set-up dialog.
class PrintService final : public Printing {
public:
    /// Prints in the print font of `settings`; the dialog's caption and the messages are shown
    /// in the language of `texts`. Both must outlive the service.
    explicit PrintService(Settings& settings, const Texts& texts = kTextsInEnglish);
    PrintService(Settings& settings, const Texts&& texts) = delete;
    ~PrintService() override;
    PrintService(const PrintService&) = delete;
    PrintService& operator=(const PrintService&) = delete;

    /// The printer set-up dialog, owned by `parent`. The printer and settings chosen there are
    /// used by every later print of the run; Cancel keeps the printer in force.
    void printerSetup(QWidget* parent) override;

    /// Prints `text` (lines ended by CR LF) in the print font of the settings file, read now,
    /// with the heading printHeading(`title`) on page 1; the print job has the heading as
    /// its name. An empty text prints nothing. Without a printer (and no PDF file chosen) a
    /// warning owned by `parent` says so and nothing is printed.
    void printText(const QString& text, const QString& title, QWidget* parent) override;

    /// Sends later print jobs to the PDF file `fileName` instead of a printer.
    void printToPdf(const QString& fileName) override;

    /// The current printer, made on first use.
    QPrinter& printer();

private:
    void warn(QWidget* parent, Text message) const;

    Settings& m_settings;
    const Texts* m_texts;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace quillo::print
