// Which DOS code page a guide's texts were written in, guessed from a sample of its bytes.
#pragma once

#include "guide/ng_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// A guessed code page and how sure the guess is, from 0 (a coin toss) to 1 (nothing else fits,
/// or every code page shows the guide alike).
struct CodePageGuess {
    int codePage = kDefaultCodePage;
    double confidence = 0.0;
    bool operator==(const CodePageGuess&) const = default;
};

/// At most this many bytes of a guide's texts are looked at, whatever its size.
inline constexpr std::size_t kCodePageSampleBytes = 48 * 1024;

/// The code page of supportedCodePages() that OEM text `sample` most likely is in. Code pages
/// that show every byte of the sample alike count as one: 437 when it is one of them, otherwise
/// the one whose languages' letter pairs fit best. A sample without bytes above 0x7F, or one
/// that all code pages show alike, gives 437.
CodePageGuess guessCodePageOfText(std::string_view sample);

/// The texts of an open guide that a guess looks at, as stored bytes, one text a line: the
/// title, credits and menus, then entries breadth-first from the menus, a few thousand bytes of
/// each, up to kCodePageSampleBytes in all. `guide` must have been opened with latin1(), so that
/// its texts hold the stored bytes.
std::string codePageSample(const NgFile& guide);

/// The guess for the guide at `path`, reading only the sample (the file is never read whole);
/// 437 with confidence 0 when it cannot be opened as a guide.
CodePageGuess guessCodePage(const std::string& path);

/// `known` when it names a code page Quillo reads, else the guess for the guide at `path`.
int knownOrGuessedCodePage(const std::string& path, std::optional<int> known);

/// The guess for a guide held in memory.
CodePageGuess guessCodePageOfBytes(std::vector<std::uint8_t> bytes);

/// The guess for an open guide read through latin1().
CodePageGuess guessCodePageOf(const NgFile& guide);

} // namespace quillo
