// "tekko-tool lzf compress|decompress IN OUT": files to and from raw LZF streams, the format
// any LZF library reads and writes (no header, no stored length).
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/LZF.h"
#include "main/tool/InputFile.h"
#include "main/tool/ToolCommand.h"

namespace {

// The format has no bound of its own and LZF handles any size, but the tool holds IN and OUT
// in memory: IN is read up to this much, far beyond any file the game keeps.
constexpr std::size_t kMaxInput = std::size_t{64} << 20;
// A stream can stand for 88 times its size; the tool will not allocate without bound on the
// say of a file.
constexpr std::size_t kMaxOutput = std::size_t{1} << 30;

const std::string kUsage = fmt::format(
    "usage: tekko-tool lzf compress|decompress IN OUT\n"
    "  compress     writes the bytes of IN to OUT as a raw LZF stream\n"
    "  decompress   writes the bytes the raw LZF stream in IN stands for to OUT\n"
    "IN may be at most {}, and a stream standing for more than {} is refused.\n"
    "Exit 0 on success, 2 on bad usage, an unreadable or unwritable file, a file past those\n"
    "sizes, or an IN that is not an LZF stream.\n",
    InputFile::SizeText(kMaxInput), InputFile::SizeText(kMaxOutput));

using Bytes = std::vector<std::uint8_t>;

int Fail(const std::string& message) {
    std::fprintf(stderr, "tekko-tool: lzf: %s\n", message.c_str());
    return kToolBadUsage;
}

bool WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

int Run(const std::vector<std::string>& args) {
    if (args.size() != 3 || (args[0] != "compress" && args[0] != "decompress")) {
        return Fail("expected compress|decompress IN OUT (see tekko-tool lzf --help)");
    }
    const std::string& inPath = args[1];
    const std::string& outPath = args[2];
    InputFile file(kMaxInput);
    std::string error;
    if (!file.Open(inPath, error)) return Fail(error);
    const std::optional<std::string> text = file.Read(error);
    if (!text) return Fail(error);
    const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(text->data()),
                                              text->size());

    Bytes output;
    if (args[0] == "compress") {
        output.resize(LZF::MaxCompressedSize(input.size()));
        const std::size_t written = LZF::lzf_compress(input, output);
        if (written == 0 && !input.empty()) return Fail("compressing '" + inPath + "' failed");
        output.resize(written);
    } else {
        const std::optional<std::size_t> size = LZF::DecompressedSize(input);
        if (!size) return Fail("'" + inPath + "' is not an LZF stream");
        if (*size > kMaxOutput) {
            return Fail(
                fmt::format("'{}' decompresses to {} bytes, more than the {} the tool "
                            "writes at most",
                            inPath, *size, InputFile::SizeText(kMaxOutput)));
        }
        output.resize(*size);
        if (LZF::lzf_decompress(input, output) != *size) {
            return Fail("decompressing '" + inPath + "' failed");
        }
    }
    if (!WriteAll(outPath, output)) return Fail("cannot write '" + outPath + "'");
    std::printf("%s: %zu -> %zu bytes\n", outPath.c_str(), input.size(), output.size());
    return kToolOk;
}

const ToolCommand kCommand("lzf", "compress or decompress a file as a raw LZF stream",
                           kUsage.c_str(), Run);

}  // namespace
