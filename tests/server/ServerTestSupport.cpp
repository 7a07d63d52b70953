// Server test support.
#include "ServerTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "HttpClient.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"
#include "ThrowawayPostgres.h"
#include "server/handlers/Handlers.h"

namespace servertest {

namespace fs = std::filesystem;

// Builds the texts and request lines the server tests send, and runs a server inside the test
// process to receive them. Role texts are joined with "_" and nest inside lists joined with "#",
// which the line builders place as single fields among fixed values. A line then travels either
// through postTo to a separate server process or through ServerTest::post to the fixture's
// dispatcher, and both routes decode the answer with HttpAnswer. The fixture creates store, data,
// services and dispatcher in that order, since each later one is built from earlier ones.
std::string roleText(int recordNo, int oldId, int level, long long exp) {
    std::vector<std::string> f(52, "0");
    f[0] = std::to_string(recordNo);
    f[1] = std::to_string(oldId);
    f[2] = "Guan Yu";
    f[4] = std::to_string(level);
    f[5] = "3";
    // Fields 6 to 14, nine in all, get the same value.
    for (int k = 6; k <= 14; ++k) f[static_cast<size_t>(k)] = "120";
    f[21] = std::to_string(exp);
    f[23] = std::to_string(oldId);
    // The last field is empty, so the text ends in a separator: 52 fields, 51 underscores.
    f[51] = "";
    std::string out;
    for (size_t k = 0; k < f.size(); ++k) out += (k ? "_" : "") + f[k];
    return out;
}

std::string rolesText(int n) {
    std::string out;
    for (int k = 1; k <= n; ++k) {
        // The first two IDs are fixed and the rest follow from the position: rolesText(3) gives
        // 91, 24 and 27, with experience 100, 200 and 300. For n = 0 the text is empty.
        const int oldId = k == 1 ? 91 : k == 2 ? 24 : 24 + k;
        out += (k > 1 ? "#" : "") + roleText(k, oldId, 1, 100 * k);
    }
    return out;
}

std::string envText(const std::string& name, const std::string& password, int n) {
    std::vector<std::string> f(57, "0");
    f[0] = "119";
    f[1] = name;
    f[2] = password;
    f[3] = kEmail;
    // The count is written as given and is not checked against any roles text, so a caller passes
    // the same n to rolesText.
    f[4] = std::to_string(n);
    f[7] = "1-2-3";
    f[24] = "";
    f[56] = "END";
    std::string out;
    for (size_t k = 0; k < f.size(); ++k) out += (k ? "#" : "") + f[k];
    return out;
}

MessageLine registerLine(const std::string& name, const std::string& password, const std::string& roles) {
    // The server tells fields apart by position, so a field added or moved here shifts the meaning
    // of those after it.
    MessageLine line;
    line.add(kEmail).add(password).add(name).add(7).add("119-7-20261224115959-12345").add(119);
    line.add(300LL).add(0LL).add(3).add(0).add(0).add(roles).add("Desktop");
    return line;
}

MessageLine versionLine(const std::string& name, const std::string& password, const std::string& env,
                        const std::string& roles) {
    MessageLine line;
    line.add(7).add(4L).add(600L).add(3L).add(5).add(2).add(119).add(1).add(27).add(300);
    line.add("119-7-20261224115959-12345").add(90LL).add(name).add(kEmail).add(password).add(3);
    line.add(env).add(roles).add("Desktop");
    return line;
}

MessageLine issueCodeLine(const std::string& name, const std::string& password, const std::string& env,
                          const std::string& roles) {
    MessageLine line;
    line.add(kEmail).add(password).add(name).add(env).add(roles).add(7).add("119-7-20261224115959-12345");
    line.add(119).add(600LL).add(90LL).add(3);
    return line;
}

MessageLine useCodeLine(const std::string& name, const std::string& code, const std::string& installId) {
    MessageLine line;
    line.add(name).add(code).add(7).add(installId).add(119).add(300LL).add(0LL).add(3);
    return line;
}

MessageLine helpLine(const std::string& name, const std::string& password, int number) {
    MessageLine line;
    line.add(kEmail).add(password).add(name).add(7).add("119-7-20261224115959-12345").add(119);
    line.add(number).add(0).add(600LL).add(90LL).add(3);
    return line;
}

std::string workEntry(int recordNo, int oldId) {
    std::string e = roleText(recordNo, oldId);
    // The role text already has 52 fields, so these make 62. Its empty last field shows as a
    // double underscore before the first zero.
    for (int k = 0; k < 10; ++k) e += "_0";
    return e;
}

namespace {
MessageLine commonHead(const std::string& name) {
    MessageLine line;
    // The password is fixed, so lines built on this head fit armies registered with the default
    // one, as registerArmy does.
    line.add(kEmail).add(kPassword).add(name).add(7).add("119-7-20261224115959-12345").add(119);
    return line;
}
}  // namespace

MessageLine lobbyLine(const std::string& name, int page, int kind, const std::string& box, const std::string& email) {
    MessageLine line = commonHead(name);
    line.add(page).add(kind).add(box).add(email).add(600LL).add(90LL).add(3);
    return line;
}

MessageLine roleInfoLine(const std::string& name, const std::string& key, int mode, const std::string& list,
                         const std::string& texts) {
    MessageLine line = commonHead(name);
    line.add(key).add(mode).add(600LL).add(90LL).add(3).add(700LL).add(50L).add(3000L);
    // Outside mode 2 the texts are dropped but their empty field stays, which keeps the later
    // fields in place.
    line.add(list).add(mode == 2 ? texts : "").add("").add("SER-1");
    return line;
}

MessageLine friendLine(const std::string& name, const std::string& key, int state) {
    MessageLine line = commonHead(name);
    line.add(key).add(state).add(600LL).add(90LL).add(3);
    return line;
}

MessageLine saveListLine(const std::string& name, int kind, const std::string& list, const std::string& entries) {
    // Does not start from commonHead, because the list fields come right after the name here.
    MessageLine line;
    line.add(kEmail).add(kPassword).add(name).add(kind).add(list).add(entries);
    line.add(7).add("119-7-20261224115959-12345").add(119).add(600LL).add(90LL).add(3);
    line.add(700LL).add(50L).add(3000L).add("");
    return line;
}

MessageLine reportLine(const std::string& name, const std::string& key, const DuelReport& r) {
    MessageLine line = commonHead(name);
    line.add(r.opponent).add(r.result).add(600LL).add(90LL).add(3).add(key).add(r.recruits);
    line.add(r.turns).add(r.heads).add(r.exp).add(412).add(233);
    return line;
}

std::vector<std::string> postTo(unsigned short port, const std::string& path, const MessageLine& line) {
    TestConnection c("127.0.0.1", port);
    const auto bytes = VxCodec::EncodeForHttp(line.str());
    const auto answer = c.request("POST", path, std::string(bytes.begin(), bytes.end()));
    // Unlike ServerTest::post, an answer with another status is still handed to the decoder,
    // marked as not succeeded.
    HttpReply reply{true, answer.status, answer.status == 200, answer.body, {}, {}};
    return HttpAnswer::decode(reply, nullptr).fields;
}

std::string tapAndWait(int tag) {
    return "tap " + std::to_string(tag) + "\nframes 5\nwait-idle 3000\nframes 30\n";
}

std::string buyOffer(int offer, const std::string& confirmation, const std::string& result) {
    // The confirmation is checked before tag 1 is tapped, as that tap makes the purchase and
    // brings up the result.
    return "tap " + std::to_string(offer) + "\nframes 30\nexpect-text " + confirmation + "\n" + tapAndWait(1) +
           "expect-text " + result + "\n";
}

std::string tempFolder(const std::string& what) {
    // Null outside a running test, so this can be called only from a test or its fixture.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process ID and test name keep tests that run at the same time out of each other's folders.
    // Two calls with the same word in one test share a folder, and the second empties it.
    std::string name = "ov-server-" + what + "-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" +
                       info->name();
    // Parameterised tests have "/" in their names: keep it one folder.
    std::replace(name.begin(), name.end(), '/', '-');
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

bool makeCertificates(const std::string& dir) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(dir + "/ext.cnf") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
    const std::string d = dir + "/";
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    // The order matters: the third command signs the second's request with the key and certificate
    // from the first.
    const std::string commands[] = {
        "openssl req -x509" + key + "-keyout " + d + "ca.key -out " + d + "ca.pem -days 2 -subj /CN=OstrevaleTestCA",
        "openssl req" + key + "-keyout " + d + "server.key -out " + d + "server.csr -subj /CN=127.0.0.1",
        "openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d + "ca.key -CAcreateserial -out " +
            d + "server.pem -days 2 -extfile " + d + "ext.cnf",
    };
    // Each command overwrites the log, and the loop stops at the first failure, so the log then
    // holds the output of the command that failed.
    for (const std::string& c : commands)
        if (std::system((c + " > " + d + "openssl.log 2>&1").c_str()) != 0) return false;
    return true;
}

void ServerTest::SetUp() {
    dir_ = tempFolder("unit");
    if (storeKind() == "postgresql") {
        std::string why;
        storeSpec_ = freshPostgres(why);
        // A fatal failure here skips the test body, but TearDown still runs; its resets do nothing
        // on pointers that were never set.
        ASSERT_FALSE(storeSpec_.empty()) << why;
    } else {
        storeSpec_ = "sqlite:" + dir_ + "/server.db";
    }
    store_ = server::openStore(storeSpec_, 2);
    data_ = std::make_unique<server::ServerData>(server::ServerData::load(OSTREVALE_SOURCE_DIR "/assets"));
    server::seedNpcArmies(*store_, *data_);
    server::seedProvinces(*store_, *data_);
    // The clock reads now_ on every call, so a test moves time by assigning to now_, without
    // rebuilding the services.
    services_ = std::make_unique<server::Services>(*data_, *store_, metrics_, settings_, [this] { return now_; });
    dispatcher_ = std::make_unique<server::Dispatcher>(*services_);
}

void ServerTest::TearDown() {
    // Reverse of the order in SetUp, so nothing is destroyed before what was built from it. The
    // folder goes last because an SQLite store keeps its file there.
    dispatcher_.reset();
    services_.reset();
    store_.reset();
    fs::remove_all(dir_);
}

server::Reply ServerTest::postRaw(const std::string& path, const std::string& body, const std::string& peer) {
    // Calls the dispatcher directly, with no socket or encoding between, so a test can pass any
    // bytes as the body.
    return dispatcher_->handle(path, body, peer);
}

std::vector<std::string> ServerTest::post(const std::string& path, const MessageLine& line, const std::string& peer) {
    const std::vector<uint8_t> body = VxCodec::EncodeForHttp(line.str());
    const server::Reply reply = postRaw(path, std::string(body.begin(), body.end()), peer);
    if (reply.status != 200) return {};
    // No HTTP takes place here, so the reply the decoder expects is filled in by hand.
    HttpReply http;
    http.hasResponse = true;
    http.statusCode = reply.status;
    http.succeeded = true;
    http.body = reply.body;
    return HttpAnswer::decode(http, nullptr).fields;
}

std::vector<std::string> ServerTest::race(const std::string& path, const MessageLine& a, const MessageLine& b) {
    std::atomic<int> ready{0};
    // Sized in advance so that each thread writes its own element and the vector never reallocates
    // under them.
    std::vector<std::string> results(2);
    auto run = [&](int k, const MessageLine& line) {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        // The two threads post as different peers, ending in 0 and 1, so the requests do not
        // appear to come from one client.
        const auto answer = post(path, line, "198.51.100." + std::to_string(k));
        results[static_cast<size_t>(k)] = answer.empty() ? "none" : answer[0];
    };
    std::thread first(run, 0, std::cref(a));
    std::thread second(run, 1, std::cref(b));
    first.join();
    second.join();
    std::sort(results.begin(), results.end());
    return results;
}

void ServerTest::registerArmy(const std::string& name) {
    const auto answer = post("vx/createarmy", registerLine(name));
    // Checked before answer[0] and answer[1] are read. A failed ASSERT leaves only this helper;
    // the calling test goes on unless it checks for a fatal failure.
    ASSERT_GE(answer.size(), 14u);
    ASSERT_EQ(answer[0], "0") << answer[1];
}

std::optional<server::Army> ServerTest::army(const std::string& name) {
    // Declared outside the transaction so that the army found outlives it; it stays empty when the
    // lookup finds none.
    std::optional<server::Army> found;
    store_->transact([&](server::StoreTx& tx) { found = tx.armyByName(name); });
    return found;
}

}  // namespace servertest
