// "tekko-tool md5 TEXT": the game's MD5 text of TEXT (upper-cased first), as the game
// computes it.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CMarshal.h"
#include "main/tool/ToolCommand.h"

namespace {

const char* const kUsage =
    "usage: tekko-tool md5 TEXT\n"
    "  prints the MD5 of the UTF-8 bytes of TEXT upper-cased, as 32 upper-case hex digits\n";

int Run(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fputs("tekko-tool: md5: expected one TEXT (quote it if it has spaces)\n", stderr);
        return kToolBadUsage;
    }
    const std::string digest = CMarshal::md5Crypt(args[0]);
    if (digest.empty()) {
        std::fputs("tekko-tool: md5: MD5 is not available\n", stderr);
        return kToolCheckFailed;
    }
    std::printf("%s\n", digest.c_str());
    return kToolOk;
}

const ToolCommand kCommand("md5", "print the game's MD5 text of a text", kUsage, Run);

}  // namespace
