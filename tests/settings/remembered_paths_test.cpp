// Paths the settings remember name the same file from any folder: the last guide, the recent
// guides and the key of a guide's code page are stored absolute and normalised.
#include "guide/oem.h"
#include "settings/absolute_path.h"
#include "settings/mru_list.h"
#include "settings/settings.h"

#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quillo {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Normalising works on the text of the path: "link/g.ng" keeps the name of the link instead of
// becoming "real/g.ng". The files named need not exist, and an empty path stays empty rather than
// becoming the current folder.
TEST(AbsolutePath, MakesPathsAbsoluteAndNormalWithoutResolvingLinks) {
#ifdef _WIN32
    GTEST_SKIP() << kNoSymbolicLinks;
#endif
    TempDir dir;
    const std::string here = fs::path(dir.path("")).lexically_normal().string();
    // The expected paths are built by appending names, so exactly one separator has to stand at
    // the end.
    const std::string folder = here.ends_with('/') ? here : here + "/";
    fs::create_directory(folder + "real");
    fs::create_directory_symlink(folder + "real", folder + "link");
    const ScopedCurrentFolder current(folder);
    const struct {
        std::string path, absolute;
    } cases[] = {
        {"with space.ng", folder + "with space.ng"},
        {"./a/../b.NG", folder + "b.NG"},
        {"link/g.ng", folder + "link/g.ng"},
        {"/g//x/./y/../z.ng", "/g/x/z.ng"},
        {"/g/Z.NG", "/g/Z.NG"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(absolutePath(c.path), c.absolute) << c.path;
}

TEST(RememberedPaths, AreStoredAbsoluteAndFoundFromAnotherFolder) {
    TempDir dir;
    const std::string path = dir.path("QUILLO.INI");
    const std::string first = dir.path("first");
    const std::string other = dir.path("other");
    fs::create_directory(first);
    fs::create_directory(other);
    // The one spelling expected everywhere below, whichever way the guide was named when it was
    // stored.
    const std::string guide = fs::path(first + "/with space.ng").lexically_normal().string();
    Settings settings(path);
    {
        // The three relative names below are resolved while this folder is current; the block ends
        // before the second folder is entered, so the two changes do not nest.
        const ScopedCurrentFolder current(first);
        settings.setText(kLastFileName, "with space.ng");
        MruList(settings).add("./sub/../with space.ng");
        settings.setGuideCodePage("with space.ng", 866);
    }
    // From here on a relative name means a file in the other folder, while the stored values must
    // still lead to the first.
    const ScopedCurrentFolder current(other);
    EXPECT_EQ(settings.text(kLastFileName), guide);
    EXPECT_EQ(MruList(settings).items(), std::vector<std::string>{guide});
    EXPECT_EQ(settings.guideCodePage(guide), 866);
    // The lookup makes its argument absolute too: here the name means a file in "other", for which
    // nothing is stored, so the default comes back. "../first/with space.ng" leads back to the
    // stored key and gives 866.
    EXPECT_EQ(settings.guideCodePage("with space.ng"), kDefaultCodePage) << "another folder";
    EXPECT_EQ(settings.guideCodePage("../first/with space.ng"), 866);

    // The file itself is checked as well, since reading through Settings alone would not show
    // whether a path was made absolute when stored or only when read.
    const std::string file = readText(path).value_or("");
    EXPECT_NE(file.find("[LastFile]\nName=" + guide + "\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Files]\n1=" + guide + "\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Code pages]\n" + guide + "=866\n"), std::string::npos) << file;
}

// Paths are compared after they are made absolute and normal. Of the four calls the third moves
// a.ng in front of b.ng, and the fourth, with its doubled slash, finds it already first, so two
// entries remain.
TEST(RememberedPaths, TheSameGuideByAnotherSpellingIsOneRecentGuide) {
    TempDir dir;
    const std::string folder = dir.path("g");
    fs::create_directory(folder);
    Settings settings(dir.path("QUILLO.INI"));
    MruList mru(settings);
    const ScopedCurrentFolder current(folder);
    mru.add("a.ng");
    mru.add("b.ng");
    mru.add("./a.ng");
    mru.add(folder + "//a.ng");
    // Gives the full normalised path of a name in the folder, the form in which the list returns
    // it.
    const auto in = [&folder](const char* name) {
        return (fs::path(folder) / name).lexically_normal().string();
    };
    EXPECT_EQ(mru.items(), (std::vector<std::string>{in("a.ng"), in("b.ng")}));
}

} // namespace
} // namespace quillo
