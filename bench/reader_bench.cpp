// How long reading a whole guide takes, against the least any reader has to do: read the file's
// bytes once and unscramble its records. Both are timed in the same run and the ratio printed.
//
//   quillo_bench_reader [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// --synthetic times only a synthetic guide of about N MB (30 unless told; the writer lands a
// little under), written to a temporary file; --real times only the largest guide in DIR (the
// shared guides next to the project unless told); without either both are timed. The real set is
// skipped with a message when DIR holds no guide.

#include "bench_support.h"
#include "guide/guide_walk.h"
#include "guide/ng_entry.h"
#include "guide/ng_file.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

std::uint64_t sumOf(std::u16string_view s) {
    std::uint64_t sum = 0;
    for (const char16_t c : s)
        sum += c;
    return sum;
}

struct WalkResult {
    std::size_t entries = 0;
    std::uint64_t checksum = 0;
};

// The reader: open the guide with its menus and visit every entry they lead to, every text read.
WalkResult walk(const std::string& path) {
    auto ng = quillo::NgFile::probe(path);
    ng.open();
    WalkResult r;
    quillo::walkGuide(ng, [&](const quillo::NgEntry& e) {
        ++r.entries;
        r.checksum += sumOf(e.text());
        for (const auto& item : e.items())
            r.checksum += sumOf(item);
        for (const auto& see : e.seeAlso())
            r.checksum += sumOf(see);
    });
    ng.close();
    return r;
}

void baseline(benchmark::State& state, const std::string& path) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto buffer = quillo::bench::readUnscrambled(path);
        bytes = buffer.size();
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

void reader(benchmark::State& state, const std::string& path) {
    const auto bytes = fs::file_size(path);
    WalkResult r;
    for (auto _ : state) {
        r = walk(path);
        benchmark::DoNotOptimize(r.checksum);
    }
    state.counters["entries"] = static_cast<double>(r.entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

} // namespace

int main(int argc, char** argv) {
    return quillo::bench::runBenchmarks(
        argc, argv, "quillo_bench_reader", QUILLO_SHARED_GUIDES,
        {{"baseline_unscramble", "reader_walk"}}, [](const quillo::bench::Set& set) {
            const std::string path = set.path;
            benchmark::RegisterBenchmark(("baseline_unscramble/" + set.key).c_str(),
                                         [path](benchmark::State& s) { baseline(s, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("reader_walk/" + set.key).c_str(),
                                         [path](benchmark::State& s) { reader(s, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        });
}
