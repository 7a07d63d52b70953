// vxtool md5: the digests the data-file check compares, one line per file in
// the form "<32 hex digits>  <file>".
#include <iostream>

#include "game/net/VxMD5.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

int run(const std::vector<std::string>& args) {
    if (args.empty()) return usageError("md5", "needs at least one FILE");
    int status = kExitOk;
    for (const std::string& path : args) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!readBytes(path, bytes, error)) {
            status = fail(error);
            continue;
        }
        std::cout << VxMD5::hexDigest(bytes) << "  " << path << "\n";
    }
    return status;
}

const CommandRegistrar registrar({"md5", "FILE...", "MD5 of each file's stored bytes, in lower-case hex",
                                  run});

}  // namespace
}  // namespace vxtool
