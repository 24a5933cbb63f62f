// The entry point of the print code, by which the application makes its printing service.
#include "print/print_interface.h"
#include "print/printing.h"

#ifdef QUILLO_PRINT_ENTRY_VISIBLE
#define QUILLO_PRINT_ENTRY __attribute__((visibility("default")))
#else
#define QUILLO_PRINT_ENTRY
#endif

extern "C" QUILLO_PRINT_ENTRY quillo::print::Printing*
quilloMakePrinting(quillo::Settings& settings, const quillo::Texts& texts) {
    return new quillo::print::PrintService(settings, texts);
}
