// Shared pieces of the server tests: a server on a throwaway SQLite file with
// the designer's data and a clock the test sets, request lines built with the
// game's MessageLine in the client's field orders, answers read with the
// game's own HttpAnswer, and save texts shaped like the client's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/net/MessageLine.h"
#include "server/core/Dispatcher.h"
#include "server/core/ServerData.h"
#include "server/core/Services.h"
#include "server/ops/Metrics.h"
#include "server/store/Store.h"

namespace servertest {

inline constexpr const char* kEmail = "ops@ostrevale.example";
inline constexpr const char* kPassword = "48213957";
inline constexpr const char* kPeer = "192.0.2.7";

// Role save string: 52 "_" fields, numbers where the client writes numbers.
std::string roleText(int recordNo, int oldId, int level = 1, long long exp = 0);
// The roles text of roles 1..n with old IDs 91, 24, 26, 27, ...
std::string rolesText(int n);
// A save environment text of 57 "#" fields for this army with n roles.
std::string envText(const std::string& name, const std::string& password, int n);

// The request lines of the account screens, field for field as the client sends them.
MessageLine registerLine(const std::string& name, const std::string& password = kPassword,
                         const std::string& roles = rolesText(3));
MessageLine versionLine(const std::string& name, const std::string& password, const std::string& env,
                        const std::string& roles);
MessageLine issueCodeLine(const std::string& name, const std::string& password, const std::string& env,
                          const std::string& roles);
MessageLine useCodeLine(const std::string& name, const std::string& code,
                        const std::string& installId = "119-7-20261224120000-55555");
MessageLine helpLine(const std::string& name, const std::string& password, int number);

// The lobby, team selection and duel lines. "Reeds" is the table's first
// computer-run army: level 1, one listed general (row 1, level 3, surrender
// 40) behind four soldiers of levels 5-8, so 5 heads.
inline constexpr const char* kReeds = "ofnpc01";
inline constexpr int kReedsHeads = 5;
// A work-list entry: the role save string and ten zero equipment sums.
std::string workEntry(int recordNo, int oldId);
MessageLine lobbyLine(const std::string& name, int page, int kind, const std::string& box = "",
                      const std::string& email = "");
// Mode 1 asks the friend status, mode 2 starts a duel with the list and its save strings.
MessageLine roleInfoLine(const std::string& name, const std::string& key, int mode, const std::string& list = "1",
                         const std::string& texts = roleText(1, 91));
MessageLine friendLine(const std::string& name, const std::string& key, int state);
MessageLine saveListLine(const std::string& name, int kind, const std::string& list, const std::string& entries);
struct DuelReport {
    std::string opponent = kReeds;
    int result = 0;
    std::string recruits;
    int turns = 10;
    int heads = kReedsHeads;
    long exp = 300;
};
MessageLine reportLine(const std::string& name, const std::string& key, const DuelReport& r);

std::string tempFolder(const std::string& what);

// The answer fields of a line posted over HTTP to a running server on this
// port, as the client splits them.
std::vector<std::string> postTo(unsigned short port, const std::string& path, const MessageLine& line);

// Driver script pieces of the end-to-end tests: a tap that leads to another
// scene or asks the server, with the answer drawn; and an offer of a shop
// tapped, its confirmation read, and bought.
std::string tapAndWait(int tag);
std::string buyOffer(int offer, const std::string& confirmation, const std::string& result);

// A throwaway CA (dir/ca.pem) and a certificate for 127.0.0.1 signed by it
// (dir/server.pem, dir/server.key), made with the openssl tool.
bool makeCertificates(const std::string& dir);

// On SQLite by default; a fixture that runs on both stores overrides storeKind.
class ServerTest : public ::testing::Test {
protected:
    virtual std::string storeKind() const { return "sqlite"; }
    void SetUp() override;
    void TearDown() override;

    // The answer fields as the client splits them; empty when not HTTP 200.
    std::vector<std::string> post(const std::string& path, const MessageLine& line, const std::string& peer = kPeer);
    server::Reply postRaw(const std::string& path, const std::string& body, const std::string& peer = kPeer);

    // Posts a and b from two threads at once; the two answers' field 0, sorted.
    std::vector<std::string> race(const std::string& path, const MessageLine& a, const MessageLine& b);

    // Registers name with kPassword and checks it worked.
    void registerArmy(const std::string& name);
    std::optional<server::Army> army(const std::string& name);

    std::string dir_;
    std::string storeSpec_;
    int64_t now_ = 1'798'113'600;  // 2026-12-24 12:00 UTC
    server::ServiceSettings settings_;
    std::unique_ptr<server::Store> store_;
    std::unique_ptr<server::ServerData> data_;
    server::Metrics metrics_;
    std::unique_ptr<server::Services> services_;
    std::unique_ptr<server::Dispatcher> dispatcher_;
};

// A fixture of tests that run once on SQLite and once on PostgreSQL.
template <typename Base = ServerTest>
class OnBothStores : public Base, public ::testing::WithParamInterface<std::string> {
protected:
    std::string storeKind() const override { return this->GetParam(); }
};

}  // namespace servertest
