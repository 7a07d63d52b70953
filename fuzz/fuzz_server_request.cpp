// Any request line on any path the server answers, through dispatch and
// every handler it reaches, on a real SQLite store: never a crash,
// always HTTP 200 with a decodable answer whose first field is a number, and
// a refusal always carries its text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "game/net/FieldSplit.h"
#include "game/net/VxCodec.h"
#include "server/core/Dispatcher.h"
#include "server/handlers/Handlers.h"

namespace {

struct Server {
    Server() {
        dir = std::filesystem::temp_directory_path() / ("ov-fuzz-server-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store = server::openStore("sqlite:" + (dir / "fuzz.db").string(), 1);
        data = std::make_unique<server::ServerData>(server::ServerData::load(OSTREVALE_SOURCE_DIR "/assets"));
        server::seedNpcArmies(*store, *data);
        server::seedProvinces(*store, *data);
        services = std::make_unique<server::Services>(*data, *store, metrics);
        dispatcher = std::make_unique<server::Dispatcher>(*services);
    }
    ~Server() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::ServerData> data;
    server::Metrics metrics;
    std::unique_ptr<server::Services> services;
    std::unique_ptr<server::Dispatcher> dispatcher;
};

const char* const kPaths[] = {"vx/chk_ver",   "vx/createarmy",   "vx/useincode", "vx/incode",     "vx/message",
                              "vx/armysync",  "vx/levelup",      "vx/signin",    "vx/enemylist",  "vx/enemylistlg",
                              "vx/roleinfo",  "vx/setfriend",    "vx/savelist",  "vx/battlereport",
                              // Tools, shops and equipment.
                              "vx/mytools",   "vx/usetool",      "vx/equlvinfo", "vx/equlvup",    "vx/equchange",
                              "vx/toollist",  "vx/toolbuy",      "vx/equlist",   "vx/orelist",    "vx/equbuy",
                              "vx/orebuy",
                              // Provinces and the province war.
                              "vx/zhoulist",  "vx/zhouinfo",     "vx/tactics",   "vx/savelistzhou", "vx/enemylistzhou",
                              "vx/armyinfo",  "vx/roleinfozhou", "vx/battlereportzhou",
                              // Leagues.
                              "vx/lginfo",    "vx/lgmember",     "vx/lgarmylist", "vx/lglist",    "vx/lgedit",
                              "vx/armyinfopop", "vx/lggive"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server s;
    if (size == 0) return 0;
    const std::string path = kPaths[data[0] % (sizeof kPaths / sizeof kPaths[0])];
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    // Both ways in: the line as a handler reads it, and as a body on the wire.
    const server::Reply reply = (data[0] & 0x80) ? s.dispatcher->handle(path, line, "192.0.2.1")
                                                 : s.dispatcher->handleLine(path, line, "192.0.2.1");
    FUZZ_CHECK(reply.status == 200);
    const std::string answer = VxCodec::DecodeForHttp(reply.body);
    const auto fields = FieldSplit::split(answer, '^');
    FUZZ_CHECK(fields.size() >= 2);
    FUZZ_CHECK(!fields.back().empty());
    FUZZ_CHECK(std::to_string(reply.result) == fields[0]);
    if (path != "vx/chk_ver" || fields.size() == 2) FUZZ_CHECK(reply.result != 0 || fields.size() >= 3);
    return 0;
}
