// Making the printing service: the print code is loaded on first use where it is built apart.
#pragma once

#include "print/print_interface.h"

#include <memory>

namespace quillo::print {

/// The printing service, printing in the print font of `settings` and speaking the language of
/// `texts` (both must outlive it). Where the print code is a module beside the program, it is
/// loaded now; when it cannot be, the service returned warns on every print that nothing can be
/// printed, and says why.
std::unique_ptr<Printing> makePrinting(Settings& settings, const Texts& texts);
std::unique_ptr<Printing> makePrinting(Settings& settings, const Texts&& texts) = delete;

} // namespace quillo::print
