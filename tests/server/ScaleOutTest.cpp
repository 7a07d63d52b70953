// Two server processes sharing one PostgreSQL: conflicting requests sent to
// both at the same moment have exactly one winner, and nothing is half-written.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "ThrowawayPostgres.h"
#include "game/net/HttpAnswer.h"
#include "game/net/VxCodec.h"

namespace servertest {
namespace {

// Pits two server processes on one database against each other and compares the first fields of
// their answers. race holds two threads at a gate, then each goes through resultAt, which encodes
// a line, posts it on its own connection and decodes the answer with the game's own classes. Each
// round builds on the one before it in the loop body: a registration race, a search for the
// password that won, a code issued under that password, and a race to redeem it.
std::string resultAt(unsigned short port, const std::string& path, const MessageLine& line) {
    TestConnection c("127.0.0.1", port);
    const auto bytes = VxCodec::EncodeForHttp(line.str());
    const auto answer = c.request("POST", path, std::string(bytes.begin(), bytes.end()));
    HttpReply reply{true, answer.status, answer.status == 200, answer.body, {}, {}};
    const auto fields = HttpAnswer::decode(reply, nullptr).fields;
    // An answer without fields becomes "none", which matches no expected result, so a failed
    // request shows up in the comparison instead of as a read past the end.
    return fields.empty() ? "none" : fields[0];
}

// Field 0 of the two answers, a at one server and b at the other, sent at once.
std::vector<std::string> race(unsigned short portA, unsigned short portB, const std::string& path,
                              const MessageLine& a, const MessageLine& b) {
    std::atomic<int> ready{0};
    std::string ra, rb;
    auto go = [&](unsigned short port, const MessageLine& line, std::string& out) {
        // Counting in comes before waiting: the second arrival makes ready 2 and releases both
        // threads.
        ++ready;
        while (ready < 2) std::this_thread::yield();
        out = resultAt(port, path, line);
    };
    std::thread first(go, portA, std::cref(a), std::ref(ra));
    std::thread second(go, portB, std::cref(b), std::ref(rb));
    first.join();
    second.join();
    std::vector<std::string> results = {ra, rb};
    // Timing decides which server wins, so the pair is sorted: "5" from a and "0" from b still
    // compares equal to {"0", "5"}.
    std::sort(results.begin(), results.end());
    return results;
}

TEST(ScaleOut, TwoServersOnOnePostgresHaveOneWinnerPerConflict) {
    std::string why;
    const std::string uri = freshPostgres(why);
    ASSERT_FALSE(uri.empty()) << why;
    const std::string dir = tempFolder("scaleout");
    ServerProcess a({"--store", uri, "--data", OSTREVALE_SERVER_DATA}, dir + "/a.log");
    ServerProcess b({"--store", uri, "--data", OSTREVALE_SERVER_DATA}, dir + "/b.log");
    ASSERT_FALSE(a.url().empty());
    ASSERT_FALSE(b.url().empty());

    for (int round = 0; round < 3; ++round) {
        // A new name each round keeps an army registered in an earlier round from deciding this
        // race.
        const std::string name = "Wei" + std::to_string(round);
        EXPECT_EQ(race(a.port(), b.port(), "/vx/createarmy", registerLine(name, "11112222"),
                       registerLine(name, "33334444")),
                  (std::vector<std::string>{"0", "5"}));
        // Whichever won, its password works at both servers, and only its.
        const std::string winner = resultAt(a.port(), "/vx/message", helpLine(name, "11112222", 25)) == "0"
                                       ? "11112222"
                                       : "33334444";
        // Asked at b although the winner was found at a, so the registration has to be visible
        // through the shared database.
        EXPECT_EQ(resultAt(b.port(), "/vx/message", helpLine(name, winner, 25)), "0");

        const std::string env = envText(name, winner, 3);
        MessageLine issue = issueCodeLine(name, winner, env, rolesText(3));
        TestConnection c("127.0.0.1", a.port());
        const auto bytes = VxCodec::EncodeForHttp(issue.str());
        const auto answer = c.request("POST", "/vx/incode", std::string(bytes.begin(), bytes.end()));
        HttpReply reply{true, answer.status, true, answer.body, {}, {}};
        const auto issued = HttpAnswer::decode(reply, nullptr).fields;
        // Must stop the test here on a short answer, since issued[3], the code, is read next.
        ASSERT_EQ(issued.size(), 4u);
        EXPECT_EQ(race(a.port(), b.port(), "/vx/useincode", useCodeLine(name, issued[3]),
                       useCodeLine(name, issued[3])),
                  (std::vector<std::string>{"0", "6"}));
    }
    EXPECT_EQ(a.stop(), 0);
    EXPECT_EQ(b.stop(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace servertest
