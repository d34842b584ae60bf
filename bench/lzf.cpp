// Our LZF beside liblzf on the same corpus, in one run: compression and decompression
// throughput (of uncompressed bytes) and compressed size ("size"), summed up at the end as
// ours / liblzf. Both decompressors read the same stream, liblzf's. Repetitions, interleaved,
// steady the figures on a busy machine:
//   bench_lzf --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <lzf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/LZF.h"
#include "fixtures/lzf/Corpus.h"

namespace {

constexpr std::size_t kInputSize = 1 << 20;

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

struct Sample {
    Bytes plain;
    Bytes packed;  // liblzf's compression of plain
};

const Sample& SampleOf(lzf_corpus::Kind kind) {
    static std::map<lzf_corpus::Kind, Sample> samples;
    auto it = samples.find(kind);
    if (it == samples.end()) {
        Sample sample;
        sample.plain = lzf_corpus::Make(kind, kInputSize);
        sample.packed.resize(LZF::MaxCompressedSize(kInputSize) + 64);
        sample.packed.resize(PeerCompress(sample.plain, sample.packed));
        it = samples.emplace(kind, std::move(sample)).first;
    }
    return it->second;
}

void Compress(benchmark::State& state, lzf_corpus::Kind kind, Codec codec) {
    const Bytes& plain = SampleOf(kind).plain;
    Bytes out(LZF::MaxCompressedSize(plain.size()) + 64);
    std::size_t size = 0;
    for (auto _ : state) {
        size = codec(plain, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (size == 0) state.SkipWithError("compression failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * plain.size()));
    state.counters["size"] = static_cast<double>(size);
}

void Decompress(benchmark::State& state, lzf_corpus::Kind kind, Codec codec) {
    const Sample& sample = SampleOf(kind);
    Bytes out(sample.plain.size());
    std::size_t size = 0;
    for (auto _ : state) {
        size = codec(sample.packed, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (size != sample.plain.size() || out != sample.plain) {
        state.SkipWithError("decompression gave other bytes");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.plain.size()));
    state.counters["size"] = static_cast<double>(sample.packed.size());
}

// Prints the usual table, then each of our figures against liblzf's (medians over repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end()) m_rates[run.run_name.str()].push_back(rate->second);
            const auto size = run.counters.find("size");
            if (size != run.counters.end()) m_sizes[run.run_name.str()] = size->second;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nours / liblzf   compress speed   decompress speed   compressed size\n");
        for (lzf_corpus::Kind kind : lzf_corpus::kKinds) {
            const std::string name = lzf_corpus::Name(kind);
            std::printf(
                "%-14s  %14.3f   %16.3f   %15.4f\n", name.c_str(),
                Median("compress/" + name + "/ours") / Median("compress/" + name + "/liblzf"),
                Median("decompress/" + name + "/ours") / Median("decompress/" + name + "/liblzf"),
                m_sizes["compress/" + name + "/ours"] / m_sizes["compress/" + name + "/liblzf"]);
        }
    }

  private:
    double Median(const std::string& name) {
        std::vector<double> rates = m_rates[name];
        if (rates.empty()) return 0.0;
        std::sort(rates.begin(), rates.end());
        return rates[rates.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_rates;
    std::map<std::string, double> m_sizes;
};

}  // namespace

int main(int argc, char** argv) {
    for (lzf_corpus::Kind kind : lzf_corpus::kKinds) {
        const std::string name = lzf_corpus::Name(kind);
        // Ours and the peer alternate so that drifts of the machine touch both alike.
        benchmark::RegisterBenchmark(("compress/" + name + "/liblzf").c_str(), Compress, kind,
                                     PeerCompress);
        benchmark::RegisterBenchmark(("compress/" + name + "/ours").c_str(), Compress, kind,
                                     OursCompress);
        benchmark::RegisterBenchmark(("decompress/" + name + "/liblzf").c_str(), Decompress, kind,
                                     PeerDecompress);
        benchmark::RegisterBenchmark(("decompress/" + name + "/ours").c_str(), Decompress, kind,
                                     OursDecompress);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
