// Feeds arbitrary bytes to the guess of a guide's code page, both as a guide and as text: the
// guess names a code page Quillo reads, its confidence lies between 0 and 1, and the sample it
// reads stays within its budget.

#include "guide/code_page_guess.h"
#include "guide/oem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

void check(const quillo::CodePageGuess& guess) {
    const auto pages = quillo::supportedCodePages();
    if (std::find(pages.begin(), pages.end(), guess.codePage) == pages.end()) __builtin_trap();
    if (!(guess.confidence >= 0.0 && guess.confidence <= 1.0)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(quillo::guessCodePageOfText(std::string_view(reinterpret_cast<const char*>(data), size)));
    quillo::NgFile guide =
        quillo::NgFile::fromBytes(std::vector<std::uint8_t>(data, data + size), &quillo::latin1());
    if (guide.open()) {
        if (quillo::codePageSample(guide).size() > quillo::kCodePageSampleBytes) __builtin_trap();
        check(quillo::guessCodePageOf(guide));
    }
    return 0;
}
