// Cost of the server's request path on SQLite: the version check every start
// sends, and an authenticated help text once the login is cached (the goal:
// at most twice the version check), each straight through the dispatcher and
// over a kept-alive HTTP connection to the real front.
#include <benchmark/benchmark.h>
#include <unistd.h>

// Asio of Boost 1.74 uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <sstream>
#include <thread>

#include "game/net/MessageLine.h"
#include "game/net/VxCodec.h"
#include "server/ServerApp.h"
#include "server/core/Dispatcher.h"

namespace {

namespace fs = std::filesystem;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Each benchmark builds one message line, encodes it once before timing starts and then sends the
// same bytes in every round. One route calls the dispatcher directly; the other posts over a
// single loopback connection to a running ServerApp. Both share the server that shared() creates
// on first use, with the army already registered by its constructor. Replies are not decoded: the
// direct route ignores their content, and the HTTP route checks just the status.
std::string envelope(const MessageLine& line) {
    const auto bytes = VxCodec::EncodeForHttp(line.str());
    return std::string(bytes.begin(), bytes.end());
}

MessageLine versionCheck() {
    MessageLine line;
    line.add(7).add(4L).add(600L).add(3L).add(5).add(2).add(119).add(1).add(27).add(300);
    line.add("119-7-20261224115959-12345").add(90LL).add("").add("").add("").add(3).add("").add("").add("Desktop");
    return line;
}

// The first four values repeat those registered in the Server constructor, so a change must be
// made in both places.
MessageLine helpText() {
    MessageLine line;
    line.add("ops@ostrevale.example").add("48213957").add("Wei").add(7).add("119-7-20261224115959-12345").add(119);
    line.add(25).add(0).add(600LL).add(90LL).add(3);
    return line;
}

std::string roles() {
    std::string out;
    for (int k = 1; k <= 3; ++k) {
        std::string role = std::to_string(k) + "_1_Guan Yu_0_1_3";
        // Fields 0 to 5 are in the prefix; this adds 6 to 51, making 52 per role. Role 2 gets 120
        // in fields 6 to 14, 22 in field 23, zeros elsewhere and an empty last field, so its text
        // ends in an underscore.
        for (int f = 6; f < 52; ++f) role += "_" + std::string(f == 23 ? std::to_string(20 + k) : f <= 14 ? "120" : f == 51 ? "" : "0");
        out += (k > 1 ? "#" : "") + role;
    }
    return out;
}

// One server for the whole run, with the army Wei registered.
struct Server {
    // Services is built on the store, data and metrics, and the dispatcher on the services, so
    // this order matters. The army is registered before the HTTP thread starts.
    Server() {
        dir = fs::temp_directory_path() / ("ov-bench-server-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        store = server::openStore("sqlite:" + (dir / "bench.db").string(), 4);
        data = std::make_unique<server::ServerData>(server::ServerData::load(OSTREVALE_SOURCE_DIR "/assets"));
        services = std::make_unique<server::Services>(*data, *store, metrics);
        dispatcher = std::make_unique<server::Dispatcher>(*services);
        MessageLine reg;
        reg.add("ops@ostrevale.example").add("48213957").add("Wei").add(7).add("id").add(119).add(0LL).add(0LL);
        reg.add(3).add(0).add(0).add(roles()).add("Desktop");
        dispatcher->handle("vx/createarmy", envelope(reg), "127.0.0.1");
        server::HttpOptions options;
        // Port 0 lets the system pick a free one; overHttp asks the running server which it got.
        options.port = 0;
        options.workers = 4;
        app = std::make_unique<server::ServerApp>(*services, options, log);
        runner = std::thread([this] { app->http().run(false); });
    }
    // stop() has to come before join(), which waits for run() to return.
    ~Server() {
        app->http().stop();
        runner.join();
        app.reset();
        fs::remove_all(dir);
    }
    // Members are destroyed in reverse order, so the dispatcher and services go before the
    // metrics, data and store they were built on.
    fs::path dir;
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::ServerData> data;
    server::Metrics metrics;
    std::unique_ptr<server::Services> services;
    std::unique_ptr<server::Dispatcher> dispatcher;
    std::ostringstream log;
    std::unique_ptr<server::ServerApp> app;
    std::thread runner;
};

Server& shared() {
    static Server s;
    return s;
}

void dispatch(benchmark::State& state, const MessageLine& line, const char* path) {
    Server& s = shared();
    const std::string body = envelope(line);
    for (auto _ : state) benchmark::DoNotOptimize(s.dispatcher->handle(path, body, "127.0.0.1"));
}

void overHttp(benchmark::State& state, const MessageLine& line, const char* target) {
    Server& s = shared();
    net::io_context ioc;
    beast::tcp_stream stream(ioc);
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), s.app->http().port()));
    http::request<http::string_body> req(http::verb::post, target, 11);
    req.set(http::field::host, "127.0.0.1");
    req.body() = envelope(line);
    req.keep_alive(true);
    // Derives Content-Length from the body, so the body must be set first.
    req.prepare_payload();
    // Lives outside the loop because a read may leave bytes in it that belong to the next
    // response.
    beast::flat_buffer buffer;
    for (auto _ : state) {
        http::write(stream, req);
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        if (res.result_int() != 200) state.SkipWithError("not HTTP 200");
    }
}

void BM_VersionCheckDispatch(benchmark::State& state) { dispatch(state, versionCheck(), "vx/chk_ver"); }
void BM_HelpTextCachedLoginDispatch(benchmark::State& state) { dispatch(state, helpText(), "vx/message"); }
void BM_VersionCheckHttp(benchmark::State& state) { overHttp(state, versionCheck(), "/vx/chk_ver"); }
void BM_HelpTextCachedLoginHttp(benchmark::State& state) { overHttp(state, helpText(), "/vx/message"); }

BENCHMARK(BM_VersionCheckDispatch);
BENCHMARK(BM_HelpTextCachedLoginDispatch);
// Wall-clock time, because the server works on other threads while this one waits, and its own CPU
// time would miss that.
BENCHMARK(BM_VersionCheckHttp)->UseRealTime();
BENCHMARK(BM_HelpTextCachedLoginHttp)->UseRealTime();

}  // namespace
