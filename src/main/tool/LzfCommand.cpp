// "tekko-tool lzf compress|decompress IN OUT": files to and from raw LZF streams, the format
// any LZF library reads and writes (no header, no stored length).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/LZF.h"
#include "main/tool/ToolCommand.h"

namespace {

const char* const kUsage =
    "usage: tekko-tool lzf compress|decompress IN OUT\n"
    "  compress     writes the bytes of IN to OUT as a raw LZF stream\n"
    "  decompress   writes the bytes the raw LZF stream in IN stands for to OUT\n"
    "Exit 0 on success, 2 on bad usage, an unreadable or unwritable file, or an IN that is\n"
    "not an LZF stream.\n";

// A stream can stand for 88 times its size; the tool will not allocate without bound on the
// say of a file.
constexpr std::size_t kMaxOutput = std::size_t{1} << 30;

using Bytes = std::vector<std::uint8_t>;

int Fail(const std::string& message) {
    std::fprintf(stderr, "tekko-tool: lzf: %s\n", message.c_str());
    return kToolBadUsage;
}

bool ReadAll(const std::string& path, Bytes& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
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
    Bytes input;
    if (!ReadAll(inPath, input)) return Fail("cannot read '" + inPath + "'");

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
            return Fail("'" + inPath + "' decompresses to " + std::to_string(*size) +
                        " bytes, more than the tool handles");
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

const ToolCommand kCommand("lzf", "compress or decompress a file as a raw LZF stream", kUsage, Run);

}  // namespace
