// quillo-dump's escaping of UTF-16 text and its text dump's lines, which take plain stretches
// eight units at a time, against the same work on the UTF-8 form one byte at a time, on chosen
// and random strings.
#include "guide/oem.h"
#include "quillo-dump/html_text.h"
#include "quillo-dump/json_writer.h"
#include "quillo-dump/text_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quillo {
namespace {

// htmlEscaped() as its contract reads, a byte of the UTF-8 form at a time.
std::string htmlEscapedByBytes(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '\'')
            out += "&#39;";
        else if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        else if (c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F))
            out += static_cast<char>(c);
        else
            out += "\xEF\xBF\xBD";
    }
    return out;
}

// appendTextLines() as its contract reads: the UTF-8 form, each CR byte before an LF byte dropped.
std::string textLinesByBytes(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i)
        if (utf8[i] != '\r' || i + 1 == utf8.size() || utf8[i + 1] != '\n') out += utf8[i];
    return out;
}

std::string textLinesOf(std::u16string_view text) {
    std::ostringstream written;
    {
        OutputBuffer out(written);
        out += "kept";
        appendTextLines(out, text);
    }
    const std::string out = written.str();
    EXPECT_EQ(out.substr(0, 4), "kept"); // appended, not written over
    return out.substr(4);
}

std::string jsonOf(std::u16string_view text) {
    std::ostringstream out;
    {
        JsonWriter w(out);
        w.value(text);
    }
    return out.str();
}

std::string jsonOfUtf8(std::u16string_view text) {
    std::ostringstream out;
    {
        JsonWriter w(out);
        w.value(std::string_view(toUtf8(text)));
    }
    return out.str();
}

TEST(DumpEscaping, TakesTextAStretchAtATimeAsByteByByte) {
    // Every unit that is escaped or ends a stretch, among plain ones, at every place in a block.
    const std::u16string units =
        u"aZ09 ~\x7f&<>\"'\\\r\n\t\x01\x1f\x80\xe9\x2500\xd800\xdc00\xfffd";
    std::vector<std::u16string> cases = {u"",
                                         u"plain text, long enough for blocks",
                                         u"\r\n",
                                         u"a\r",
                                         u"\xd83d\xde00 pair",
                                         u"\xdc00\xd800 unpaired"};
    std::mt19937 random(12);
    for (int i = 0; i < 20000; ++i) {
        std::u16string s(random() % 40, u'x');
        for (auto& c : s)
            c = random() % 3 == 0 ? units[random() % units.size()]
                                  : static_cast<char16_t>(u'a' + random() % 26);
        cases.push_back(s);
    }
    for (const auto& s : cases) {
        SCOPED_TRACE(toUtf8(s));
        EXPECT_EQ(htmlEscaped(s), htmlEscapedByBytes(s));
        EXPECT_EQ(jsonOf(s), jsonOfUtf8(s));
        EXPECT_EQ(textLinesOf(s), textLinesByBytes(s));
    }
    EXPECT_EQ(htmlEscaped(u"<a href=\"x\">&'\x01\r\n"),
              "&lt;a href=&quot;x&quot;&gt;&amp;&#39;\xEF\xBF\xBD\n");
    EXPECT_EQ(jsonOf(u"\"\\\x01\xe9/"), "\"\\\"\\\\\\u0001\xC3\xA9/\"");
    EXPECT_EQ(textLinesOf(u"one\r\ntwo\r\r\n\xe9\r"), "one\ntwo\r\n\xC3\xA9\r");
}

} // namespace
} // namespace quillo
