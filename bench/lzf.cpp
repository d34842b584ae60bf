// Our LZF beside liblzf on the same corpus, in one run, at the sizes the game compresses (a
// save or a replay) and well beyond: compression and decompression throughput (of uncompressed
// bytes) and compressed size ("size"), summed up at the end as ours / liblzf. Both
// decompressors read the same stream, liblzf's. Repetitions, interleaved, steady the figures on
// a busy machine:
//   bench_lzf --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <lzf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/LZF.h"
#include "fixtures/lzf/Corpus.h"

namespace {

// Small inputs show the cost of setting up a call, large ones the hot loops alone.
constexpr struct {
    const char* name;
    std::size_t bytes;
} kSizes[] = {
    {"64K", std::size_t{64} << 10}, {"1M", std::size_t{1} << 20}, {"8M", std::size_t{8} << 20}};

using Bytes = std::vector<std::uint8_t>;
using Codec = std::size_t (*)(const Bytes& in, Bytes& out);

std::size_t OursCompress(const Bytes& in, Bytes& out) {
    return LZF::lzf_compress(in, out);
}
std::size_t OursDecompress(const Bytes& in, Bytes& out) {
    return LZF::lzf_decompress(in, out);
}
std::size_t PeerCompress(const Bytes& in, Bytes& out) {
    return ::lzf_compress(in.data(), static_cast<unsigned>(in.size()), out.data(),
                          static_cast<unsigned>(out.size()));
}
std::size_t PeerDecompress(const Bytes& in, Bytes& out) {
    return ::lzf_decompress(in.data(), static_cast<unsigned>(in.size()), out.data(),
                            static_cast<unsigned>(out.size()));
}

// Each size is measured on consecutive windows of one corpus of kCorpusSize bytes, a different
// window each iteration: a branch predictor given the same 64 KB over and over learns its
// branches by heart, which favours whichever codec branches more and says nothing about a call
// that sees its input once, as the game's calls do.
constexpr std::size_t kCorpusSize = std::size_t{8} << 20;

struct Window {
    Bytes plain;
    Bytes packed;  // liblzf's compression of plain
};

const std::vector<Window>& WindowsOf(lzf_corpus::Kind kind, std::size_t bytes) {
    static std::map<std::pair<lzf_corpus::Kind, std::size_t>, std::vector<Window>> samples;
    auto it = samples.find({kind, bytes});
    if (it == samples.end()) {
        const Bytes corpus = lzf_corpus::Make(kind, kCorpusSize);
        std::vector<Window> windows;
        for (std::size_t start = 0; start + bytes <= corpus.size(); start += bytes) {
            Window window;
            window.plain.assign(corpus.begin() + start, corpus.begin() + start + bytes);
            window.packed.resize(LZF::MaxCompressedSize(bytes) + 64);
            window.packed.resize(PeerCompress(window.plain, window.packed));
            windows.push_back(std::move(window));
        }
        it = samples.emplace(std::pair{kind, bytes}, std::move(windows)).first;
    }
    return it->second;
}

void Compress(benchmark::State& state, lzf_corpus::Kind kind, std::size_t bytes, Codec codec) {
    const std::vector<Window>& windows = WindowsOf(kind, bytes);
    Bytes out(LZF::MaxCompressedSize(bytes) + 64);
    std::size_t next = 0;
    bool failed = false;
    for (auto _ : state) {
        failed |= codec(windows[next].plain, out) == 0;
        next = next + 1 == windows.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (failed) state.SkipWithError("compression failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    double size = 0;
    for (const Window& window : windows) size += static_cast<double>(codec(window.plain, out));
    state.counters["size"] = size;
}

void Decompress(benchmark::State& state, lzf_corpus::Kind kind, std::size_t bytes, Codec codec) {
    const std::vector<Window>& windows = WindowsOf(kind, bytes);
    Bytes out(bytes);
    std::size_t next = 0;
    bool failed = false;
    for (auto _ : state) {
        failed |= codec(windows[next].packed, out) != bytes;
        next = next + 1 == windows.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    double size = 0;
    for (const Window& window : windows) {
        failed |= codec(window.packed, out) != bytes || out != window.plain;
        size += static_cast<double>(window.packed.size());
    }
    if (failed) state.SkipWithError("decompression gave other bytes");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["size"] = size;
}

std::string Name(const char* direction, lzf_corpus::Kind kind, const char* size,
                 const char* codec) {
    return std::string(direction) + "/" + lzf_corpus::Name(kind) + "/" + size + "/" + codec;
}

// Prints the usual table, then each of our figures against liblzf's (medians over repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With --benchmark_report_aggregates_only the single runs never arrive, only their
            // aggregates; the median stands for them then.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = run.run_name.str();
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) {
                (median ? m_medians[name] : m_rates[name]).push_back(rate->second);
            }
            const auto size = run.counters.find("size");
            if (size != run.counters.end()) m_sizes[name] = size->second;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nours / liblzf       compress speed   decompress speed   compressed size\n");
        for (lzf_corpus::Kind kind : lzf_corpus::kKinds) {
            for (const auto& size : kSizes) {
                const std::string row = std::string(lzf_corpus::Name(kind)) + " " + size.name;
                std::printf("%-18s  %14s   %16s   %15s\n", row.c_str(),
                            Ratio(Median(Name("compress", kind, size.name, "ours")),
                                  Median(Name("compress", kind, size.name, "liblzf")), 3)
                                .c_str(),
                            Ratio(Median(Name("decompress", kind, size.name, "ours")),
                                  Median(Name("decompress", kind, size.name, "liblzf")), 3)
                                .c_str(),
                            Ratio(m_sizes[Name("compress", kind, size.name, "ours")],
                                  m_sizes[Name("compress", kind, size.name, "liblzf")], 4)
                                .c_str());
            }
        }
    }

  private:
    // A pair filtered out of the run has no ratio, rather than a 0/0.
    static std::string Ratio(double ours, double peer, int digits) {
        if (ours <= 0.0 || peer <= 0.0) return "-";
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", digits, ours / peer);
        return text;
    }

    double Median(const std::string& name) {
        const auto median = m_medians.find(name);
        if (median != m_medians.end()) return median->second.back();
        std::vector<double> rates = m_rates[name];
        if (rates.empty()) return 0.0;
        std::sort(rates.begin(), rates.end());
        return rates[rates.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_rates;
    std::map<std::string, std::vector<double>> m_medians;
    std::map<std::string, double> m_sizes;
};

}  // namespace

int main(int argc, char** argv) {
    for (lzf_corpus::Kind kind : lzf_corpus::kKinds) {
        for (const auto& size : kSizes) {
            // Ours and the peer alternate so that drifts of the machine touch both alike.
            benchmark::RegisterBenchmark(Name("compress", kind, size.name, "liblzf").c_str(),
                                         Compress, kind, size.bytes, PeerCompress);
            benchmark::RegisterBenchmark(Name("compress", kind, size.name, "ours").c_str(),
                                         Compress, kind, size.bytes, OursCompress);
            benchmark::RegisterBenchmark(Name("decompress", kind, size.name, "liblzf").c_str(),
                                         Decompress, kind, size.bytes, PeerDecompress);
            benchmark::RegisterBenchmark(Name("decompress", kind, size.name, "ours").c_str(),
                                         Decompress, kind, size.bytes, OursDecompress);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
