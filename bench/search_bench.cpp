// How long a whole-guide search that finds nothing takes, against reading the guide's bytes
// once, unscrambling them and looking for the text in them, and against the matching engine's
// search of the same guides on one thread. All are timed in the same run and the ratios printed.
//
//   quillo_bench_search [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// The walk searches every entry, texts too (the short-only setting off), for a text that no
// guide holds, as a look-up that fails does. Each set is searched guide by guide: the largest
// real guide, the synthetic one, and every real guide in turn.

#include "bench_support.h"
#include "guide/ng_file.h"
#include "match/library_search.h"
#include "search/global_find.h"
#include "search/local_find.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kAbsent = "quillo-absent-text";

void baseline(benchmark::State& state, const std::vector<std::string>& paths) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& path : paths) {
            const auto buffer = quillo::bench::readUnscrambled(path);
            bytes += static_cast<std::int64_t>(buffer.size());
            const auto hit =
                std::search(buffer.begin(), buffer.end(),
                            std::boyer_moore_horspool_searcher(kAbsent.begin(), kAbsent.end()));
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void globalSearch(benchmark::State& state, const std::vector<std::string>& paths) {
    const quillo::Needle seek(
        QString::fromLatin1(kAbsent.data(), static_cast<qsizetype>(kAbsent.size())));
    std::size_t visited = 0;
    for (auto _ : state) {
        visited = 0;
        for (const auto& path : paths) {
            auto ng = quillo::NgFile::probe(path);
            ng.open();
            quillo::GlobalFind walk(ng, seek, false, [] { return false; });
            const auto r = walk.searchAllMenus();
            benchmark::DoNotOptimize(r);
            visited += walk.visited();
            ng.close();
        }
    }
    state.counters["entries"] = static_cast<double>(visited);
}

// The engine's search of lists and texts, ignoring case, on one thread: what Find All does.
void engineSearch(benchmark::State& state, const std::vector<std::string>& paths) {
    const std::u16string needle(kAbsent.begin(), kAbsent.end());
    const auto matcher = std::get<quillo::Matcher>(quillo::Matcher::compile(needle, {}));
    quillo::LibrarySearchOptions options;
    options.threads = 1;
    for (auto _ : state) {
        const auto result = quillo::searchGuides(paths, matcher, options);
        benchmark::DoNotOptimize(result.hits.size());
    }
}

void add(const std::string& name, const std::vector<std::string>& paths,
         void (*run)(benchmark::State&, const std::vector<std::string>&)) {
    benchmark::RegisterBenchmark(name.c_str(), [paths, run](benchmark::State& s) { run(s, paths); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    return quillo::bench::runBenchmarks(argc, argv, "quillo_bench_search", QUILLO_SHARED_GUIDES,
                                        {{"baseline_search", "global_search"},
                                         {"baseline_search", "engine_search"},
                                         {"engine_search", "global_search"}},
                                        [](const quillo::bench::Set& set) {
                                            const std::vector<std::string>& paths = set.paths;
                                            add("baseline_search/" + set.key, paths, baseline);
                                            add("global_search/" + set.key, paths, globalSearch);
                                            add("engine_search/" + set.key, paths, engineSearch);
                                        });
}
