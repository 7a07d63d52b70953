// The store under the handlers: migrations run once, a refused request
// leaves nothing half-written, and conflicting requests at the same moment
// (one army name twice, one take-over code from two devices) have exactly
// one winner.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/core/Refusal.h"

namespace servertest {
namespace {

// Adds nothing to the base; it only gives these tests a suite of their own.
class Store : public OnBothStores<> {};

TEST_P(Store, ReopeningKeepsDataAndMigratesOnce) {
    registerArmy("Wei");
    // The first store is closed before the same database is opened again, so the army read below
    // comes from what was saved and the migrations meet tables that already exist.
    store_.reset();
    store_ = server::openStore(storeSpec_, 1);
    std::optional<server::Army> wei;
    store_->transact([&](server::StoreTx& tx) { wei = tx.armyByName("Wei"); });
    ASSERT_TRUE(wei);
    EXPECT_EQ(wei->name, "Wei");
    EXPECT_TRUE(store_->healthy());
}

TEST_P(Store, AThrowingRequestWritesNothing) {
    EXPECT_THROW(store_->transact([](server::StoreTx& tx) {
        server::Army army;
        army.key = "k0000000001";
        army.name = "Wu";
        army.email = kEmail;
        army.passwordHash = "x";
        army.level = 1;
        // The insert must have succeeded before the throw, or the army's absence afterwards would
        // prove nothing. A failed assertion only leaves the lambda, and then the missing exception
        // fails the test.
        ASSERT_TRUE(tx.insertArmy(army));
        throw server::Refusal{server::ResultCode::BadName, "bad_name"};
    }),
                 server::Refusal);
    EXPECT_FALSE(army("Wu"));
}

TEST_P(Store, OneNameRegisteredTwiceAtOnceHasOneWinner) {
    // The passwords differ, so these are two rival registrations and not one request repeated.
    const auto results = race("vx/createarmy", registerLine("Wei", "11112222"), registerLine("Wei", "33334444"));
    EXPECT_EQ(results, (std::vector<std::string>{"0", "5"}));
}

TEST_P(Store, OneCodeUsedFromTwoDevicesAtOnceHasOneWinner) {
    registerArmy("Wei");
    const auto issued =
        post("vx/incode", issueCodeLine("Wei", kPassword, envText("Wei", kPassword, 3), rolesText(3)));
    ASSERT_EQ(issued.at(0), "0");
    // Both requests carry the same code and differ only in the last field, which names the device.
    const auto results = race("vx/useincode", useCodeLine("Wei", issued[3], "119-7-20261224120000-00001"),
                              useCodeLine("Wei", issued[3], "119-7-20261224120000-00002"));
    EXPECT_EQ(results, (std::vector<std::string>{"0", "6"}));
}

INSTANTIATE_TEST_SUITE_P(Stores, Store, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
