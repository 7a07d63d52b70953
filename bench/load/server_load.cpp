// Long load runs against the real ostrevale-server program, printed as text:
//   slow  (the default) a fresh server on SQLite holds 500 connections that
//         trickle a request one byte a second and 500 that send nothing, while
//         a normal client sends the version check every 10 ms: its latency,
//         the server's resident memory, and when the slow ones were cut off.
//   paced one request body at a fixed rate to a running server over kept-alive
//         connections; open loop, so latency counts from each request's
//         planned start and a stalled server cannot hide behind a slow client.
#include <CLI/CLI.hpp>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

// Asio of Boost 1.74 uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/net/VxCodec.h"

namespace {

namespace fs = std::filesystem;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The q-quantile of a set of samples (nearest rank).
double quantile(std::vector<double> samples, double q) {
    // An empty set gives 0, which also keeps the clamp below from getting an upper bound under its
    // lower one.
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    // The rank counts from 1: q = 0.99 of 250 samples gives ceil(247.5) = 248, so index 247. For q
    // = 0 the rank is 0 and the clamp lifts it to 1, the smallest sample.
    const auto rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
    return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

// Formats one row of the Markdown table whose header runSlow prints, so the columns of both must
// stay in step. The maximum is simply the quantile at 1.0.
std::string latencyRow(const std::string& what, const std::vector<double>& ms) {
    char row[160];
    std::snprintf(row, sizeof row, "| %s | %zu | %.2f | %.2f | %.2f |", what.c_str(), ms.size(), quantile(ms, 0.5),
                  quantile(ms, 0.99), quantile(ms, 1.0));
    return row;
}

// The server's resident memory in KiB, 0 when it cannot be read.
long residentKiB(pid_t pid) {
    // The loop looks for the line that starts with "VmRSS:"; stol skips the blanks after these 6
    // characters and stops at the unit. If the process is gone, the file does not open, the loop
    // does not run and the result is 0.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Room for a thousand and more sockets on both sides (the server inherits it).
void raiseOpenFileLimit() {
    rlimit limit{};
    // Lifts the soft limit to the hard one, which a process may do without extra rights. A failure
    // is ignored, and too low a limit then shows up as failing connections.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// The version check as the title sends it, before any army exists.
std::string versionCheckBody() {
    MessageLine line;
    line.add(7).add(4L).add(600L).add(3L).add(5).add(2).add(119).add(1).add(27).add(300);
    line.add("119-7-20261224115959-12345").add(90LL).add("").add("").add("").add(3).add("").add("").add("Desktop");
    const auto bytes = VxCodec::EncodeForHttp(line.str());
    // Takes every byte that EncodeForHttp returned, a zero tail included, so the Content-Length
    // worked out from this string covers the tail as well.
    return std::string(bytes.begin(), bytes.end());
}

// One kept-alive connection sending the same request again and again.
class Client {
public:
    // Connects at once and throws boost::system::system_error if that fails; runPaced catches it.
    // The body must be set before prepare_payload, which derives Content-Length from it.
    Client(unsigned short port, const std::string& target, const std::string& body)
        : endpoint_(net::ip::make_address("127.0.0.1"), port), stream_(ioc_), request_(http::verb::post, target, 11) {
        request_.set(http::field::host, "127.0.0.1");
        request_.set(http::field::content_type, "application/json; charset=utf-8");
        request_.body() = body;
        request_.keep_alive(true);
        request_.prepare_payload();
        stream_.connect(endpoint_);
    }

    // True for HTTP 200 with an answer the game can read; a broken connection
    // is opened again for the next request.
    bool send() {
        // Blocks until the full answer has been read or the connection fails, so one Client never
        // has two requests under way. A failed request is not sent again; it counts as one
        // failure.
        try {
            http::write(stream_, request_);
            http::response<http::string_body> response;
            // The read may take in more bytes than this answer needs. They stay in buffer_ for the
            // next call, which is why the buffer is a member.
            http::read(stream_, buffer_, response);
            const HttpReply reply{true, static_cast<long>(response.result_int()), response.result_int() == 200, response.body(), {}, {}};
            // A 200 alone is not enough: the body must also decode as an answer.
            const bool ok = HttpAnswer::decode(reply, nullptr).ok;
            // When the server announces that it will close, the new connection is opened right
            // away. That time falls inside send(), so callers measure it as part of this request's
            // latency.
            if (!response.keep_alive()) reconnect();
            return ok;
        } catch (const boost::system::system_error&) {
            reconnect();
            return false;
        }
    }

private:
    void reconnect() {
        beast::error_code ignored;
        stream_.socket().close(ignored);
        // Bytes left from the old connection would otherwise be parsed as the start of the next
        // answer.
        buffer_.clear();
        // An error is dropped here: the next send() then fails on its write, returns false and
        // tries to connect once more.
        stream_.connect(endpoint_, ignored);
    }

    // Declared before stream_, which is built on it, so it is created first and destroyed last.
    net::io_context ioc_;
    tcp::endpoint endpoint_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    http::request<http::string_body> request_;
};

// ---- slow clients -------------------------------------------------------

struct SlowSettings {
    int trickling = 500;
    int silent = 500;
    int perAddress = 50;  // below the server's default cap of 64 per address
    int seconds = 30;
    // Has no command-line option. Over 30 s, one request every 10 ms plans 3000 requests.
    int periodMs = 10;
};

// A connection that sends one byte a second of a request it never finishes,
// or nothing at all, and notes when the server closes it.
struct SlowConnection {
    explicit SlowConnection(net::io_context& ioc) : socket(ioc) {}
    tcp::socket socket;
    bool trickles = false;
    size_t sent = 0;
    Clock::time_point opened;
    // Empty while the connection is open. Being set marks it as closed, which trickle() and
    // closed() both test.
    std::optional<Clock::duration> cutAfter;
    // Where watch() puts whatever the server sends; the value is never looked at.
    char byte = 0;
};

// Opens all the slow connections on the caller's thread, then hands them to one background thread
// that runs ioc_. From then on only that thread touches the connections, so they need no lock;
// other threads read just the atomic open_ and the fixed address count. Reading the cut-off times
// ends that thread first.
class SlowCrowd {
public:
    SlowCrowd(const SlowSettings& s, unsigned short port) : tick_(ioc_) {
        const std::string body = versionCheckBody();
        request_ = "POST /vx/chk_ver HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json; charset=utf-8\r\n"
                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        const tcp::endpoint server(net::ip::make_address("127.0.0.1"), port);
        const int total = s.trickling + s.silent;
        for (int k = 0; k < total; ++k) {
            auto c = std::make_unique<SlowConnection>(ioc_);
            // 127.0.0.2, .3, ...: a few dozen connections from each address.
            const auto from = net::ip::make_address_v4(0x7f000002u + static_cast<unsigned>(k / s.perAddress));
            c->socket.open(tcp::v4());
            // Port 0 lets the system pick a free port; only the source address matters, because it
            // decides whose quota the connection uses.
            c->socket.bind(tcp::endpoint(from, 0));
            c->socket.connect(server);
            c->opened = Clock::now();
            c->trickles = k < s.trickling;
            // The pending read keeps a reference to the connection. Moving the unique_ptr into
            // crowd_ afterwards does not move the object itself, so the reference stays valid.
            watch(*c);
            crowd_.push_back(std::move(c));
        }
        // Division rounded up: 1000 connections at 50 each give 20 addresses, 1001 would give 21.
        addresses_ = (total + s.perAddress - 1) / s.perAddress;
        // Must be set before trickle() and before the thread starts, since both can reach
        // closed(), which counts down from this number.
        open_ = total;
        trickle();
        thread_ = std::thread([this] { ioc_.run(); });
    }
    // The thread must be joined before the members it uses are destroyed. The test is needed
    // because cutAfterSeconds may already have joined it.
    ~SlowCrowd() {
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int open() const { return open_; }
    int addresses() const { return addresses_; }
    // After the thread is stopped: how long each cut connection lasted.
    std::vector<double> cutAfterSeconds(bool trickling) {
        // Stopping the loop and joining the thread makes crowd_ readable here without a lock. It
        // also ends the trickling for good; a second call finds the thread already joined and only
        // collects the times.
        ioc_.stop();
        if (thread_.joinable()) thread_.join();
        std::vector<double> out;
        for (const auto& c : crowd_)
            if (c->trickles == trickling && c->cutAfter) out.push_back(millis(*c->cutAfter) / 1000);
        return out;
    }

private:
    // Keeps one read pending on each connection, so that the server's close is noticed even on a
    // silent one. Data just starts another read; an end of stream or any error counts as the
    // close.
    void watch(SlowConnection& c) {
        c.socket.async_read_some(net::buffer(&c.byte, 1), [this, &c](beast::error_code ec, size_t) {
            if (!ec) return watch(c);  // the server said something; keep listening for the close
            closed(c);
        });
    }
    void closed(SlowConnection& c) {
        // The same close can be seen twice, by the pending read and by a failed write in
        // trickle(). Only the first counts, or open_ would drop by two for one connection.
        if (c.cutAfter) return;
        c.cutAfter = Clock::now() - c.opened;
        --open_;
    }
    // Sends the next byte on every trickling connection that is still open, then sets the timer
    // for another pass. The first pass runs from the constructor. The request line alone, with its
    // line end, is 27 bytes, so after half a minute the server has little more than that.
    void trickle() {
        for (auto& c : crowd_) {
            if (!c->trickles || c->cutAfter || c->sent >= request_.size()) continue;
            beast::error_code ec;
            c->socket.write_some(net::buffer(&request_[c->sent], 1), ec);
            if (ec)
                closed(*c);
            else
                ++c->sent;
        }
        // The second is counted from the end of a pass, so the real period is one second plus the
        // time the pass took. The waiting timer also keeps ioc_.run() from running out of work and
        // returning after all the connections have closed.
        tick_.expires_after(std::chrono::seconds(1));
        tick_.async_wait([this](beast::error_code ec) {
            if (!ec) trickle();
        });
    }

    // The timer and the sockets refer to this context, so it stands first and is destroyed after
    // them.
    net::io_context ioc_;
    net::steady_timer tick_;
    std::string request_;
    // Held by pointer because the handlers keep references to the connections while the vector
    // grows.
    std::vector<std::unique_ptr<SlowConnection>> crowd_;
    // Written by the background thread and read by the normal client's thread and by runSlow.
    std::atomic<int> open_{0};
    int addresses_ = 0;
    std::thread thread_;
};

std::string secondsSpread(std::vector<double> s) {
    if (s.empty()) return "none";
    char text[96];
    // The quantiles at 0, 0.5 and 1 are the first, median and last cut-off.
    std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f s", quantile(s, 0), quantile(s, 0.5), quantile(s, 1));
    return text;
}

// Starts a server, loads it with the crowd and one normal client, and prints the report. Returns 0
// only if no request failed, every slow connection was cut off, all of them were open together for
// at least one sample and the server exited with 0.
int runSlow(const SlowSettings& s) {
    raiseOpenFileLimit();
    // The process id in the name keeps runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("ov-bench-slow-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int failures = 0;
    {
        // The inner block ends before the directory is removed, so the server object, its database
        // and its log are finished with by then.
        servertest::ServerProcess server({"--store", "sqlite:" + (dir / "load.db").string()},
                                         (dir / "server.log").string());
        if (server.url().empty()) {
            std::cerr << "the server did not start; its log: " << (dir / "server.log") << "\n";
            // Returns without removing the directory, so the log named in the message can still be
            // read.
            return 1;
        }
        // Read before any client connects, as the baseline for the later figures.
        const long startKiB = residentKiB(server.pid());
        Client normal(server.port(), "/vx/chk_ver", versionCheckBody());
        SlowCrowd crowd(s, server.port());
        const int total = s.trickling + s.silent;

        // The normal client, on its own thread, tagging each answer with how
        // many slow connections were still open when it was sent.
        struct Sample {
            // Counted from the planned start, not from the moment of sending.
            double ms;
            int slowOpen;
        };
        std::vector<Sample> samples;
        std::thread normalThread([&] {
            const auto start = Clock::now();
            const auto period = std::chrono::milliseconds(s.periodMs);
            const auto end = start + std::chrono::seconds(s.seconds);
            // The plan moves on by a fixed period whatever the answers take. If one answer takes
            // 35 ms with a 10 ms period, the next request starts 25 ms behind its plan and its
            // latency includes those 25 ms.
            for (auto planned = start; planned < end; planned += period) {
                std::this_thread::sleep_until(planned);
                // Read before the request goes out, so a slow connection cut during the request
                // still counts as open for this sample.
                const int slowOpen = crowd.open();
                // A plain int is enough for failures: this thread alone changes it until the join,
                // and the code below reads it afterwards.
                if (!normal.send()) ++failures;
                samples.push_back({millis(Clock::now() - planned), slowOpen});
            }
        });
        long heldPeakKiB = 0, peakKiB = 0;
        for (auto until = Clock::now() + std::chrono::seconds(s.seconds); Clock::now() < until;) {
            const long now = residentKiB(server.pid());
            peakKiB = std::max(peakKiB, now);
            // Only readings taken while the whole crowd is connected count here. Memory is polled
            // every 200 ms, so a shorter peak in between can go unseen.
            if (crowd.open() == total) heldPeakKiB = std::max(heldPeakKiB, now);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // From here on samples and failures belong to this thread again.
        normalThread.join();
        // The time-outs may be longer than the run: give them a minute more.
        for (auto until = Clock::now() + std::chrono::seconds(60); crowd.open() > 0 && Clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long afterKiB = residentKiB(server.pid());
        // Must be read before cutAfterSeconds, which stops the thread that keeps the count up to
        // date.
        const int stillOpen = crowd.open();
        const auto trickled = crowd.cutAfterSeconds(true);
        const auto silent = crowd.cutAfterSeconds(false);
        // The crowd's thread has already ended, so connections that close because the server shuts
        // down are not taken for time-outs.
        const int exitCode = server.stop();

        std::vector<double> held, after, all;
        for (const Sample& sample : samples) {
            all.push_back(sample.ms);
            // Samples sent while the crowd was shrinking, say with 999 of 1000 open, belong to
            // neither group and appear only in the whole run.
            if (sample.slowOpen == total) held.push_back(sample.ms);
            if (sample.slowOpen == 0) after.push_back(sample.ms);
        }
        std::cout << "ostrevale-server on SQLite, its default time-outs and cap of connections per address\n"
                  << "slow: " << s.trickling << " trickling one byte a second and " << s.silent
                  << " silent, from " << crowd.addresses() << " loopback addresses (127.0.0.2 on, " << s.perAddress
                  << " each)\n"
                  << "normal client: the version check every " << s.periodMs << " ms for " << s.seconds << " s, "
                  << samples.size() << " requests, " << failures << " failed\n\n"
                  << "| normal client | requests | p50 ms | p99 ms | max ms |\n|---|---|---|---|---|\n"
                  << latencyRow("all slow connections held", held) << "\n"
                  << latencyRow("after they were cut off", after) << "\n"
                  << latencyRow("whole run", all) << "\n\n"
                  << "server resident memory: start " << startKiB / 1024 << " MiB, peak while held "
                  << heldPeakKiB / 1024 << " MiB, peak " << peakKiB / 1024 << " MiB, after " << afterKiB / 1024
                  << " MiB\n"
                  << "cut off (first / median / last, from their connect): trickling " << trickled.size() << " of "
                  << s.trickling << " at " << secondsSpread(trickled) << "; silent " << silent.size() << " of "
                  << s.silent << " at " << secondsSpread(silent) << "\n"
                  << "server exit code after SIGTERM: " << exitCode << "\n"
                  << "goal, p99 under 50 ms while held: "
                  << (held.empty() ? "not measured, they were never all held" : quantile(held, 0.99) < 50 ? "met" : "missed")
                  << "\n";
        // Added after the report, so the number of failed requests printed above stays free of
        // these conditions. A missed latency goal is printed but does not change the exit code.
        if (stillOpen > 0 || exitCode != 0 || held.empty()) ++failures;
    }
    fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}

// ---- paced load ---------------------------------------------------------

struct PacedSettings {
    unsigned short port = 0;
    std::string target = "/vx/chk_ver";
    std::string bodyFile;
    double rate = 1000;
    int connections = 64;
    int seconds = 10;
};

// Drives a server that is already running, with one thread for each connection, and prints one
// line of results. Returns 1 if the body file cannot be read, a connection cannot be opened or any
// request fails.
int runPaced(const PacedSettings& s) {
    raiseOpenFileLimit();
    std::string body;
    if (!s.bodyFile.empty()) {
        std::ifstream in(s.bodyFile, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << s.bodyFile << "\n";
            return 1;
        }
        // Stream buffer iterators copy the file byte for byte; formatted reading would skip white
        // space.
        body.assign(std::istreambuf_iterator<char>(in), {});
    } else {
        body = versionCheckBody();
    }
    std::vector<std::unique_ptr<Client>> clients;
    try {
        // All the connections are opened before the schedule starts, so connecting is not part of
        // the measured latency, except when a client has to reconnect later.
        for (int k = 0; k < s.connections; ++k) clients.push_back(std::make_unique<Client>(s.port, s.target, body));
    } catch (const boost::system::system_error& e) {
        std::cerr << "cannot connect to port " << s.port << ": " << e.what() << "\n";
        return 1;
    }
    // Each connection sends every `interval`, the connections staggered evenly.
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(s.connections) / s.rate));
    // The start lies 100 ms ahead to give the threads time to come up before their first planned
    // request.
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    const auto end = start + std::chrono::seconds(s.seconds);
    // Per connection: latency from the planned start, how late the client
    // itself was to send (a busy machine shows there, not in the server), and
    // the time from the actual send to the answer.
    std::vector<std::vector<double>> latency(clients.size()), lateness(clients.size()), service(clients.size());
    // Atomic because all the sending threads add to it. The sample vectors need no lock: thread k
    // writes only to element k, and the outer vectors keep their size.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (size_t k = 0; k < clients.size(); ++k)
        threads.emplace_back([&, k] {
            // With 64 connections at 1000 requests per second the interval is 64 ms, and
            // connection k starts k ms after the first. Together they plan one request each
            // millisecond.
            for (auto planned = start + interval * k / clients.size(); planned < end; planned += interval) {
                std::this_thread::sleep_until(planned);
                const auto sent = Clock::now();
                // A connection handles one request at a time. If an answer takes longer than the
                // interval, the next request leaves late, and the delay appears in both lateness
                // and latency.
                if (!clients[k]->send()) ++failures;
                const auto answered = Clock::now();
                lateness[k].push_back(millis(sent - planned));
                service[k].push_back(millis(answered - sent));
                latency[k].push_back(millis(answered - planned));
            }
        });
    for (auto& t : threads) t.join();
    // Runs until the last thread is done, so answers that come in after the planned end lower the
    // achieved rate.
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    auto merged = [](const std::vector<std::vector<double>>& parts) {
        std::vector<double> all;
        for (const auto& samples : parts) all.insert(all.end(), samples.begin(), samples.end());
        return all;
    };
    // Merged only after all the threads have been joined. The quantiles then cover the requests of
    // all connections as one set.
    const std::vector<double> all = merged(latency), late = merged(lateness), served = merged(service);
    std::printf("paced %s connections=%d rate=%.0f seconds=%d requests=%zu failed=%d achieved=%.0f p50=%.2fms "
                "p99=%.2fms max=%.2fms client-late-p99=%.2fms from-send-p99=%.2fms\n",
                s.target.c_str(), s.connections, s.rate, s.seconds, all.size(), failures.load(),
                static_cast<double>(all.size()) / took, quantile(all, 0.5), quantile(all, 0.99), quantile(all, 1),
                quantile(late, 0.99), quantile(served, 0.99));
    return failures == 0 ? 0 : 1;
}

}  // namespace

// SIGPIPE is ignored, so writing to a connection that the server has closed gives an error, which
// send() and trickle() handle, instead of ending the program.
int main(int argc, char** argv) {
    ::signal(SIGPIPE, SIG_IGN);
    CLI::App cli{"Load runs against ostrevale-server"};
    // No subcommand is allowed too, and then runSlow gets the default settings.
    cli.require_subcommand(0, 1);
    SlowSettings slow;
    auto* slowCommand = cli.add_subcommand("slow", "slow and silent clients beside a normal one (the default)");
    slowCommand->add_option("--trickling", slow.trickling, "connections sending one byte a second")
        ->check(CLI::Range(0, 10000));
    slowCommand->add_option("--silent", slow.silent, "connections sending nothing")->check(CLI::Range(0, 10000));
    // The lower bound of 1 matters, because SlowCrowd divides by this value.
    slowCommand->add_option("--per-address", slow.perAddress, "slow connections from each loopback address")
        ->check(CLI::Range(1, 1000));
    slowCommand->add_option("--seconds", slow.seconds, "how long the normal client runs")->check(CLI::Range(1, 3600));
    PacedSettings paced;
    auto* pacedCommand = cli.add_subcommand("paced", "a fixed request rate to a running server");
    pacedCommand->add_option("--port", paced.port, "the server's loopback port")->required();
    pacedCommand->add_option("--target", paced.target, "the path to post to")->capture_default_str();
    pacedCommand->add_option("--body", paced.bodyFile, "file with the request body (default: a version check)");
    // The lower bound keeps the rate above zero, since the send interval is the number of
    // connections divided by it.
    pacedCommand->add_option("--rate", paced.rate, "requests per second")->required()->check(CLI::Range(1.0, 1e7));
    pacedCommand->add_option("--connections", paced.connections)->capture_default_str()->check(CLI::Range(1, 4096));
    pacedCommand->add_option("--seconds", paced.seconds)->capture_default_str()->check(CLI::Range(1, 3600));
    // On a bad argument or a request for help this macro prints the message and returns from main.
    CLI11_PARSE(cli, argc, argv);
    return pacedCommand->parsed() ? runPaced(paced) : runSlow(slow);
}
