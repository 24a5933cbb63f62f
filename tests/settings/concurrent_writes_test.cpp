// Processes writing the settings file at the same time keep each other's values, and a group of
// keys written together is never seen half-written.
#include "settings/ini_document.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

#include "concurrent_jobs.h"
#include "settings_helpers.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace quillo {
namespace {

using namespace testing;

// Races several writers on one settings file and checks what is left. The first test gives three
// jobs keys of their own and counts the values that survive; the second polls the file while two
// jobs write the same group, and counts the reads in which the values disagree. The jobs write
// through Settings, while the checks read the file separately through IniFile or IniDocument.
TEST(ConcurrentWrites, ProcessesSettingKeysAtOnceKeepEveryKey) {
    TempDir dir;
    const std::string path = dir.path("cfg/QUILLO.INI");
    constexpr int kWriters = 3;
    constexpr int kKeys = 300;
    std::vector<std::function<void()>> jobs;
    for (int w = 0; w < kWriters; ++w)
        jobs.push_back([path, w] {
            // Built inside the job from a copied path, so the jobs share the file and no object.
            Settings settings(path);
            for (int k = 0; k < kKeys; ++k) {
                // Keys such as w1k17 belong to one writer only, so a missing one means that
                // another writer saved over it from an older copy of the file.
                const std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
                settings.setText({"Keys", key, SettingKind::Text, ""}, std::to_string(k));
            }
        });
    EXPECT_TRUE(ConcurrentJobs(jobs).succeeded());
    const IniFile file(path);
    // Each comparison adds 1 or 0, so all of 3 * 300 = 900 values must match.
    int kept = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            kept += file.findExact("Keys", "w" + std::to_string(w) + "k" + std::to_string(k)) ==
                    std::to_string(k);
    EXPECT_EQ(kept, kWriters * kKeys);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path("cfg"))->path().filename(), "QUILLO.INI")
        << "a lock or temporary file was left behind";
}

TEST(ConcurrentWrites, AGroupWrittenTogetherIsNeverSeenHalfWritten) {
    const struct {
        const char* what;
        std::function<void(Settings&, int)> write;
        std::vector<std::pair<std::string, std::string>> group; // section, key
    } cases[] = {
        {"the frame's place",
         [](Settings& s, int i) {
             // One call with one number for the whole group, so values from two different calls
             // show up as unequal.
             s.setIntegers({{kPositionTop, i},
                            {kPositionLeft, i},
                            {kPositionBottom, i},
                            {kPositionRight, i}});
         },
         {{"Position", "Top"},
          {"Position", "Left"},
          {"Position", "Bottom"},
          {"Position", "Right"}}},
        {"a font",
         [](Settings& s, int i) {
             s.setFont(kLongFontSection, {std::to_string(i), i, i});
         },
         {{"LongFont", "Name"}, {"LongFont", "Width"}, {"LongFont", "Height"}}},
        {"the recent guides",
         [](Settings& s, int i) {
             s.setTexts({{{"Files", "1", SettingKind::Path, ""}, "/" + std::to_string(i)},
                         {{"Files", "2", SettingKind::Path, ""}, "/" + std::to_string(i)}});
         },
         {{"Files", "1"}, {"Files", "2"}}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.path("QUILLO.INI");
        // Every value a number of its own, the text ones with a "/" or not.
        const auto number = [](std::string_view value) {
            // Turns "/17" into "17", so that paths compare like plain numbers.
            return value.substr(value.starts_with('/') ? 1 : 0);
        };
        const auto writes = [&c, path] {
            Settings settings(path);
            for (int i = 1; i <= 200; ++i)
                c.write(settings, i);
        };
        ConcurrentJobs writers({writes, writes});
        int seen = 0, torn = 0;
        for (bool running = true; running;) {
            // Asked before the read, so the file is read once more after the last writer has
            // ended.
            running = writers.running();
            const IniDocument file(readText(path).value_or(""));
            std::vector<std::string> values;
            for (const auto& [section, key] : c.group)
                if (const auto value = file.find(section, key, KeyMatch::AnyCase))
                    values.emplace_back(number(*value));
            // Before the first write there is no group to judge.
            if (values.empty()) continue;
            ++seen;
            // Torn means that a key is missing or a value differs from the first: 7, 7, 8, 8
            // counts, and so do three values out of four.
            if (values.size() != c.group.size() ||
                std::count(values.begin(), values.end(), values[0]) !=
                    static_cast<std::ptrdiff_t>(values.size()))
                ++torn;
        }
        EXPECT_GT(seen, 0) << c.what;
        EXPECT_EQ(torn, 0) << c.what << ": " << seen << " states seen";
        Settings settings(path);
        // Both writers end with 200, so whichever is last leaves Top at 200. The other groups
        // never write Top, and its default of 2 comes back.
        EXPECT_EQ(settings.integer(kPositionTop), c.group[0].first == "Position" ? 200 : 2);
    }
}

} // namespace
} // namespace quillo
