// tekko-tool's lzf and md5 commands, run as the program they are.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <lzf.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixtures/lzf/Corpus.h"
#include "support/ToolRunner.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using testing_support::ToolRun;

// Gives each test a folder of its own, named after the process id and the test, so that tests
// running side by side do not touch each other's files.
class ToolLzf : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::path(::testing::TempDir()) /
                ("tekko-tool-lzf-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run may carry the same
        // name.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up does not fail a test that
        // passed.
        fs::remove_all(m_dir, ec);
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream file(PathOf(name), std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    ToolRun Run(const std::vector<std::string>& args) const {
        return testing_support::RunTool(args, m_dir.string());
    }

    fs::path m_dir;
};

TEST_F(ToolLzf, CompressesToAStreamLiblzfReadsAndDecompressesItBack) {
    // Size 0 checks that an empty file makes the round trip. The liblzf check is left out for it,
    // as there is nothing to unpack and lzf_decompress returns 0 for errors.
    for (std::size_t size : {0, 100000}) {
        SCOPED_TRACE(size);
        const Bytes original = lzf_corpus::Make(lzf_corpus::Kind::Text, size);
        Write("plain", original);

        const ToolRun compress = Run({"lzf", "compress", PathOf("plain"), PathOf("packed")});
        ASSERT_EQ(compress.nExit, 0) << compress.err;
        EXPECT_EQ(compress.err, "");
        const std::string packed = testing_support::ReadWholeFile(PathOf("packed"));
        if (size > 0) {
            ASSERT_LT(packed.size(), original.size());
            // The buffer has exactly the original size. A stream that unpacks to more makes liblzf
            // return 0, and one that unpacks to less returns a smaller count.
            Bytes peer(size);
            EXPECT_EQ(::lzf_decompress(packed.data(), static_cast<unsigned>(packed.size()),
                                       peer.data(), static_cast<unsigned>(peer.size())),
                      size);
            EXPECT_EQ(peer, original);
        }

        const ToolRun decompress = Run({"lzf", "decompress", PathOf("packed"), PathOf("back")});
        ASSERT_EQ(decompress.nExit, 0) << decompress.err;
        const std::string back = testing_support::ReadWholeFile(PathOf("back"));
        EXPECT_EQ(Bytes(back.begin(), back.end()), original);
    }
}

TEST_F(ToolLzf, BadUsageAndBadInputExitTwoWithOneLine) {
    Write("plain", lzf_corpus::Make(lzf_corpus::Kind::Text, 1000));
    // 0x00 introduces a run of one literal, 'a'. 0x20 0x05 then asks for three bytes from six
    // back, when only one has been written.
    Write("broken", {0x00, 'a', 0x20, 0x05});  // refers back before the start
    const std::vector<std::vector<std::string>> cases = {
        {"lzf"},
        {"lzf", "compress", PathOf("plain")},
        {"lzf", "squash", PathOf("plain"), PathOf("out")},
        {"lzf", "compress", PathOf("missing"), PathOf("out")},
        {"lzf", "decompress", PathOf("broken"), PathOf("out")},
        {"lzf", "compress", PathOf("plain"), PathOf("no-such-folder/out")},
        {"lzf", "compress", m_dir.string(), PathOf("out")},
        {"lzf", "decompress", m_dir.string(), PathOf("out")},
        {"md5"},
        {"md5", "a", "b"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2);
        // rfind with position 0 matches only at the start, so this tests for a prefix.
        EXPECT_EQ(run.err.rfind("tekko-tool: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // The cases share the name "out", so one check after the loop shows that none of the failures
    // left an output file behind.
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

TEST_F(ToolLzf, ReadsAtMost64MiBAndSaysSo) {
    // 64 << 20 is 67108864 bytes. The first pass uses exactly that and must succeed, and the
    // second has one byte more and must be refused.
    constexpr std::uintmax_t kCap = std::uintmax_t{64} << 20;
    for (const auto& [size, nExit] : {std::pair{kCap, 0}, {kCap + 1, 2}}) {
        SCOPED_TRACE(size);
        // The first pass leaves a packed file, which would make the second look as if it had
        // written one.
        fs::remove(PathOf("packed"));
        // Sparse: it reads as zeros.
        std::ofstream(PathOf("zeros")).close();
        // resize_file needs a file that exists, which is why an empty one is made first. Growing
        // it spares the test from writing 64 MiB.
        fs::resize_file(PathOf("zeros"), size);
        const ToolRun run = Run({"lzf", "compress", PathOf("zeros"), PathOf("packed")});
        EXPECT_EQ(run.nExit, nExit) << run.err;
        EXPECT_EQ(fs::exists(PathOf("packed")), nExit == 0);
        if (nExit != 0) {
            EXPECT_EQ(run.err, "tekko-tool: lzf: '" + PathOf("zeros") +
                                   "' is larger than the 64 MiB the tool reads at most\n");
        }
    }
    // A pipe has no size to go by: the reading itself stops past the cap.
    const std::string pipe = PathOf("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Opening a pipe for writing blocks until someone opens it for reading. The writing
        // therefore happens in a child process, while the parent starts the tool that reads.
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        static const char zeros[1 << 16] = {};
        for (std::uintmax_t left = kCap + 1; fd >= 0 && left > 0;) {
            // A write may take less than it was offered, so only what went through is subtracted.
            // In full blocks of 65536 bytes the cap takes 1024 writes, and min cuts the last one
            // to the single byte past it.
            const ssize_t n = ::write(fd, zeros, std::min<std::uintmax_t>(left, sizeof zeros));
            if (n <= 0) break;
            left -= static_cast<std::uintmax_t>(n);
        }
        ::_exit(0);
    }
    const ToolRun piped = Run({"lzf", "compress", pipe, PathOf("piped")});
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // The tool must refuse the input by counting what it reads, with the same exit code and
    // message as for a file that is too large.
    EXPECT_EQ(piped.nExit, 2);
    EXPECT_NE(piped.err.find("' is larger than the 64 MiB"), std::string::npos) << piped.err;
    EXPECT_NE(Run({"lzf", "--help"})
                  .out.find("IN may be at most 64 MiB, and a stream standing "
                            "for more than 1 GiB is refused."),
              std::string::npos);
}

TEST_F(ToolLzf, Md5PrintsTheDigestOfTheUpperCasedText) {
    const ToolRun run = Run({"md5", "hello"});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.out, "EB61EEAD90E3B899C6BCBE27AC581660\n");
    // Both spellings must give the same digest, which shows that the text is upper-cased before it
    // is hashed.
    EXPECT_EQ(Run({"md5", "HELLO"}).out, run.out);
}

TEST_F(ToolLzf, HelpDescribesTheCommands) {
    for (const char* command : {"lzf", "md5"}) {
        const ToolRun run = Run({command, "--help"});
        EXPECT_EQ(run.nExit, 0);
        // Help goes to standard output with exit code 0, while bad usage goes to standard error
        // with 2.
        EXPECT_EQ(run.out.rfind(std::string("usage: tekko-tool ") + command, 0), 0u) << run.out;
    }
}

}  // namespace
