// tekko-tool's lzf and md5 commands, run as the program they are.
#include <gtest/gtest.h>
#include <lzf.h>
#include <unistd.h>

#include <algorithm>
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

class ToolLzf : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::path(::testing::TempDir()) /
                ("tekko-tool-lzf-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ec;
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
    Write("broken", {0x00, 'a', 0x20, 0x05});  // refers back before the start
    const std::vector<std::vector<std::string>> cases = {
        {"lzf"},
        {"lzf", "compress", PathOf("plain")},
        {"lzf", "squash", PathOf("plain"), PathOf("out")},
        {"lzf", "compress", PathOf("missing"), PathOf("out")},
        {"lzf", "decompress", PathOf("broken"), PathOf("out")},
        {"lzf", "compress", PathOf("plain"), PathOf("no-such-folder/out")},
        {"md5"},
        {"md5", "a", "b"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const ToolRun run = Run(args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_EQ(run.err.rfind("tekko-tool: ", 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(fs::exists(PathOf("out")));
}

TEST_F(ToolLzf, Md5PrintsTheDigestOfTheUpperCasedText) {
    const ToolRun run = Run({"md5", "hello"});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.out, "EB61EEAD90E3B899C6BCBE27AC581660\n");
    EXPECT_EQ(Run({"md5", "HELLO"}).out, run.out);
}

TEST_F(ToolLzf, HelpDescribesTheCommands) {
    for (const char* command : {"lzf", "md5"}) {
        const ToolRun run = Run({command, "--help"});
        EXPECT_EQ(run.nExit, 0);
        EXPECT_EQ(run.out.rfind(std::string("usage: tekko-tool ") + command, 0), 0u) << run.out;
    }
}

}  // namespace
