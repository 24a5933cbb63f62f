// The viewer's quick find answers for the browser tests of quillo-site to compare the site's
// search with: quillo-quick-find-answers QUERIES-FILE PATH... reads one query a line (UTF-8)
// and prints, a line each, a JSON array of the results for it (at most 50, as the viewer shows):
// text, where, rank, positions, kind, offset and line.
#include "guide/oem.h"
#include "match/library_scan.h"
#include "match/quick_find.h"

#include <sys/stat.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace quillo;

// The lead byte gives the length of a sequence and its top bits, and each following byte adds six
// more. For E2 95 94 the lead leaves 2, the next byte makes it 0x95 and the last 0x2554, one
// UTF-16 unit. The bound in the inner loop keeps a sequence cut short at the end of the string
// from being read past it.
std::u16string fromUtf8(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 0xF0) {
            c = b & 0x07;
            n = 4;
        } else if (b >= 0xE0) {
            c = b & 0x0F;
            n = 3;
        } else if (b >= 0xC0) {
            c = b & 0x1F;
            n = 2;
        }
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        // UTF-16 needs two units from 0x10000 on. U+1F600 less 0x10000 is 0xF600, whose upper bits
        // give D83D and whose low ten bits give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

// Escapes byte by byte after the change to UTF-8. That works because the bytes of a multi-byte
// character are all 0x80 or more, so none can be taken for a quote, a backslash or a control
// character; they go out unchanged.
std::string json(const std::u16string& text) {
    std::string out = "\"";
    for (const char c : toUtf8(text)) {
        // Where char is signed, bytes from 0x80 would be negative and pass the test for control
        // characters below.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + '"';
}

const char* rankName(QuickFindRank rank) {
    switch (rank) {
    case QuickFindRank::Prefix:
        return "prefix";
    case QuickFindRank::WordStart:
        return "word-start";
    case QuickFindRank::Substring:
        return "substring";
    case QuickFindRank::Fuzzy:
        return "fuzzy";
    }
    return "";
}

const char* kindName(QuickFindTarget::Kind kind) {
    switch (kind) {
    case QuickFindTarget::Kind::Menu:
        return "m";
    case QuickFindTarget::Kind::MenuItem:
        return "i";
    case QuickFindTarget::Kind::ListLine:
        return "l";
    }
    return "";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: quillo-quick-find-answers QUERIES-FILE PATH...\n";
        return 2;
    }
    std::vector<LibraryGuide> guides;
    for (int i = 2; i < argc; ++i) {
        // A folder is replaced by the guides found in it. Another path, or one that stat fails on,
        // goes in as a guide by its own name, unchecked here.
        struct stat info {};
        if (::stat(argv[i], &info) == 0 && S_ISDIR(info.st_mode)) {
            for (auto& g : scanLibrary({argv[i]}))
                guides.push_back(std::move(g));
        } else {
            guides.push_back({argv[i], {}});
        }
    }
    const QuickFindIndex index(guides);
    std::ifstream queries(argv[1]);
    // An empty line is a query too and prints its own array, so line N of the output answers line
    // N of the queries file.
    for (std::string query; std::getline(queries, query);) {
        std::cout << '[';
        const auto results = index.query(fromUtf8(query), 50);
        for (std::size_t r = 0; r < results.size(); ++r) {
            const auto& result = results[r];
            std::cout << (r > 0 ? "," : "") << "{\"text\":" << json(result.text)
                      << ",\"where\":" << json(result.where) << ",\"guide\":" << result.guideIndex
                      << ",\"rank\":\"" << rankName(result.rank) << "\",\"positions\":[";
            for (std::size_t p = 0; p < result.positions.size(); ++p)
                std::cout << (p > 0 ? "," : "") << result.positions[p];
            std::cout << "],\"kind\":\"" << kindName(result.target.kind)
                      << "\",\"offset\":" << result.target.offset
                      << ",\"line\":" << result.target.line << '}';
        }
        std::cout << "]\n";
    }
    return 0;
}
