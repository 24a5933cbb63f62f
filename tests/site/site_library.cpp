/*
 * Builds guides in memory with GuideWriter and saves them, with one plain text file, below a root
 * folder. interrupts() makes the guide rich in links and formatting, tools() the three small ones,
 * and writeSiteLibrary() saves them all and joins the results in one flag. Links are made from the
 * numbers that addLong and addShort return, so a text is added before the list or menu that leads
 * to it. writeSyntheticLibrary() uses none of these and writes generated guides of varied size
 * instead.
 */
#include "site/site_library.h"

#include "guide-writer/guide_writer.h"

#include <filesystem>

namespace quillo::testing {

namespace {

// CP437 box drawing: a closed box around one line.
const std::string kBoxTop = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
// The text with its two spaces is ten characters, as wide as the ten line bytes between the
// corners above and below.
const std::string kBoxMiddle = "\xBA Register \xBA";
const std::string kBoxBottom = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";

GuideWriter interrupts() {
    GuideWriter g;
    g.title = "Interrupt Guide";
    g.credits = {"Written for the tests of quillo-site", "Second credit line"};
    const int int10 =
        g.addLong({"INT 10h sets the video mode.", kBoxTop, kBoxMiddle, kBoxBottom,
                   "^BBold^B, ^Uunderlined^U, ^Rreversed^R and ^A1Eyellow on blue^A1E.",
                   "The register AX holds the mode."});
    const int int13 = g.addLong({"INT 13h reads disk sectors.", "Registers: AX, CX, DX.",
                                 "<script>alert('markup')</script> & \"quotes\" stay text."});
    const int int21 = g.addLong({"INT 21h calls DOS.", "The function number goes in AH."});
    const int list = g.addShort({{"INT 10h  Video", Target::to(int10)},
                                 {"INT 13h  Disk", Target::to(int13)},
                                 {"   ", {}},
                                 {"INT 21h  DOS services", Target::to(int21)},
                                 {"No target here", {}}});
    // References between the texts are set afterwards, when the numbers of all three are known.
    g.entry(int10).seeAlso = {{"Disk", Target::to(int13)}, {"DOS", Target::to(int21)}};
    for (const int t : {int10, int13, int21}) {
        g.entry(t).from = Target::to(list);
        g.entry(t).menuItem = 0;
    }
    // These are line indexes in the list above, counted from 0. INT 21h is at 3 because the blank
    // line holds index 2.
    g.entry(int10).fromLine = 0;
    g.entry(int13).fromLine = 1;
    g.entry(int21).fromLine = 3;
    g.chain({int10, int13, int21});
    const int ports = g.addShort({{"Port 60h keyboard", {}}, {"Port 3F8h serial", {}}});
    g.entry(ports).menuItem = 1;
    g.addMenu({"&Interrupts",
               {{"&BIOS and DOS", Target::to(list)}, {"Ports", Target::to(ports)}},
               {},
               {}});
    g.addMenu({"&About", {{"Disk reading", Target::to(int13)}}, {}, {}});
    return g;
}

// The word is put in both the text and the list, so guides made here can be told apart by content
// even when their files have the same name.
GuideWriter tools(const std::string& title, const std::string& word) {
    GuideWriter g;
    g.title = title;
    const int text = g.addLong({"The " + word + " tool formats disks.", "Video mode and disk."});
    const int list = g.addShort({{word + " options", Target::to(text)}, {"Video modes", {}}});
    g.entry(text).from = Target::to(list);
    g.addMenu({"Tools", {{"Options", Target::to(list)}, {"Text", Target::to(text)}}, {}, {}});
    return g;
}

} // namespace

bool writeSiteLibrary(const std::string& root) {
    std::error_code error;
    std::filesystem::create_directories(root + "/one", error);
    std::filesystem::create_directories(root + "/two", error);
    bool ok = interrupts().save(root + "/interrupts.ng");
    // The save stands before `&& ok` so that it runs even after an earlier one failed. A folder
    // that could not be made shows up here as well, since `error` is not looked at.
    ok = tools("Format tool", "format").save(root + "/one/tools.ng") && ok;
    ok = tools("Disk tool", "diskcopy").save(root + "/two/tools.ng") && ok;
    ok = tools("Search guide", "searching").save(root + "/search.ng") && ok;
    ok = writeFile(root + "/readme.txt", {'n', 'o', 't', ' ', 'a', ' ', 'g', 'u', 'i', 'd', 'e'}) &&
         ok;
    return ok;
}

bool writeSyntheticLibrary(const std::string& root, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder runs from 0 to 192, so sizes run from 8 to 200 KB: guide 0 gets 8 KB,
        // guide 1 gets 45 and guide 6 gets 37.
        const std::size_t bytes = (8 + (i * 37) % 193) << 10;
        // The index is a multiple of 5 here, so the names are sub0, sub5, sub10 and sub15; guide
        // 25 goes to sub5 again.
        const std::string folder = i % 5 == 0 ? root + "/sub" + std::to_string(i % 20) : root;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!writeFile(folder + "/guide" + std::to_string(i) + ".ng",
                       makeLargeGuide(bytes, static_cast<std::uint32_t>(i + 1))))
            return false;
    }
    return true;
}

} // namespace quillo::testing
