// vxtool table: a scrambled data table shown as the CSV the game reads from
// it, row by row, cells joined by commas.
#include <iostream>

#include "game/data/CsvUtil.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) return usageError("table", "needs one FILE.vxk");
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readBytes(args[0], bytes, error)) return fail(error);
    VxCodec::Decode(bytes.data(), bytes.data(), bytes.size(), CodecSettings::kTableKey);
    CsvUtil::Table table = CsvUtil::parse(std::string(bytes.begin(), bytes.end()));
    std::string out;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int col = 0; col < table.cellCount(row); ++col) {
            if (col > 0) out.push_back(',');
            out.append(table.cell(row, col));
        }
        out.push_back('\n');
    }
    std::cout << out;
    std::cout.flush();
    return std::cout ? kExitOk : fail("cannot write to standard output");
}

const CommandRegistrar registrar({"table", "FILE.vxk", "print a scrambled data table (key type 2) as CSV",
                                  run});

}  // namespace
}  // namespace vxtool
