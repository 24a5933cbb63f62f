// No cliff at the whole-file limit: a search that finds nothing in one large guide, and the text
// dump of it, at sizes below and above the 512 MiB up to which a guide is read whole (above it
// the guide is mapped), each against a raw scan of the same file in the same run: read whole,
// unscrambled (XOR 0x1A) and searched with memmem. The ratios are printed per size, and the
// dump's time per MiB at each size against its time per MiB at the smallest.
//
//   quillo_bench_large [--sizes-mb=256,520,1024] [--sparse] [benchmark flags]
//
// Each guide is written by the test-support writer into a temporary folder and made exactly its
// size; with --sparse only its first 64 MiB hold records, the rest is a hole (no disk taken).

#include "bench_support.h"
#include "guide-writer/guide_writer.h"
#include "guide/mapping_guard.h"
#include "guide/ng_file.h"
#include "match/library_search.h"
#include "quillo-dump/guide_dump.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr std::string_view kAbsent = "quillo-absent-text";

void rawScan(benchmark::State& state, const std::string& path) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto buffer = quillo::bench::readUnscrambled(path);
        bytes = static_cast<std::int64_t>(buffer.size());
        const void* hit = ::memmem(buffer.data(), buffer.size(), kAbsent.data(), kAbsent.size());
        benchmark::DoNotOptimize(hit);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// What quillo-grep does with one guide: the engine's search of lists and texts, on one thread.
void search(benchmark::State& state, const std::string& path) {
    const std::u16string needle(kAbsent.begin(), kAbsent.end());
    const auto matcher = std::get<quillo::Matcher>(quillo::Matcher::compile(needle, {}));
    quillo::LibrarySearchOptions options;
    options.threads = 1;
    for (auto _ : state) {
        const auto result = quillo::searchGuides({path}, matcher, options);
        if (!result.hits.empty() || !result.failures.empty())
            state.SkipWithError("hits or failures");
        benchmark::DoNotOptimize(result.hits.size());
    }
}

// Counts what is written and keeps none of it.
class CountingBuffer final : public std::streambuf {
public:
    std::size_t count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++count;
        return traits_type::not_eof(c);
    }
};

// What quillo-dump --format text does.
void dumpText(benchmark::State& state, const std::string& path) {
    std::size_t written = 0;
    for (auto _ : state) {
        const quillo::NgFile ng = quillo::NgFile::mapWhole(path);
        CountingBuffer buffer;
        std::ostream out(&buffer);
        quillo::dumpGuideText(ng, out);
        written = buffer.count;
    }
    state.counters["written_mb"] = static_cast<double>(written) / (1 << 20);
}

bool writeGuide(const std::string& path, std::size_t megabytes, bool sparse) {
    const std::size_t written = sparse ? std::min<std::size_t>(megabytes, 64) : megabytes;
    if (!quillo::testing::writeFile(path, quillo::testing::makeLargeGuide(written << 20, 11)))
        return false;
    std::error_code error;
    fs::resize_file(path, static_cast<std::uintmax_t>(megabytes) << 20, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    auto args = quillo::bench::withDefaults(argc, argv);
    int count = static_cast<int>(args.size() - 1);
    benchmark::Initialize(&count, args.data());
    // Mapped as the tools map them, which say how to end when a mapped file is cut short.
    quillo::onMappedFileCutShort("quillo_bench_large: a guide was cut short while it was read\n",
                                 2);

    std::vector<std::size_t> sizes = {256, 520, 1024};
    bool sparse = false;
    for (int i = 1; i < count; ++i) {
        const std::string_view a = args[static_cast<std::size_t>(i)];
        if (a.starts_with("--sizes-mb=")) {
            sizes = quillo::bench::sizesOf(a.substr(11));
        } else if (a == "--sparse") {
            sparse = true;
        } else {
            std::fprintf(stderr, "usage: quillo_bench_large [--sizes-mb=N,...] [--sparse] "
                                 "[benchmark flags]\n");
            return 2;
        }
    }
    if (sizes.empty()) {
        std::fprintf(stderr, "quillo_bench_large: no sizes\n");
        return 2;
    }

    const quillo::bench::TemporaryFolder folder;
    std::vector<std::pair<std::string, std::size_t>> guides;
    for (const std::size_t mb : sizes) {
        const std::string path = (folder.path / ("large" + std::to_string(mb) + ".ng")).string();
        if (!writeGuide(path, mb, sparse)) {
            std::fprintf(stderr, "quillo_bench_large: cannot write %s\n", path.c_str());
            return 1;
        }
        const std::string key = std::to_string(mb) + "mb";
        guides.emplace_back(key, mb);
        const auto add = [&](const std::string& name,
                             void (*run)(benchmark::State&, const std::string&)) {
            benchmark::RegisterBenchmark((name + "/" + key).c_str(),
                                         [path, run](benchmark::State& s) { run(s, path); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        };
        add("raw_scan", rawScan);
        add("search_no_hit", search);
        add("dump_text", dumpText);
    }

    quillo::bench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto median = [&reporter](const std::string& name) -> std::optional<double> {
        const auto seconds = reporter.median(name);
        return seconds ? std::optional(*seconds * 1e3) : std::nullopt;
    };

    std::printf("\nwhole-file limit: 512 MiB (above it a guide is mapped)%s\n",
                sparse ? "; guides of 64 MiB of records and a hole" : "");
    std::optional<double> firstPerMb;
    for (const auto& [key, mb] : guides) {
        const auto raw = median("raw_scan/" + key);
        const auto found = median("search_no_hit/" + key);
        const auto dumped = median("dump_text/" + key);
        if (raw && found)
            std::printf("%s: no-hit search %.1f ms, %.2f times the raw scan (%.1f ms)\n",
                        key.c_str(), *found, *found / *raw, *raw);
        if (dumped) {
            const double perMb = *dumped / static_cast<double>(mb);
            if (!firstPerMb) firstPerMb = perMb;
            std::printf("%s: text dump %.1f ms, %.2f ms per MiB, %.2f times the per MiB of the "
                        "smallest\n",
                        key.c_str(), *dumped, perMb, perMb / *firstPerMb);
        }
    }
    return 0;
}
