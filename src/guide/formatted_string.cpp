/*
 * Decodes a stored string in separate passes: its length, its text, then its style runs. The last
 * pass goes through a sink that counts characters where a decoder would write them, so run offsets
 * are offsets of the text.
 */
#include "guide/formatted_string.h"

#include <new>

namespace quillo {

namespace {

// Counts the characters of the walk, so that the style escapes know where they fall.
struct StyleSink {
    std::size_t count = 0;
    StyleTracker tracker;
    StyleRuns runs;

    std::size_t run(const std::uint8_t* from, std::size_t n) {
        const std::size_t k = decode_detail::plainRunLength(from, n);
        count += k;
        return k;
    }
    void put(std::uint8_t) { ++count; }
    void blanks(std::size_t k) { count += k; }
    void style(char code) { tracker.change(withToggle(tracker.current(), code), count, runs); }
    void colour(std::uint8_t attribute) {
        tracker.change(withColour(tracker.current(), attribute), count, runs);
    }
};

} // namespace

StyleRuns decodeStyles(Bytes stored, StringKind kind) {
    StyleSink sink;
    decode_detail::walkString(stored, kind, sink);
    // A style still on at the end of the string has no escape after it, so its run is ended here.
    sink.tracker.finish(sink.count, sink.runs);
    return std::move(sink.runs);
}

FormattedString decodeFormatted(Bytes stored, StringKind kind, const CodePageTable& table) {
    FormattedString out;
    try {
        out.text.resize(decodedLength(stored, kind));
    } catch (const std::bad_alloc&) {
        // Returns no runs either, since they would point into text that is not there.
        return {};
    }
    decodeInto(stored, kind, table, out.text.data());
    out.runs = decodeStyles(stored, kind);
    return out;
}

} // namespace quillo
