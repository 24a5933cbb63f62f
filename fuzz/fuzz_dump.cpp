// Feeds arbitrary bytes as a guide to quillo-dump's three exports: JSON, plain text and HTML.
// Each writes into a stream that keeps the start of what it is given and counts the rest; an
// output kept whole must be one JSON value, or a sound HTML page with a section for every entry
// the walk reaches and no link to a section it lacks.

#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "quillo-dump/guide_dump.h"
#include "support/html_check.h"
#include "support/json_check.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Keeps the first kKept bytes written to it and counts the rest, so that a guide whose entries
// overlap (every one of them millions of blanks) costs no more memory than a small one.
class KeepingBuffer final : public std::streambuf {
public:
    static constexpr std::size_t kKept = 1 << 20;

    bool whole() const { return m_written <= kKept; }
    const std::string& kept() const { return m_kept; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        xsputn(&ch, 1);
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto size = static_cast<std::size_t>(n);
        if (m_kept.size() < kKept) m_kept.append(s, std::min(size, kKept - m_kept.size()));
        m_written += size;
        return n;
    }

private:
    std::string m_kept;
    std::size_t m_written = 0;
};

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + 1))
        ++n;
    return n;
}

void checkPage(const std::string& page, std::size_t reached) {
    const quillo::testing::HtmlReport report = quillo::testing::checkHtml(page);
    if (!report.ok()) __builtin_trap();
    const std::set<std::string> ids(report.ids.begin(), report.ids.end());
    if (ids.size() != report.ids.size() || ids.size() != reached) __builtin_trap();
    if (occurrences(page, "<section id=") != reached) __builtin_trap();
    for (const std::string& href : report.hrefs)
        if (href.empty() || href[0] != '#' || !ids.count(href.substr(1))) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The byte count picks the conversion, so both tables get their share of inputs.
    const quillo::CodePageTable* table = (size & 1) == 0 ? &quillo::cp437() : &quillo::latin1();
    auto ng = quillo::NgFile::fromBytes(std::vector<std::uint8_t>(data, data + size), table);
    if (ng.error() || !ng.open()) return 0;

    // A few kilobytes can make a guide whose dump is gigabytes long: each export walks it whole,
    // so one input would take minutes. Those are left to the tests of quillo-dump's memory.
    std::size_t reached = 0;
    std::size_t characters = 0;
    quillo::walkGuide(ng, [&](const quillo::NgEntry& e) {
        ++reached;
        characters += e.text().size();
        for (const auto& item : e.items())
            characters += item.size();
    });
    if (characters > (std::size_t{1} << 22)) return 0;

    KeepingBuffer json;
    std::ostream jsonOut(&json);
    quillo::dumpGuide(ng, jsonOut);
    if (!jsonOut || (json.whole() && !quillo::testing::isJson(json.kept()))) __builtin_trap();

    KeepingBuffer text;
    std::ostream textOut(&text);
    quillo::dumpGuideText(ng, textOut);
    if (!textOut || (text.whole() && occurrences(text.kept(), " ====\n") < reached))
        __builtin_trap();

    KeepingBuffer html;
    std::ostream htmlOut(&html);
    quillo::dumpGuideHtml(ng, htmlOut);
    if (!htmlOut) __builtin_trap();
    if (html.whole()) checkPage(html.kept(), reached);
    return 0;
}
