// Writes the seed corpora for the fuzz targets: small synthetic guides, whole and damaged, into
// DIR/guide and help files into DIR/help.
//
//   make_seeds DIR

#include "guide-writer/guide_writer.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace quillo::testing;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gathers the outcome of one folder's seeds. A failed write is reported and the run goes on with
// the next seed; `main` looks at `ok` once at the end.
struct Seeds {
    fs::path dir;
    int written = 0;
    // Starts true and is only ever cleared, so one failure stays known however many later writes
    // succeed.
    bool ok = true;

    void add(const std::string& name, const Bytes& bytes) {
        if (!writeFile((dir / name).string(), bytes)) {
            std::fprintf(stderr, "make_seeds: cannot write %s\n", (dir / name).c_str());
            ok = false;
        }
        ++written;
    }
};

// A guide with one menu leading to a list, the list leading to three chained texts with
// see-also items. `change` adjusts the writer before the build, to make variants.
Bytes smallGuide(
    const std::function<void(GuideWriter&, int list, const std::vector<int>& texts)>& change = {}) {
    GuideWriter w;
    w.title = "Seed guide";
    w.credits = {"First credit line", "\tIndented credit", "", "Fourth"};
    const int a = w.addLong({"First text, first line", "^BBold^N and ^Uunderlined^N",
                             "Colour ^A1Fblue^A07 back", "A ^C5E character",
                             "Blanks" + blanks(12) + "after", ""});
    // `a + 2` names the third text before it is added. This rests on entries being numbered one by
    // one in the order they are added, so an entry added between these three would turn the link
    // elsewhere.
    const int b =
        w.addLong({"Second text", "^^ a caret", "^Rreverse^N" + blanks(3) + "end"},
                  {{"See the first", Target::to(a)}, {"See the third", Target::to(a + 2)}});
    const int c = w.addLong({"Third text"}, {{"Back to the second", Target::to(b)}});
    w.chain({a, b, c});
    const int list = w.addShort({{"First" + blanks(4) + "item", Target::to(a)},
                                 {"Second item", Target::to(b)},
                                 {"Third ^Bitem^N", Target::to(c)},
                                 {"Leads nowhere", Target::none()}});
    w.addMenu({"Menu" + std::string("\xFF") + "one",
               {{"Contents", Target::to(list)}, {"Text", Target::to(b)}},
               {},
               {}});
    // Runs once every entry and menu is in place and linked, so a variant can override any of it,
    // and before the build, so that the bytes show the change.
    if (change) change(w, list, {a, b, c});
    return w.build();
}

// Drops the last `cut` bytes: 500 bytes with a cut of 30 keep the first 470. A cut as long as the
// input or longer gives an empty result; without the comparison the unsigned subtraction would
// wrap to a huge size.
Bytes truncated(Bytes bytes, std::size_t cut) {
    bytes.resize(bytes.size() > cut ? bytes.size() - cut : 0);
    return bytes;
}

void guides(Seeds& s) {
    s.add("small.ng", smallGuide());
    s.add("eh-magic.ng",
          smallGuide([](GuideWriter& w, int, const std::vector<int>&) { w.magic = "EH"; }));
    s.add("bad-magic.ng",
          smallGuide([](GuideWriter& w, int, const std::vector<int>&) { w.magic = "NX"; }));

    {
        GuideWriter w;
        w.title = "Header only";
        s.add("header-only.ng", w.build());
    }
    {
        GuideWriter w;
        w.title = "No menus";
        const int a = w.addLong({"The only text", "Reached without a menu"});
        const int b = w.addShort({{"Back", Target::to(a)}, {"Self", Target::at(378)}});
        // The text leads on to the list and the list's "Back" leads to the text again: a loop of
        // links, with no menu to start from.
        w.entry(a).next = Target::to(b);
        s.add("no-menus.ng", w.build());
    }
    {
        GuideWriter w;
        w.title = "Escapes";
        // Entry 0 is the text added just below. Menus take no number of their own, and a target
        // may be named before its entry exists.
        w.addMenu({"Escapes", {{"All", Target::to(0)}}, {}, {}});
        // Escapes cut off by the end of their line ("^A", "^A1", "^"), with digits that are not
        // hexadecimal ("^AZZ", "^Cxx"), in small letters, and with a letter that is no known code;
        // then blank runs of both extreme byte values, 0 and 255.
        w.addLong({"^A", "^A1", "^AZZ", "^A1f^a2F", "^c41^C7e", "^Cxx", "^b^u^r^n^B^U^R^N", "^",
                   "^^^", "^Q unknown", blanks(0) + "after a zero run", blanks(255),
                   std::string("\xFF"), "tail ^"});
        s.add("escapes.ng", w.build());
    }
    {
        GuideWriter w;
        w.title = "Several menus";
        std::vector<int> texts;
        for (int i = 0; i < 6; ++i)
            texts.push_back(w.addLong({"Text " + std::to_string(i)}));
        w.chain(texts);
        // Menu m takes texts 2m and 2m + 1, so the last one (m = 2) takes 4 and 5 of the six. More
        // menus need more texts above, or the index runs past the end.
        for (int m = 0; m < 3; ++m)
            w.addMenu({"Menu " + std::to_string(m),
                       {{"A", Target::to(texts[static_cast<std::size_t>(2 * m)])},
                        {"B", Target::to(texts[static_cast<std::size_t>(2 * m + 1)])}},
                       {},
                       {}});
        s.add("menus.ng", w.build());
    }

    // Damaged entry records.
    const auto damagedText = [&](const std::string& name,
                                 const std::function<void(EntrySpec&)>& hurt) {
        // Hurts the middle text: it has a neighbour on each side and see-also items of its own,
        // and both the menu and the list lead to it, so a reader does meet the damage.
        s.add(name, smallGuide([&](GuideWriter& w, int, const std::vector<int>& t) {
                  hurt(w.entry(t[1]));
              }));
    };
    damagedText("long-negative-length.ng", [](EntrySpec& e) { e.bodyLength = -5; });
    // 0x7FFF is 32767, the largest signed 16-bit number, far more than this small guide holds.
    damagedText("long-huge-length.ng", [](EntrySpec& e) { e.bodyLength = 0x7FFF; });
    damagedText("long-zero-length.ng", [](EntrySpec& e) { e.bodyLength = 0; });
    damagedText("long-many-lines.ng", [](EntrySpec& e) { e.lineCount = 0x7FFF; });
    damagedText("long-negative-lines.ng", [](EntrySpec& e) { e.lineCount = -1; });
    damagedText("seealso-past-end.ng", [](EntrySpec& e) { e.seeAlsoPos = 0x7000; });
    damagedText("seealso-negative.ng", [](EntrySpec& e) { e.seeAlsoPos = -3; });
    damagedText("seealso-many.ng", [](EntrySpec& e) { e.seeAlsoCount = 0x7FFF; });
    damagedText("seealso-minus.ng", [](EntrySpec& e) { e.seeAlsoCount = -2; });
    damagedText("odd-kind.ng", [](EntrySpec& e) { e.kindWord = 5; });
    // Offsets just outside the records, which start at 378: the file's first byte, the last byte
    // before the records, and the largest signed 32-bit number, far past the end.
    damagedText("links-raw.ng", [](EntrySpec& e) {
        e.prev = Target::at(0);
        e.next = Target::at(377);
        e.from = Target::at(0x7FFFFFFF);
    });
    damagedText("links-negative.ng", [](EntrySpec& e) {
        e.prev = Target::at(-2);
        e.next = Target::at(-0x7FFFFFFF);
    });
    const auto damagedList = [&](const std::string& name,
                                 const std::function<void(EntrySpec&)>& hurt) {
        s.add(name, smallGuide([&](GuideWriter& w, int list, const std::vector<int>&) {
                  hurt(w.entry(list));
              }));
    };
    damagedList("short-many-items.ng", [](EntrySpec& e) { e.lineCount = 0x7FFF; });
    damagedList("short-negative-items.ng", [](EntrySpec& e) { e.lineCount = -7; });
    damagedList("short-short-body.ng", [](EntrySpec& e) { e.bodyLength = 7; });
    damagedList("short-as-long.ng", [](EntrySpec& e) { e.kindWord = 1; });
    damagedList("short-raw-targets.ng", [](EntrySpec& e) {
        // Added after the four sound items, which still lead to their entries. Offset 100 lies
        // before the first record at 378, and 0x01000000 (16 MiB) lies past the end of the file.
        e.items.push_back({"Inside the header", Target::at(100)});
        e.items.push_back({"Far away", Target::at(0x01000000)});
    });

    // Damaged menus and header.
    const auto damagedMenu = [&](const std::string& name,
                                 const std::function<void(GuideWriter&)>& hurt) {
        s.add(name, smallGuide([&](GuideWriter& w, int, const std::vector<int>&) { hurt(w); }));
    };
    // The guide still holds its single menu; only the stated number changes, here to three more
    // than there are.
    damagedMenu("more-menus-stated.ng", [](GuideWriter& w) { w.menuCount = 4; });
    damagedMenu("all-menus-stated.ng", [](GuideWriter& w) { w.menuCount = 255; });
    damagedMenu("no-menus-stated.ng", [](GuideWriter& w) { w.menuCount = 0; });
    {
        GuideWriter w;
        w.title = std::string(40, 'T');
        w.credits = {std::string(66, 'c'), std::string(66, '\xFF'), "\t\t", std::string(70, 'x'),
                     "five"};
        const int a = w.addLong({"Text"});
        // The last two fields override the stated number of strings and the stated body length;
        // `{}` leaves the writer's own value. Each menu has one of the two set wrong.
        w.addMenu({"Zero strings", {{"A", Target::to(a)}}, std::int16_t{0}, {}});
        w.addMenu({"Many strings", {{"B", Target::to(a)}}, std::int16_t{0x7FFF}, {}});
        w.addMenu({"Short body", {{"C", Target::to(a)}}, {}, std::int16_t{3}});
        w.addMenu({"Negative body", {{"D", Target::to(a)}}, {}, std::int16_t{-40}});
        s.add("menus-damaged.ng", w.build());
    }

    // Cut short at various points.
    const Bytes whole = smallGuide();
    for (const std::size_t cut : {1u, 10u, 30u, 100u})
        s.add("cut-" + std::to_string(cut) + ".ng", truncated(whole, cut));
    // Unlike the cuts above, these two count from the front: 378 bytes of header and the first 20
    // after it, then 40 bytes only. Nothing checks the length here, so `smallGuide` must build at
    // least 398 bytes.
    s.add("cut-to-records.ng", Bytes(whole.begin(), whole.begin() + 378 + 20));
    s.add("cut-in-header.ng", Bytes(whole.begin(), whole.begin() + 40));
}

void helps(Seeds& s) {
    s.add("plain.hlp", makeHelpFile({}));
    // The help scan reads windows of 4096 bytes and looks for four bytes. At 4094 two of them fall
    // on each side of the seam; at 4093, below, three come before it and one after.
    s.add("straddle-1.hlp", makeHelpFile({.size = 8192, .at = 4094}));
    s.add("straddle-3.hlp", makeHelpFile({.size = 8192, .at = 4093}));
    s.add("second-window.hlp", makeHelpFile({.size = 9000, .at = 5000}));
    s.add("at-end.hlp", makeHelpFile({.size = 640, .at = 620}));
    // 4096 + 4 = 4100: the signature opens the second window and fills the file's last four bytes,
    // with nothing behind it.
    s.add("sig-last.hlp", makeHelpFile({.size = 4100, .at = 4096, .title = ""}));
    s.add("no-header.hlp", makeHelpFile({.size = 4096, .at = std::nullopt}));
    // 60 characters with no end mark, more than the 50 the help target lets a title have.
    s.add("unterminated.hlp",
          makeHelpFile({.size = 1024, .title = std::string(60, 'U'), .terminate = false}));
    s.add("blank-title.hlp", makeHelpFile({.size = 1024, .title = "   "}));
    s.add("padded-title.hlp", makeHelpFile({.size = 1024, .title = "  Padded  "}));
    s.add("no-magic.hlp", makeHelpFile({.size = 1024, .helpMagic = false}));
    s.add("other-version.hlp", makeHelpFile({.size = 1024, .version = 0x21}));
    // One byte short of the four the magic needs, so the probe must answer that the file is too
    // short.
    s.add("tiny.hlp", makeHelpFile({.size = 3, .at = std::nullopt}));
    s.add("empty.hlp", {});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    std::error_code ec;
    for (const char* sub : {"guide", "help"}) {
        // Makes DIR too when needed. A folder that is there already is no error, so the tool can
        // run again over an old corpus.
        fs::create_directories(root / sub, ec);
        if (ec) {
            std::fprintf(stderr, "make_seeds: cannot create %s: %s\n", (root / sub).c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    Seeds g{root / "guide"};
    guides(g);
    Seeds h{root / "help"};
    helps(h);
    std::printf("make_seeds: %d guides, %d help files in %s\n", g.written, h.written, root.c_str());
    // Status 1 when a seed in either folder could not be written, though the summary is printed
    // all the same; 2 is kept for wrong usage.
    return g.ok && h.ok ? 0 : 1;
}
