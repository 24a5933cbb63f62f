// Every entry that a guide's menus lead to, directly or through links.
#pragma once

#include "guide/ng_entry.h"
#include "guide/ng_file.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quillo {

/// True when `offset` can hold a record of `ng`'s open file: at or after the first record, with
/// the whole record header inside the file.
bool isRecordOffset(const NgFile& ng, std::int32_t offset);

/// The offsets a walk starts from: every menu item in menu order, or the first record when the
/// guide has no menus.
std::vector<std::int32_t> walkRoots(const NgFile& ng);

/// The offsets an entry leads to: list items, see-also items, previous and next (-1 left out).
std::vector<std::int32_t> entryLinks(const NgEntry& entry);

/// Walks every entry reachable from walkRoots() of an open guide, each offset once, and calls
/// `visit` for each readable one. Reached offsets that cannot hold a record are not followed;
/// they are returned in ascending order. Every entry is read into the same object, over the one
/// before: a visitor that keeps an entry keeps a copy of it.
std::vector<std::int32_t> walkGuide(const NgFile& ng,
                                    const std::function<void(const NgEntry&)>& visit);

/// The offsets walkGuide() visits, in the order it visits them, and those it returns.
struct WalkedOffsets {
    std::vector<std::int32_t> entries;
    std::vector<std::int32_t> unreadable;
};

/// The offsets walkGuide() would visit and return, found from the entries' links alone
/// (NgFile::linksAt), without decoding any text.
WalkedOffsets walkGuideOffsets(const NgFile& ng);
/// The walk of walkGuide(), ended as soon as `visit` returns false: no entry is read after that.
/// Returns the reached offsets that could not hold a record, ascending, as far as it went.
std::vector<std::int32_t> walkGuideWhile(const NgFile& ng,
                                         const std::function<bool(const NgEntry&)>& visit);

/// The walk of walkGuide() over offsets, for readers of records other than NgEntry: `visit` is
/// called for each offset that can hold a record and puts the record's links, in the order
/// entryLinks() gives them, into its second argument (empty when called); the walk ends as soon
/// as it returns false. Returns what walkGuideWhile() returns.
std::vector<std::int32_t>
walkGuideOffsets(const NgFile& ng,
                 const std::function<bool(std::int32_t, std::vector<std::int32_t>&)>& visit);

} // namespace quillo
