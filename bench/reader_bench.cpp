// How long reading whole guides takes, against the least any reader has to do: read the files'
// bytes once, unscramble their records and find where their strings end. And how long dumping
// them takes, against the reader's walk. All are timed in the same run and the ratios printed.
//
//   quillo_bench_reader [--synthetic | --real] [--size-mb=N] [--guides=DIR] [benchmark flags]
//
// --synthetic times only a synthetic guide of about N MB (30 unless told; the writer lands a
// little under), written to a temporary file; --real times only the guides in DIR (the shared
// guides next to the project unless told): the largest alone, and all of them as the set
// "guides". Without either all are timed. The real sets are skipped with a message when DIR holds
// no guide. The dumps write to /dev/null, so their writes are timed too.

#include "bench_support.h"
#include "guide/guide_walk.h"
#include "guide/ng_entry.h"
#include "guide/ng_file.h"
#include "quillo-dump/guide_dump.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Enough of a text to keep the walk's work from being dropped; summing every character would
// time the summing as much as the reader.
std::uint64_t sumOf(std::u16string_view s) {
    return s.empty() ? 0 : s.size() + s.front() + s.back();
}

struct WalkResult {
    std::size_t entries = 0;
    std::uint64_t checksum = 0;
};

std::uint64_t bytesOf(const std::vector<std::string>& paths) {
    std::uint64_t bytes = 0;
    for (const auto& p : paths)
        bytes += fs::file_size(p);
    return bytes;
}

// The reader: open the guide with its menus and visit every entry they lead to, every text read.
WalkResult walk(const std::string& path) {
    auto ng = quillo::NgFile::opened(path);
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

void baseline(benchmark::State& state, const std::vector<std::string>& paths) {
    for (auto _ : state) {
        for (const auto& path : paths) {
            auto buffer = quillo::bench::readUnscrambled(path);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

// Reading, unscrambling and finding the string ends (the bytes that unscramble to 0).
void stringEnds(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t ends = 0;
    for (auto _ : state) {
        ends = 0;
        for (const auto& path : paths) {
            auto buffer = quillo::bench::readUnscrambled(path);
            ends += quillo::bench::zeroBytes(buffer);
            benchmark::DoNotOptimize(ends);
        }
    }
    state.counters["ends"] = static_cast<double>(ends);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

void reader(benchmark::State& state, const std::vector<std::string>& paths) {
    std::size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        for (const auto& path : paths) {
            const WalkResult r = walk(path);
            entries += r.entries;
            benchmark::DoNotOptimize(r.checksum);
        }
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

// quillo-dump's work: open the guide and dump it in one of its formats.
template <void (*dump)(const quillo::NgFile&, std::ostream&)>
void dumped(benchmark::State& state, const std::vector<std::string>& paths) {
    std::ofstream sink("/dev/null", std::ios::binary);
    for (auto _ : state) {
        for (const auto& path : paths) {
            auto ng = quillo::NgFile::opened(path);
            dump(ng, sink);
            ng.close();
        }
        sink.flush();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytesOf(paths)));
}

using Timed = void (*)(benchmark::State&, const std::vector<std::string>&);

} // namespace

int main(int argc, char** argv) {
    static const std::pair<const char*, Timed> kTimed[] = {
        {"baseline_unscramble", baseline},
        {"baseline_string_ends", stringEnds},
        {"reader_walk", reader},
        {"dump_json", dumped<quillo::dumpGuide>},
        {"dump_text", dumped<quillo::dumpGuideText>},
        {"dump_html", dumped<quillo::dumpGuideHtml>},
    };
    return quillo::bench::runBenchmarks(
        argc, argv, "quillo_bench_reader", QUILLO_SHARED_GUIDES,
        {{"baseline_unscramble", "reader_walk"},
         {"baseline_string_ends", "reader_walk"},
         {"reader_walk", "dump_json"},
         {"reader_walk", "dump_text"},
         {"reader_walk", "dump_html"}},
        [](const quillo::bench::Set& set) {
            for (const auto& [name, timed] : kTimed) {
                const auto paths = set.paths;
                const Timed run = timed;
                benchmark::RegisterBenchmark((std::string(name) + "/" + set.key).c_str(),
                                             [paths, run](benchmark::State& s) { run(s, paths); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        });
}
