// A guide whose records overlap: a few kilobytes that expand to hundreds of megabytes of text.
#pragma once

#include <cstdint>
#include <vector>

namespace quillo::testing {

/// One list whose `items` lead into a text made of blank runs of 127, each item two bytes
/// further than the one before. Read from any of those offsets the bytes make a long record
/// whose one line is the rest of the runs: about two million blanks for every item.
std::vector<std::uint8_t> overlappingGuide(int items);

} // namespace quillo::testing
