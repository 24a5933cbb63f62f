// A minimal streaming JSON writer: keys come out in the order they are written.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quillo {

class JsonWriter final {
public:
    explicit JsonWriter(std::ostream& out) : m_out(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(std::string_view k);
    void value(std::string_view utf8);
    void value(std::int64_t n);

private:
    void open(char c);
    void close(char c);
    void separate();
    void indent();
    void string(std::string_view s);

    std::ostream& m_out;
    std::vector<bool> m_first; // per open container: nothing written in it yet
    bool m_afterKey = false;
    std::string m_escaped; // string()'s output, kept for its room
};

} // namespace quillo
