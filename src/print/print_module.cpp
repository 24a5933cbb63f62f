// The entry point of the print code, by which the application makes its printing service.
#include "print/print_interface.h"
#include "print/printing.h"

extern "C" quillo::print::Printing* quilloMakePrinting(quillo::Settings& settings,
                                                       const quillo::Texts& texts) {
    return new quillo::print::PrintService(settings, texts);
}
