// What the application asks of printing, without the print support library's headers: the
// print code can then be loaded the first time printing is wanted.
#pragma once

#include "base/texts.h"
#include "settings/settings.h"

#include <QString>

class QWidget;

namespace quillo::print {

/// Printing an entry's text and choosing the printer for the run.
class Printing {
public:
    virtual ~Printing() = default;

    /// The printer set-up dialog, owned by `parent`. The printer chosen there is used by every
    /// later print of the run; Cancel keeps the printer in force.
    virtual void printerSetup(QWidget* parent) = 0;

    /// Prints `text` (lines ended by CR LF) with `title` as its heading; a warning owned by
    /// `parent` says why when nothing could be printed.
    virtual void printText(const QString& text, const QString& title, QWidget* parent) = 0;

    /// Sends later print jobs to the PDF file `fileName` instead of a printer.
    virtual void printToPdf(const QString& fileName) = 0;
};

} // namespace quillo::print

/// The print code's entry point, found by this name when it is loaded at run time: a new
/// printing service, owned by the caller, printing in the print font of `settings` and speaking
/// the language of `texts`; both must outlive it.
extern "C" quillo::print::Printing* quilloMakePrinting(quillo::Settings& settings,
                                                       const quillo::Texts& texts);
