// The settings object: every write told to its listeners with the setting written, subscribing
// and unsubscribing, changes made by others seen at the next read, and values whose write failed
// kept for the run.
#include "settings/settings.h"

#include "guide/oem.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quillo {
namespace {

using namespace testing;
using Heard = std::vector<std::string>;

/// Records every change it is told as "section/key=value".
struct Recorder {
    // Holds copies in the order told, so the entries stay valid after the listener has returned.
    Heard heard;
    // The function returned keeps a pointer to this Recorder, which must therefore stay alive and
    // in place for as long as a change may be told to it.
    Settings::Listener listener() {
        return [this](const SettingChange& c) {
            heard.push_back(std::string(c.section) + "/" + std::string(c.key) + "=" +
                            std::string(c.value));
        };
    }
};

TEST(Settings, EveryWriteTellsTheListenersWhichSettingItWrote) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    // Each case starts without a file, so `file` is the whole content expected afterwards and
    // `heard` the full list of changes, in order. In the code page case the "=" of the guide's
    // name is stored as %3D, because a plain one would end the key too early.
    const struct {
        const char* what;
        std::function<void(Settings&)> write;
        Heard heard;
        std::string file;
    } cases[] = {
        {"a logical",
         [](Settings& s) { s.setLogical(kFormatting, true); },
         {"Misc./Formatting=.T."},
         "[Misc.]\nFormatting=.T.\n"},
        {"an integer",
         [](Settings& s) { s.setInteger(kPositionTop, -7); },
         {"Position/Top=-7"},
         "[Position]\nTop=-7\n"},
        {"a text up to its line break",
         [](Settings& s) { s.setText(kBrush, "Tabs\r\nrest"); },
         {"Misc./Brush=Tabs"},
         "[Misc.]\nBrush=Tabs\n"},
        {"the same value again is told again",
         [](Settings& s) {
             // Listeners are told of writes, not of differences: the second call changes nothing
             // in the file but is heard as well.
             s.setLogical(kConfirmExit, false);
             s.setLogical(kConfirmExit, false);
         },
         {"Misc./ConfirmExit=.F.", "Misc./ConfirmExit=.F."},
         "[Misc.]\nConfirmExit=.F.\n"},
        {"a font, key by key",
         [](Settings& s) {
             // A font is three writes, so a listener hears of Name before Width and Height are
             // stored and must not take the first call for the complete font.
             s.setFont(kLongFontSection, {"Mono", 0, -12});
         },
         {"LongFont/Name=Mono", "LongFont/Width=0", "LongFont/Height=-12"},
         "[LongFont]\nName=Mono\nWidth=0\nHeight=-12\n"},
        {"a guide's code page under its key",
         [](Settings& s) { s.setGuideCodePage("/g/Ru=1.ng", 866); },
         {"Code pages//g/Ru%3D1.ng=866"},
         "[Code pages]\n/g/Ru%3D1.ng=866\n"},
        {"a code page that is not stored is not told",
         [](Settings& s) { s.setGuideCodePage("/g/a.ng", 1252); },
         {},
         ""},
        {"reads tell nothing",
         [](Settings& s) {
             // The first two reads and writeMissingDefaults add defaults to the file, as the
             // expected text shows, but adding a default is not told. Asking for a code page adds
             // nothing.
             s.logical(kFormatting);
             s.font(kShortFontSection);
             s.guideCodePage("/g/a.ng");
             s.writeMissingDefaults({kIdentify});
         },
         {},
         "[Misc.]\nFormatting=.F.\nIdentify=.T.\n"
         "\n[ShortFont]\nName=FixedSys\nWidth=0\nHeight=-8\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        Settings settings(path);
        Recorder recorder;
        settings.subscribe(recorder.listener());
        c.write(settings);
        EXPECT_EQ(recorder.heard, c.heard) << c.what;
        // A file that cannot be read counts as empty, which suits the case where nothing is
        // stored.
        EXPECT_EQ(readText(path).value_or(""), c.file) << c.what;
    }
}

TEST(Settings, AChangeNamesItsKeyAsTheFileMatchesIt) {
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    // Each write adds one entry to both lists, so the entry at index n is the answer for write n.
    std::vector<bool> formatting, winHelp;
    settings.subscribe([&](const SettingChange& c) {
        formatting.push_back(c.is(kFormatting));
        winHelp.push_back(c.is(kWinHelp));
    });
    settings.setLogical(kFormatting, true);
    // The preferences write this key with a small "h"; it is the same key.
    settings.setLogical({"MISC.", " Winhelp ", SettingKind::Logical, ".F."}, true);
    // The key name of kFormatting under another section: neither question may be answered with
    // yes, hence the false at the end of both lists.
    settings.setLogical({"Other", "Formatting", SettingKind::Logical, ".F."}, true);
    EXPECT_EQ(formatting, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(winHelp, (std::vector<bool>{false, true, false}));
}

TEST(Settings, UnsubscribedListenersHearNoMore) {
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    Recorder first, second;
    const Settings::ListenerId a = settings.subscribe(first.listener());
    const Settings::ListenerId b = settings.subscribe(second.listener());
    // No subscription gets the number 0, so 0 can stand for "not subscribed" and unsubscribing it
    // does nothing.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    settings.setLogical(kAlphaSort, true);
    settings.unsubscribe(a);
    settings.unsubscribe(a); // twice: ignored
    settings.unsubscribe(0);
    settings.setLogical(kAlphaSort, false);
    EXPECT_EQ(first.heard, (Heard{"Misc./AlphaSort=.T."}));
    EXPECT_EQ(second.heard, (Heard{"Misc./AlphaSort=.T.", "Misc./AlphaSort=.F."}));
}

TEST(Settings, AListenerMayUnsubscribeItselfAndOthersWhileItIsTold) {
    TempDir dir;
    Settings settings(dir.path("QUILLO.INI"));
    Recorder later;
    int told = 0;
    // Declared before the listener, which captures them by reference. They get their values when
    // subscribe returns, in time for the first write, which is when the listener first runs.
    Settings::ListenerId self = 0, other = 0;
    // Removes itself and the listener after it while the change is still being told. The telling
    // has to survive both, and the one removed must not hear even of the change in progress.
    self = settings.subscribe([&](const SettingChange&) {
        ++told;
        settings.unsubscribe(self);
        settings.unsubscribe(other);
    });
    other = settings.subscribe(later.listener());
    // The first write reaches only the first listener, which then removes both. The second reaches
    // nobody, so `told` stays at 1.
    settings.setLogical(kIdentify, false);
    settings.setLogical(kIdentify, true);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(later.heard, Heard{});
}

TEST(Settings, AValueAnotherProgramStoredIsSeenAtTheNextRead) {
    QUILLO_SKIP_POSIX_PATH_CASES();
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    // These reads come before the file is replaced, so that a value remembered from them would
    // show up as a stale answer below.
    EXPECT_FALSE(settings.logical(kFormatting));
    EXPECT_EQ(settings.font(kPrintFontSection), (FontSetting{"FixedSys", 0, -8}));
    // Replaces the whole file, including the defaults just stored, and spells the section, the key
    // and the value in small letters, which must read the same.
    writeText(path, "[misc.]\nformatting=.t.\n[PrintFont]\nName=Serif\nHeight=-20\n"
                    "[Code pages]\n/g/a.ng=852\n");
    EXPECT_TRUE(settings.logical(kFormatting));
    EXPECT_TRUE(settings.peekLogical(kFormatting));
    // Width is not in the new file: it reads as its default 0, and this read adds it to the
    // section, where it shows up in the text expected at the end.
    EXPECT_EQ(settings.font(kPrintFontSection), (FontSetting{"Serif", 0, -20}));
    EXPECT_EQ(settings.guideCodePage("/g/a.ng"), 852);
    // A write keeps what the other program wrote.
    settings.setLogical(kIdentify, false);
    // Identify joins the section spelt [misc.] instead of opening a second [Misc.], and the other
    // program's spelling stays as it was.
    EXPECT_EQ(readText(path), "[misc.]\nformatting=.t.\nIdentify=.F.\n[PrintFont]\nName=Serif\n"
                              "Height=-20\nWidth=0\n[Code pages]\n/g/a.ng=852\n");
}

TEST(Settings, PeekingAtALogicalWritesNothing) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    Settings settings(path);
    EXPECT_TRUE(settings.peekLogical(kConfirmExit));
    EXPECT_FALSE(settings.peekLogical(kFormatting));
    // Asks whether the optional holds anything: not even an empty file may have been made.
    EXPECT_FALSE(readText(path)) << "peeking wrote the settings file";
    writeText(path, "[Misc.]\nConfirmExit=no\nFormatting=.T.\n");
    // A stored text that is not true reads as false. The default .T. stands in only when the key
    // is absent, as for Identify below.
    EXPECT_FALSE(settings.peekLogical(kConfirmExit));
    EXPECT_TRUE(settings.peekLogical(kFormatting));
    EXPECT_TRUE(settings.peekLogical(kIdentify));
    EXPECT_EQ(readText(path), "[Misc.]\nConfirmExit=no\nFormatting=.T.\n");
}

TEST(Settings, WritesThatFailAreStillToldAndRead) {
    TempDir dir;
    // A folder where the file should be: nothing can be read or written.
    const std::string path = dir.path("QUILLO.INI");
    std::filesystem::create_directories(path);
    Settings settings(path);
    Recorder recorder;
    settings.subscribe(recorder.listener());
    settings.setText(kBrush, "Tiled");
    // The listener is told although nothing reached the disk, so what it shows agrees with what
    // the getters return.
    EXPECT_EQ(recorder.heard, (Heard{"Misc./Brush=Tiled"}));
    EXPECT_EQ(settings.text(kBrush), "Tiled");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(Settings, ValuesWhoseWriteFailedTakeEffectUntilAWriteSucceeds) {
    TempDir dir;
    // A file where the folder should be: nothing can be written there, not even by root.
    writeText(dir.path("plain"), "not a folder");
    const std::string path = dir.path("plain/quillo/QUILLO.INI");
    Settings settings(path);
    // Reading wants to store the default, which fails here, but the default is still returned.
    EXPECT_FALSE(settings.logical(kFormatting));
    settings.setLogical(kFormatting, true);
    // Written under another spelling and read below as kWinHelp: kept values are found by the same
    // matching of names as those in the file.
    settings.setLogical({"MISC.", "winhelp", SettingKind::Logical, ".F."}, true);
    settings.setInteger(kPositionTop, 9);
    // A second value for the same key replaces the 9 that was kept. It reads as 2047, so the key's
    // range applies to kept values as well.
    settings.setInteger(kPositionTop, 2147483647);
    settings.setFont(kLongFontSection, {"Mono", 0, -12});
    settings.setText(kBrush, "Tiled\nrest");
    settings.setGuideCodePage("/g/a.ng", 866);
    // Run before and after the write that succeeds, since callers must not notice whether a value
    // comes from memory or from the file.
    const auto expectKept = [&settings](const char* when) {
        EXPECT_TRUE(settings.logical(kFormatting)) << when;
        EXPECT_TRUE(settings.peekLogical(kFormatting)) << when;
        EXPECT_TRUE(settings.logical(kWinHelp)) << when;
        EXPECT_EQ(settings.integer(kPositionTop), 2047) << when;
        EXPECT_EQ(settings.font(kLongFontSection), (FontSetting{"Mono", 0, -12})) << when;
        EXPECT_EQ(settings.text(kBrush), "Tiled") << when;
        EXPECT_EQ(settings.guideCodePage("/g/a.ng"), 866) << when;
        // Guide paths keep their case even though other key names ignore it, so this is another
        // guide and has no code page of its own.
        EXPECT_EQ(settings.guideCodePage("/g/A.NG"), kDefaultCodePage) << when;
    };
    expectKept("while nothing can be written");
    // The file in the way must not be overwritten or replaced by a folder.
    EXPECT_EQ(readText(dir.path("plain")), "not a folder");
    // Keys whose write failed do not stand for the others.
    EXPECT_FALSE(settings.logical(kAlphaSort));
    EXPECT_EQ(settings.integer(kPositionLeft), 2);

    // Once the folder can be made, the next write stores what was kept as well.
    std::filesystem::remove(dir.path("plain"));
    // Writes a single unrelated key, yet everything kept goes to the file with it.
    settings.setLogical(kIdentify, false);
    expectKept("after a write succeeded");
    // A new object has no kept values, so what it returns must have come from the file.
    Settings fresh(path);
    EXPECT_TRUE(fresh.logical(kFormatting));
    EXPECT_EQ(fresh.integer(kPositionTop), 2047);
    EXPECT_EQ(fresh.font(kLongFontSection), (FontSetting{"Mono", 0, -12}));
    EXPECT_EQ(fresh.guideCodePage("/g/a.ng"), 866);
    EXPECT_FALSE(fresh.logical(kIdentify));
    // Another program's change is seen again: nothing kept stands in front of the file.
    writeText(path, "[Misc.]\nFormatting=.F.\n");
    EXPECT_FALSE(settings.logical(kFormatting));
    // Brush is missing from the new file, so the default comes back. "Tiled" here would mean that
    // a kept value had outlived the write that stored it.
    EXPECT_EQ(settings.text(kBrush), "BRICKS");
}

} // namespace
} // namespace quillo
