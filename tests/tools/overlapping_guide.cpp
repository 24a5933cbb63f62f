#include "tools/overlapping_guide.h"

#include "guide-writer/guide_writer.h"

#include <string>

namespace quillo::testing {

std::vector<std::uint8_t> overlappingGuide(int items) {
    GuideWriter w;
    const int list = w.addShort({});
    std::string runs;
    for (int i = 0; i < 16383; ++i)
        runs += blanks(127);
    const int holder = w.addLong({runs});
    w.addMenu({"M", {{"list", Target::to(list)}}, {}, {}});
    w.entry(list).items.resize(static_cast<std::size_t>(items), {"x", Target::none()});
    // The menu and the items are all there, so the holder's offset is where build() puts it.
    const std::int32_t body = w.offsetOf(holder) + 26;
    for (int i = 0; i < items; ++i)
        w.entry(list).items[static_cast<std::size_t>(i)].target = Target::at(body + 2 * i);
    return w.build();
}

} // namespace quillo::testing
