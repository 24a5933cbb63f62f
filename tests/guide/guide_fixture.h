// Helpers shared by the reader's tests: guides written to temporary files.
#pragma once

#include "guide-writer/guide_writer.h"
#include "guide/ng_file.h"
#include "guide/open_error.h"
#include "support/file_cases.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillo::testing {

/// The guide in `bytes`, opened with its menus.
NgFile openBytes(std::vector<std::uint8_t> bytes);

/// A guide without menus whose `size` bytes of records are random, rich in what ends or
/// interrupts a plain run: long and short runs of printable ASCII, carets with and without
/// escapes, blank runs, terminators, bytes above 0x7F and control bytes; every 97th byte starts
/// a list (odd seeds) or a text (even seeds). The same seed gives the same bytes.
std::vector<std::uint8_t> randomRecordsGuide(std::uint32_t seed, std::size_t size);

/// How many files (on Windows: handles) the process has open, to tell that a probe closed its file.
int openDescriptors();

/// A file to open and why opening it fails (nothing: it opens).
struct OpenCase {
    FileCase file;
    std::optional<OpenError> error;
};

/// Every FileCase with the reason a guide or a help file gives for it.
inline constexpr OpenCase kOpenCases[] = {
    {FileCase::Missing, OpenError::Missing},
    {FileCase::Folder, OpenError::NotRegularFile},
    {FileCase::NoPermission, OpenError::NoPermission},
#ifndef _WIN32
    {FileCase::LinkLoop, OpenError::LinkLoop},
#endif
    {FileCase::TooShort, OpenError::TooShort},
    {FileCase::BadMagic, OpenError::NotAGuide},
    {FileCase::Good, std::nullopt},
};

/// Readable test parameters.
inline void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << fileCaseName(c.file);
}

/// Names the tests of kOpenCases after their files.
inline std::string openCaseName(const ::testing::TestParamInfo<OpenCase>& info) {
    return fileCaseName(info.param.file);
}

} // namespace quillo::testing

namespace quillo {
/// Readable failure messages for menus.
void PrintTo(const NgMenu& menu, std::ostream* os);
/// Readable failure messages for reasons.
void PrintTo(OpenError error, std::ostream* os);
} // namespace quillo
