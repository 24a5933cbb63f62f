// The dumps write a held guide's strings straight from its stored bytes (DumpEntry through
// StoredStrings). Checked against the same entries decoded by NgEntry and escaped as the dumps
// escape decoded text, on both plain run paths, for whole, damaged and real guides, in code
// pages that show control bytes as pictures and one (latin1) that keeps them, CR and LF too.
#include "guide-writer/guide_writer.h"
#include "guide/guide_handle.h"
#include "guide/guide_walk.h"
#include "guide/ng_file.h"
#include "guide/oem.h"
#include "guide/plain_run.h"
#include "quillo-dump/dump_entry.h"
#include "quillo-dump/guide_dump.h"
#include "quillo-dump/html_text.h"
#include "quillo-dump/json_writer.h"
#include "quillo-dump/text_lines.h"
#include "support/plain_run_path_guard.h"
#include "support/real_guides.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quillo {
namespace {

template <class Write> std::string written(Write write) {
    std::ostringstream s;
    {
        OutputBuffer out(s);
        write(out);
    }
    return s.str();
}

// A decoded string as the dumps wrote decoded strings: a text's lines (`lines`) or one item.
std::string escaped(Escaping escaping, std::u16string_view text, bool lines) {
    return written([&](OutputBuffer& out) {
        if (escaping == Escaping::Json)
            out.keepTo(writeJsonEscaped(text, out.room(6 * text.size() + 16)));
        else if (escaping == Escaping::Html)
            appendHtmlEscaped(out, text);
        else if (lines)
            appendTextLines(out, text);
        else
            out += toUtf8(text);
    });
}

// Every string and number DumpEntry gives for the entries of `ng`, against NgEntry's.
void expectEntriesAsDecoded(const NgFile& ng, Escaping escaping) {
    ASSERT_FALSE(ng.storedBytes().empty()) << "the guide is not held: nothing is written stored";
    DumpEntry d(ng, escaping);
    DumpEntry styled(ng, escaping);
    StyleClasses classes;
    walkGuide(ng, [&](const NgEntry& e) {
        SCOPED_TRACE(e.offset());
        d.read(e.offset());
        styled.read(e.offset());
        ASSERT_EQ(d.isShort(), e.isShort());
        EXPECT_EQ(d.parent(), e.parent());
        EXPECT_EQ(d.previous(), e.previous());
        EXPECT_EQ(d.next(), e.next());
        ASSERT_EQ(d.itemCount(), e.items().size());
        ASSERT_EQ(d.seeAlsoCount(), e.seeAlso().size());
        for (std::size_t i = 0; i < d.itemCount(); ++i) {
            EXPECT_EQ(d.itemOffset(i), e.itemOffsets()[i]);
            EXPECT_EQ(written([&](OutputBuffer& out) { d.writeItem(out); }),
                      escaped(escaping, e.items()[i], false));
            if (escaping == Escaping::Html) {
                EXPECT_EQ(written([&](OutputBuffer& out) { styled.writeStyledItem(out, classes); }),
                          written([&](OutputBuffer& out) {
                              appendStyledHtml(out, e.items()[i], e.itemStyles(i), classes);
                          }));
            }
        }
        if (e.isShort()) return;
        EXPECT_EQ(written([&](OutputBuffer& out) { d.writeText(out); }),
                  escaped(escaping, e.text(), true));
        if (escaping == Escaping::Html) {
            EXPECT_EQ(written([&](OutputBuffer& out) { styled.writeStyledText(out, classes); }),
                      written([&](OutputBuffer& out) {
                          appendStyledHtml(out, e.text(), e.textStyles(), classes);
                      }));
        }
        for (std::size_t i = 0; i < d.seeAlsoCount(); ++i) {
            EXPECT_EQ(d.seeAlsoOffset(i), e.seeAlsoOffsets()[i]);
            EXPECT_EQ(written([&](OutputBuffer& out) { d.writeSeeAlso(out); }),
                      escaped(escaping, e.seeAlso()[i], false));
        }
    });
}

struct GuideCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Synthetic guides, and copies damaged where their strings are: bytes that end plain runs,
// escapes whole and cut short, styles set and set back with no character between, CR LF, and
// bytes beyond ASCII and control bytes, dropped into the records.
std::vector<GuideCase> guideCases() {
    std::vector<GuideCase> cases;
    for (std::uint32_t seed = 1; seed <= 2; ++seed)
        cases.push_back({"whole " + std::to_string(seed), testing::makeLargeGuide(60000, seed)});
    const std::string planted[] = {std::string(1, '\0'),
                                   "^",
                                   "\xFF",
                                   "\xFF\x07",
                                   "\xFF\x28",
                                   "^B",
                                   "^B^B",
                                   "^Bx^N^Bx",
                                   "^U",
                                   "^R",
                                   "^N",
                                   "^n",
                                   "^A1e",
                                   "^a1E",
                                   "^A1e^A1e",
                                   "^A1",
                                   "^C41",
                                   "^c0D^c0a",
                                   "^^",
                                   "^Z",
                                   "\r\n",
                                   "\r",
                                   "\n",
                                   "\r\r\n",
                                   "\"",
                                   "<&>'",
                                   "\x7F",
                                   "\x80",
                                   "\xB3\xC4",
                                   "\x01",
                                   "\x1F",
                                   "  "};
    std::mt19937 random(5);
    for (int i = 0; i < 6; ++i) {
        auto bytes = testing::makeLargeGuide(40000, static_cast<std::uint32_t>(10 + i));
        for (int k = 0; k < 3000; ++k) {
            const std::string& plant = planted[random() % std::size(planted)];
            std::size_t at = kFirstRecord + random() % (bytes.size() - kFirstRecord);
            for (const char c : plant)
                if (at < bytes.size()) bytes[at++] = static_cast<std::uint8_t>(c ^ 0x1A);
        }
        if (i % 2 == 1) bytes.resize(bytes.size() - random() % 5000); // the last records cut
        cases.push_back({"damaged " + std::to_string(i), bytes});
    }
    for (const auto& path : testing::realGuides()) {
        std::ifstream in(path, std::ios::binary);
        cases.push_back({path.filename().string(),
                         {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return cases;
}

TEST(StoredStrings, WriteWhatDecodingAndEscapingWrite) {
    testing::PlainRunPathGuard keep;
    const CodePageTable* const tables[] = {&cp437(), &latin1(), codePageTable(866)};
    const Escaping escapings[] = {Escaping::Json, Escaping::Html, Escaping::Text};
    for (const GuideCase& c : guideCases()) {
        SCOPED_TRACE(c.name);
        for (const CodePageTable* table : tables) {
            NgFile ng = NgFile::fromBytes(c.bytes, table);
            ASSERT_FALSE(ng.error());
            ASSERT_TRUE(ng.open());
            for (const PlainRunPath path : {PlainRunPath::Portable, PlainRunPath::Sse2}) {
                if (!setPlainRunPath(path)) continue;
                SCOPED_TRACE(path == PlainRunPath::Sse2 ? "SSE2" : "portable");
                for (const Escaping escaping : escapings)
                    expectEntriesAsDecoded(ng, escaping);
            }
        }
    }
}

TEST(StoredStrings, BothPathsDumpAlike) {
    testing::PlainRunPathGuard keep;
    if (!setPlainRunPath(PlainRunPath::Sse2)) GTEST_SKIP() << "no SSE2 on this machine";
    using Dump = void (*)(const NgFile&, std::ostream&);
    const Dump dumps[] = {dumpGuide, dumpGuideText, dumpGuideHtml};
    for (const GuideCase& c : guideCases()) {
        SCOPED_TRACE(c.name);
        NgFile ng = NgFile::fromBytes(c.bytes, &latin1());
        ASSERT_TRUE(ng.open());
        for (const Dump dump : dumps) {
            std::ostringstream portable, wide;
            setPlainRunPath(PlainRunPath::Portable);
            dump(ng, portable);
            setPlainRunPath(PlainRunPath::Sse2);
            dump(ng, wide);
            EXPECT_FALSE(wide.str().empty());
            EXPECT_TRUE(portable.str() == wide.str());
        }
    }
}

#ifndef _WIN32
// A guide that is not held (one that can be neither read whole nor mapped) is dumped from entries
// decoded one at a time, not from its stored bytes: the same guides, written out and made larger
// than the whole-file limit with a hole of zeros after their records (a sparse file, so no disk
// is taken), opened so that they are not held, dump exactly as when they are held.
TEST(StoredStrings, AGuideNotHeldDumpsAsWhenHeld) {
    using Dump = void (*)(const NgFile&, std::ostream&);
    const Dump dumps[] = {dumpGuide, dumpGuideText, dumpGuideHtml};
    testing::TempDir dir;
    std::vector<GuideCase> cases;
    for (GuideCase& c : guideCases())
        if (c.name.rfind("damaged", 0) != 0) cases.push_back(std::move(c));
    ASSERT_GE(cases.size(), 2u);
    // Each walk of the large file marks what it reached in a bitmap of its size: the guides take
    // the two code pages in turn, the first two both.
    const CodePageTable* const tables[] = {&cp437(), &latin1()};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const GuideCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string path = dir.write("large.ng", c.bytes);
        std::filesystem::resize_file(path, GuideHandle::kWholeFileLimit + 1);
        for (std::size_t t = 0; t < std::size(tables); ++t) {
            if (i >= 2 && t != i % 2) continue;
            const CodePageTable* const table = tables[t];
            NgFile held = NgFile::fromBytes(c.bytes, table);
            NgFile large = NgFile::openedByRecords(path, table);
            ASSERT_FALSE(large.error());
            ASSERT_TRUE(held.open());
            ASSERT_TRUE(large.storedBytes().empty()) << "the large guide is held after all";
            ASSERT_FALSE(held.storedBytes().empty());
            for (const Dump dump : dumps) {
                std::ostringstream fromStored, decoded;
                dump(held, fromStored);
                dump(large, decoded);
                EXPECT_FALSE(decoded.str().empty());
                EXPECT_TRUE(fromStored.str() == decoded.str());
            }
        }
    }
}
#endif

} // namespace
} // namespace quillo
