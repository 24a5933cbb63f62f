// How fast quick find is on a library of 500 guides that the test-support writer makes: the
// index's build against a raw read of the same files (each read whole and unscrambled), and
// each key press of a typed word and of fuzzy queries against one frame of 16 ms, each asked
// afresh, and the same words typed key by key into one QuickFindQuery, each key narrowing from
// the last, against the same keys each asked afresh.
//
//   quillo_bench_quick_find [--guides=N] [benchmark flags]
//
// Each guide has three menus of three to five items, each item a list of 100 to 300 lines of
// made-up reference prompts ("ARRAYLEN() background-clip of a window"), the lines leading to a
// few pages of text, as real guides are laid out.

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "match/quick_find.h"
#include "match/quick_find_query.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string_view>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace quillo::testing;

// Makes a library of guides from seeded random words, builds one search index over it, and
// registers benchmarks that use both. Registration only stores lambdas, many of which refer to
// locals of main, so they have to run while those locals are alive. The recorded medians are then
// looked up by benchmark name for the closing figures, so a name changed where it is registered
// has to be changed where it is looked up too.
constexpr double kFrameSeconds = 0.016;
// The afresh and the narrowed searches ask for the same number of results, so their times can be
// compared.
constexpr std::size_t kMaxResults = 50;

// Made-up words of a reference guide.
class Words final {
public:
    // One seed gives the same words in the same order on each run with the same standard library;
    // the distributions may draw differently in another one.
    explicit Words(std::uint32_t seed) : m_random(seed) {}

    std::string word() {
        static constexpr std::string_view kSyllables[] = {
            "ar", "ray", "len",   "back", "ground", "clip", "win",  "dow", "set", "get",  "col",
            "or", "str", "tran",  "form", "mem",    "file", "read", "er",  "int", "bios", "vid",
            "eo", "key", "board", "disk", "dir",    "ect",  "tor",  "ma",  "cro", "time", "date"};
        // Both ends of the range are included, hence the size less one: 33 syllables give 0 to 32.
        std::uniform_int_distribution<std::size_t> pick(0, std::size(kSyllables) - 1);
        std::uniform_int_distribution<int> count(1, 3);
        std::string w;
        // The number of syllables is drawn once, as the loop starts; drawing it in the condition
        // would change the lengths and every later word.
        for (int i = count(m_random); i > 0; --i)
            w += kSyllables[pick(m_random)];
        return w;
    }

    // A prompt as lists hold them: a function or term, then a few words about it.
    std::string line() {
        // Two of the four values reach the default, so about half the lines start with a plain
        // word, a quarter with a function and a quarter with a hyphenated term.
        std::uniform_int_distribution<int> shape(0, 3);
        std::uniform_int_distribution<int> words(2, 6);
        std::string text;
        switch (shape(m_random)) {
        case 0:
            // The shift to capitals relies on the syllables being lower-case ASCII letters:
            // "array" becomes "ARRAY", then "ARRAY()".
            for (char c : word())
                text += static_cast<char>(c - 'a' + 'A');
            text += "()";
            break;
        case 1:
            text = word() + "-" + word();
            break;
        default:
            text = word();
        }
        for (int i = words(m_random); i > 0; --i)
            text += " " + word();
        return text;
    }

    // Both ends can be drawn, and low must not exceed high.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }

private:
    std::mt19937 m_random;
};

// The pages of text each list's lines lead to.
constexpr int kPages = 4;

// Builds from the leaves up, since a link needs the number of the entry it leads to: pages, then
// the list linking to them, then the menu linking to the lists. With three to five items in each
// of 3 menus, a guide gets 9 to 15 lists and 36 to 60 pages.
std::vector<std::uint8_t> makeGuide(std::uint32_t seed) {
    // Every draw for the guide comes from this one generator, so an added or moved draw changes
    // all the content after it.
    Words words(seed);
    GuideWriter w;
    w.title = "Guide " + std::to_string(seed);
    for (int m = 0; m < 3; ++m) {
        MenuSpec menu{words.word(), {}, {}, {}};
        for (int i = words.between(3, 5); i > 0; --i) {
            std::vector<int> pages;
            for (int p = 0; p < kPages; ++p) {
                std::vector<std::string> text;
                for (int l = words.between(10, 30); l > 0; --l)
                    text.push_back(words.line());
                pages.push_back(w.addLong(std::move(text)));
            }
            std::vector<Link> lines;
            // The remainder spreads the lines evenly over the pages: counting down from 100, they
            // lead to pages 0, 3, 2, 1, 0 and so on. With at least 100 lines, no page is left
            // without a link.
            for (int l = words.between(100, 300); l > 0; --l)
                lines.push_back(
                    {words.line(), Target::to(pages[static_cast<std::size_t>(l % kPages)])});
            const int list = w.addShort(std::move(lines));
            w.entry(list).menu = static_cast<std::int16_t>(m);
            // Read before the item is added below, so the size is the index the item is about to
            // get: 0 for the first.
            w.entry(list).menuItem = static_cast<std::int16_t>(menu.items.size());
            menu.items.push_back({words.word(), Target::to(list)});
        }
        w.addMenu(std::move(menu));
    }
    return w.build();
}

// Widens each char by itself without decoding, which is right for the ASCII titles and queries
// used here.
std::u16string wide(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

// Returns an empty list as soon as one file fails, never a partial library; a count of 0 gives the
// same empty list.
std::vector<quillo::LibraryGuide> writeLibrary(const fs::path& folder, std::size_t count) {
    std::vector<quillo::LibraryGuide> guides;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = (folder / ("guide" + std::to_string(i) + ".ng")).string();
        // The seed is also the number in the guide's own title, so guide0.ng holds "Guide 1", the
        // title listed for it below.
        if (!writeFile(path, makeGuide(static_cast<std::uint32_t>(i + 1)))) return {};
        guides.push_back({path, wide("Guide " + std::to_string(i + 1))});
    }
    return guides;
}

} // namespace

int main(int argc, char** argv) {
    // Writable arrays, because the argument list holds char pointers, which a string literal does
    // not convert to.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    // Compares only the start, so a flag given with any value counts and the default is not added
    // over it.
    const auto given = [&](std::string_view flag) {
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]).starts_with(flag)) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) args.push_back(repetitions);
    if (!given("--benchmark_display_aggregates_only")) args.push_back(aggregates);
    // Counted before the closing null pointer is added, as argc leaves it out.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    // Takes the flags it knows out of the list and lowers the count, so what remains is this
    // program's own.
    benchmark::Initialize(&count, args.data());
    std::size_t guideCount = 500;
    for (int i = 1; i < count; ++i) {
        const std::string_view a = args[static_cast<std::size_t>(i)];
        if (a.starts_with("--guides=")) {
            // The rest of the argument still ends in its null character, which strtoul needs. Text
            // that is no number gives 0, so the run stops below with an empty library.
            guideCount = std::strtoul(a.substr(9).data(), nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: quillo_bench_quick_find [--guides=N] [benchmark flags]\n");
            return 2;
        }
    }

    const quillo::bench::TemporaryFolder folder;
    const auto guides = writeLibrary(folder.path, guideCount);
    if (guides.empty()) {
        std::fprintf(stderr, "quillo_bench_quick_find: the library could not be written\n");
        return 1;
    }
    // The query fields take shared ownership of the index, while the direct queries use the plain
    // reference; both search the same object.
    const auto shared = std::make_shared<const quillo::QuickFindIndex>(guides);
    const quillo::QuickFindIndex& index = *shared;
    std::uintmax_t bytes = 0;
    for (const auto& g : guides)
        bytes += fs::file_size(g.path);
    std::printf("library: %zu guides, %.1f MB, %zu prompts and lines\n", guides.size(),
                static_cast<double>(bytes) / (1 << 20), index.size());
    // What the index holds a line, against the line's own text (one byte a character).
    const double lines = static_cast<double>(std::max<std::size_t>(1, index.size()));
    const double held = static_cast<double>(index.heldBytes());
    const double ownText = static_cast<double>(index.textCharacters());
    // With 100 bytes held and 40 characters of text a line, this prints 100.0, 40.0 and 60.0 more.
    // The lower bounds of 1 keep an empty index from dividing by zero.
    std::printf("index: %.1f MB, %.1f bytes a line, of them %.1f the line's text: %.1f more; "
                "%.2f bytes a byte of guide\n",
                held / (1 << 20), held / lines, ownText / lines, (held - ownText) / lines,
                held / static_cast<double>(std::max<std::uintmax_t>(1, bytes)));

    benchmark::RegisterBenchmark("raw_read",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         for (const auto& g : guides)
                                             benchmark::DoNotOptimize(
                                                 quillo::bench::readUnscrambled(g.path).data());
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("build",
                                 [&](benchmark::State& state) {
                                     // The index is destroyed at the end of each pass, so freeing
                                     // it is part of the measured time.
                                     for (auto _ : state) {
                                         const quillo::QuickFindIndex built(guides);
                                         benchmark::DoNotOptimize(built.size());
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // Each key press of a typed word, then fuzzy queries, one that finds nothing at all.
    constexpr std::string_view kTyped = "background";
    std::vector<std::string> queries;
    for (std::size_t n = 1; n <= kTyped.size(); ++n)
        queries.emplace_back(kTyped.substr(0, n));
    // The first three can be matched by skipping letters, as "bgcp" in "background clip"; no
    // syllable has a z or a q, so the last matches nothing.
    for (const char* fuzzy : {"bgcp", "arlnwin", "kbdtm", "zqzq"})
        queries.emplace_back(fuzzy);
    for (const auto& q : queries) {
        // Converted outside the timed loop and captured by copy, since this local is gone by the
        // time the benchmark runs.
        const std::u16string text = wide(q);
        benchmark::RegisterBenchmark(("query/" + q).c_str(),
                                     [&index, text](benchmark::State& s) {
                                         std::size_t found = 0;
                                         for (auto _ : s) {
                                             found = index.query(text, kMaxResults).size();
                                             benchmark::DoNotOptimize(found);
                                         }
                                         s.counters["results"] = static_cast<double>(found);
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }

    // Words typed key by key: every key asked afresh, against the keys typed into one field;
    // and the last key alone, narrowed from the keys before it.
    const std::vector<std::string> typedWords = {"background", "bgcp", "arlnwin", "kbdtm"};
    for (const auto& word : typedWords) {
        const std::u16string text = wide(word);
        benchmark::RegisterBenchmark(("afresh/" + word).c_str(),
                                     [&index, text](benchmark::State& s) {
                                         // One pass asks for every prefix, so its time covers the
                                         // whole word and is divided by the number of keys when
                                         // printed.
                                         for (auto _ : s)
                                             for (std::size_t n = 1; n <= text.size(); ++n)
                                                 benchmark::DoNotOptimize(
                                                     index.query(text.substr(0, n), kMaxResults));
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("typed/" + word).c_str(),
                                     [&shared, text](benchmark::State& s) {
                                         for (auto _ : s) {
                                             // A new field for each pass, so that none starts from
                                             // what the pass before had typed.
                                             quillo::QuickFindQuery field(shared);
                                             for (std::size_t n = 1; n <= text.size(); ++n)
                                                 benchmark::DoNotOptimize(
                                                     field.find(text.substr(0, n), kMaxResults));
                                         }
                                     })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(
            ("last key typed/" + word).c_str(),
            [&shared, text](benchmark::State& s) {
                for (auto _ : s) {
                    // Leaves the new field and all keys but the last out of the time: for "bgcp",
                    // the keys up to "bgc" are untimed and only the search for "bgcp" counts.
                    s.PauseTiming();
                    quillo::QuickFindQuery field(shared);
                    for (std::size_t n = 1; n < text.size(); ++n)
                        benchmark::DoNotOptimize(field.find(text.substr(0, n), kMaxResults));
                    s.ResumeTiming();
                    benchmark::DoNotOptimize(field.find(text, kMaxResults));
                }
            })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }

    quillo::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto raw = reporter.median("raw_read");
    const auto build = reporter.median("build");
    std::printf("\n");
    // A benchmark filter can leave either one out, and then there is no ratio to print.
    if (raw && build)
        std::printf("build: %.1f ms, %.2f times the raw read (%.1f ms)\n", *build * 1e3,
                    *build / *raw, *raw * 1e3);
    double worst = 0;
    for (const auto& q : queries) {
        // Medians are in seconds: 0.004 prints as 4.000 ms and 0.250 of a frame.
        if (const auto t = reporter.median("query/" + q)) {
            std::printf("key press \"%s\": %.3f ms, %.3f of a 16 ms frame\n", q.c_str(), *t * 1e3,
                        *t / kFrameSeconds);
            worst = std::max(worst, *t);
        }
    }
    std::printf("slowest key press: %.3f of a frame\n", worst / kFrameSeconds);
    for (const auto& word : typedWords) {
        const auto afresh = reporter.median("afresh/" + word);
        const auto typed = reporter.median("typed/" + word);
        const auto last = reporter.median("last key typed/" + word);
        // A word is reported only when all three of its benchmarks ran.
        if (!afresh || !typed || !last) continue;
        // For the four keys of "bgcp", 2 ms typed and 6 ms afresh print as 0.500 and 1.500 ms a
        // key, 3.00 times as fast. The last key's time is not divided, as its pass times one key.
        const double keys = static_cast<double>(word.size());
        std::printf("typing \"%s\": %.3f ms a key narrowed, %.3f ms afresh: %.2f times as fast; "
                    "its last key narrowed %.3f ms, %.3f of a frame\n",
                    word.c_str(), *typed * 1e3 / keys, *afresh * 1e3 / keys, *afresh / *typed,
                    *last * 1e3, *last / kFrameSeconds);
    }
    return 0;
}
