// How long a global search that finds nothing takes, against reading the guide's bytes once,
// unscrambling them and looking for the text in them. Both are timed in the same run and the
// ratio printed.
//
//   quillo_bench_search [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// The walk searches every entry, texts too (the short-only setting off), for a text that no
// guide holds, as a look-up that fails does.

#include "bench_support.h"
#include "guide/ng_file.h"
#include "search/global_find.h"
#include "search/local_find.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kAbsent = "quillo-absent-text";

void baseline(benchmark::State& state, const std::string& path) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto buffer = quillo::bench::readUnscrambled(path);
        bytes = buffer.size();
        const auto hit =
            std::search(buffer.begin(), buffer.end(),
                        std::boyer_moore_horspool_searcher(kAbsent.begin(), kAbsent.end()));
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void globalSearch(benchmark::State& state, const std::string& path) {
    const quillo::Needle seek(
        QString::fromLatin1(kAbsent.data(), static_cast<qsizetype>(kAbsent.size())));
    std::size_t visited = 0;
    for (auto _ : state) {
        auto ng = quillo::NgFile::probe(path);
        ng.open();
        quillo::GlobalFind walk(ng, seek, false, [] { return false; });
        const auto r = walk.searchAllMenus();
        benchmark::DoNotOptimize(r);
        visited = walk.visited();
        ng.close();
    }
    state.counters["entries"] = static_cast<double>(visited);
}

} // namespace

int main(int argc, char** argv) {
    return quillo::bench::runBenchmarks(
        argc, argv, "quillo_bench_search", QUILLO_SHARED_GUIDES,
        {{"baseline_search", "global_search"}}, [](const quillo::bench::Set& set) {
            if (set.paths.size() != 1) return; // one guide at a time
            const std::string path = set.path;
            benchmark::RegisterBenchmark(("baseline_search/" + set.key).c_str(),
                                         [path](benchmark::State& s) { baseline(s, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("global_search/" + set.key).c_str(),
                                         [path](benchmark::State& s) { globalSearch(s, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        });
}
