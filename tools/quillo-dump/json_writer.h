// A minimal streaming JSON writer: keys come out in the order they are written.
#pragma once

#include "quillo-dump/output_buffer.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

/// Writes to its stream a block at a time, and what is left when it is destroyed.
class JsonWriter final {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    /// The key `name`, written as it is: the dump's own names need no escape.
    void key(std::string_view name);
    void value(std::string_view utf8);
    /// The string `text` (UTF-16), written as UTF-8.
    void value(std::u16string_view text);
    void value(std::int64_t n);

private:
    void open(char c);
    void close(char c);
    void separate();
    void indent();
    void string(std::string_view s);
    void string(std::u16string_view s);

    OutputBuffer m_out;
    std::vector<bool> m_first; // per open container: nothing written in it yet
    bool m_afterKey = false;
};

} // namespace quillo
