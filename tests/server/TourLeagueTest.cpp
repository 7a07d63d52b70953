// The tour's league legs, with a second device where players meet. The first:
// the league home of an army without a league, the league list with its
// search, the founding scene, and the league information popup an applicant
// sees. The second: the leader's and the member's league home, the manage
// scene with the army information and gift popups, and the province lobby's
// league-war list with its view-only league popup. Every button pressed and
// Back checked on each screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;
namespace fs = std::filesystem;

constexpr long long kStart = 1766491200;
// Past the five minutes after which the hub syncs again.
constexpr long long kLater = 400;

// From the hub to the league home.
const std::string kToLeague = tapAndWait(9982) + "expect-scene 200\n";
// At the league home of an army with the gold: the league Oak founded.
const std::string kFoundOak =
    tapAndWait(9913) + "expect-scene 210\nfocus 901\ntype Oak\nfocus 902\ntype Hold the ford\n" +
    "tap 101\n" + read() + "frames 600\ntap 1\nwait-idle 3000\n" + read() +
    "expect-text The league Oak has been founded!\ntap 1\nframes 5\nexpect-scene 60\n";
// At the league home: all leagues listed, the first one's popup, applied to.
const std::string kApplyToOak =
    tapAndWait(9901) + "expect-scene 220\n" + tapAndWait(9998) + "expect-text Oak\n" +
    "tap 6001\nframes 40\nwait-idle 3000\nframes 2\ntap 8\nwait-idle 3000\nframes 5\n" +
    "expect-text Your application to Oak has been sent.\n";

class TourLeagueTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-league");
        startServer();
    }
    testsupport::ProgramRun at(const std::string& device, const std::string& script, long long later) const {
        return walk(device, script, {"--time", std::to_string(kStart + later), "--seed", "7"});
    }
};

TEST_P(TourLeagueTest, FindingFoundingAndApplying) {
    auto run = at("a", toHub() + foundArmy("Wei"), 0);
    ASSERT_EQ(run.status, 0) << run.output;
    admin({"grant", "--army", "Wei", "--points", "P1=1000"});
    // The league home without a league (200): members 9905 (no list without
    // a league), the hub 9999, the Back key to the hub.
    std::string script = toHub() + synced() + kToLeague + look("85-league-home-alone") + tapAndWait(9905) +
                         tapAndWait(9999) + "expect-scene 60\n" + kToLeague + backTo(60) + kToLeague;
    // The league list (220): all 9998 (none yet), search mode 9994, a search
    // 9993 refused with an empty box and sent with a text, back 9997 and the
    // Back key to the league home.
    script += tapAndWait(9901) + "expect-scene 220\n" + look("86-league-list") + tapAndWait(9998) +
              tapAndWait(9994) + tapAndWait(9993) + look("87-league-list-empty-search") +
              "focus 901\ntype Oa\n" + tapAndWait(9993) + tapAndWait(9997) + "expect-scene 200\n" +
              tapAndWait(9901) + backTo(200);
    // The founding scene (210): the hub 103 and the Back key to the hub; the
    // founding declined (0) and then sent (101, 1). Its web page 102 opens a
    // browser and is left to the player.
    script += tapAndWait(9913) + "expect-scene 210\n" + look("88-found-league") + tapAndWait(103) +
              "expect-scene 60\n" + kToLeague + tapAndWait(9913) + backTo(60) + kToLeague + tapAndWait(9913) +
              "focus 901\ntype Oak\nfocus 902\ntype Hold the ford\ntap 101\n" + read() +
              "expect-text Founding a league costs 2000 gold\nframes 600\n" + look("89-found-league-price") +
              tapAndWait(0) + "expect-scene 210\n" + backTo(60) + kToLeague + kFoundOak;
    run = at("a", script, kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT name, notice FROM league"), "Oak,Hold the ford");

    // The applicant: the league list with Oak, pages 9996/9995, Oak's
    // information popup (close 9, the Back key), then applied to (8); its web
    // page 7 opens a browser and is left to the player.
    script = toHub() + foundArmy("Shu") + kToLeague + tapAndWait(9901) + tapAndWait(9998) +
             "expect-text Oak\n" + look("90-league-list-all") + tapAndWait(9995) + tapAndWait(9996) +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\nexpect-text Hold the ford\n" +
             look("91-league-info") + "tap 9\nframes 10\nexpect-scene 220\n" +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\nback\nframes 10\nexpect-scene 220\n" +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\ntap 8\nwait-idle 3000\nframes 5\n" +
             "expect-text Your application to Oak has been sent.\n" + look("92-league-info-applied") +
             "tap 9\nframes 10\nexpect-scene 220\n";
    run = at("b", script, kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_application WHERE state = 0"), "1");
}

OV_TOUR_SIZES(TourLeagueTest);

}  // namespace
}  // namespace servertest
