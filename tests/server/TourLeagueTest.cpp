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

// A web page button: a run without a window opens no browser and says where
// the page is.
std::string webPage(int tag) {
    return "tap " + std::to_string(tag) + "\nframes 5\n" + read() +
           "expect-text The page is at:\ncheck-layout\ntap 1\nframes 20\n";
}
// From the hub to the league home.
const std::string kToLeague = tapAndWait(9982) + "expect-scene 200\n";
// At the league home of an army with the gold: the league Oak founded.
const std::string kFoundOak =
    tapAndWait(9913) + "expect-scene 210\nfocus 901\ntype Oak\nfocus 902\ntype Hold the ford\n" +
    "tap 101\n" + read() + "frames 600\ntap 1\nwait-idle 3000\n" + read() +
    "expect-text The clan Oak has been founded!\ntap 1\nframes 5\nexpect-scene 60\n";
// At the league home: all leagues listed, the first one's popup, applied to.
const std::string kApplyToOak =
    tapAndWait(9901) + "expect-scene 220\n" + tapAndWait(9998) + "expect-text Oak\n" +
    "tap 6001\nframes 40\nwait-idle 3000\nframes 2\ntap 8\nwait-idle 3000\nframes 5\n" +
    "expect-text Your application to Oak has been sent.\n";

// Province 5 in league-war mode, where the province lobby lists leagues.
constexpr int kLeagueWarProvince = 5;

class TourLeagueTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-league");
        // The designer's data with one province at league war.
        data_ = dir_ + "/server-data";
        fs::copy(OSTREVALE_SERVER_DATA, data_, fs::copy_options::recursive);
        const std::string provinces = data_ + "/server/provinces.csv";
        std::ifstream in(provinces);
        std::string table, line;
        const std::string row = std::to_string(kLeagueWarProvince) + ",1,";
        while (std::getline(in, line))
            table += (line.rfind(row, 0) == 0
                          ? std::to_string(kLeagueWarProvince) + ",2," + line.substr(row.size())
                          : line) +
                     "\n";
        in.close();
        std::ofstream(provinces) << table;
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
    std::string script = toHub() + synced() + kToLeague + look("86-league-home-alone") + tapAndWait(9905) +
                         tapAndWait(9999) + "expect-scene 60\n" + kToLeague + backTo(60) + kToLeague;
    // The league list (220): all 9998 (none yet), search mode 9994, a search
    // 9993 refused with an empty box and sent with a text, back 9997 and the
    // Back key to the league home.
    script += tapAndWait(9901) + "expect-scene 220\n" + look("87-league-list") + tapAndWait(9998) +
              tapAndWait(9994) + tapAndWait(9993) + look("88-league-list-empty-search") +
              "focus 901\ntype Oa\n" + tapAndWait(9993) + tapAndWait(9997) + "expect-scene 200\n" +
              tapAndWait(9901) + backTo(200);
    // The founding scene (210): the hub 103 and the Back key to the hub; the
    // founding declined (0) and then sent (101, 1); its web page 102.
    script += tapAndWait(9913) + "expect-scene 210\n" + look("89-found-league") + webPage(102) + tapAndWait(103) +
              "expect-scene 60\n" + kToLeague + tapAndWait(9913) + backTo(60) + kToLeague + tapAndWait(9913) +
              "focus 901\ntype Oak\nfocus 902\ntype Hold the ford\ntap 101\n" + read() +
              "expect-text Founding a clan costs 2000 gold\nframes 600\n" + look("90-found-league-price") +
              tapAndWait(0) + "expect-scene 210\n" + backTo(60) + kToLeague + kFoundOak;
    run = at("a", script, kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT name, notice FROM league"), "Oak,Hold the ford");

    // The applicant: the league list with Oak, pages 9996/9995, Oak's
    // information popup (its web page 7, which says nothing when no browser
    // opens; close 9, the Back key), then applied to (8).
    script = toHub() + foundArmy("Shu") + kToLeague + tapAndWait(9901) + tapAndWait(9998) +
             "expect-text Oak\n" + look("91-league-list-all") + tapAndWait(9995) + tapAndWait(9996) +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\nexpect-text Hold the ford\n" +
             look("92-league-info") + "tap 7\nframes 5\ncheck-layout\n" + "tap 9\nframes 10\nexpect-scene 220\n" +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\nback\nframes 10\nexpect-scene 220\n" +
             "tap 6001\nframes 40\nwait-idle 3000\nframes 2\ntap 8\nwait-idle 3000\nframes 5\n" +
             "expect-text Your application to Oak has been sent.\n" + look("93-league-info-applied") +
             "tap 9\nframes 10\nexpect-scene 220\n";
    run = at("b", script, kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_application WHERE state = 0"), "1");
}

TEST_P(TourLeagueTest, LeadingAndBelongingAndTheLeagueWarList) {
    auto run = at("a", toHub() + foundArmy("Wei"), 0);
    ASSERT_EQ(run.status, 0) << run.output;
    admin({"grant", "--army", "Wei", "--points", "P1=1000"});
    run = at("a", toHub() + synced() + kToLeague + kFoundOak, kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    run = at("b", toHub() + foundArmy("Shu") + kToLeague + kApplyToOak, kLater);
    ASSERT_EQ(run.status, 0) << run.output;

    // The leader's league home (200): members 9905, its own row's army popup
    // in plain view (6001; close 9 and the Back key), member pages 7777/7778;
    // leave 9902 and find 9901 are not shown to a leader.
    const std::string ownRow = "tap 6001\nframes 40\nwait-idle 3000\nframes 2\n";
    std::string script = toHub() + synced() + kToLeague + "expect-text Oak\n" + tapAndWait(9905) +
                         look("94-league-home") + ownRow + "check-layout\ntap 9\nframes 10\n" + ownRow +
                         "back\nframes 10\nexpect-scene 200\n" + tapAndWait(7778) + tapAndWait(7777);
    // The manage scene (200): its web page 9997; applicants 9906, Shu's popup turned down at
    // the question (10, 0) and accepted (8, 1); members 9905, Shu's popup: a
    // gift (10) from the gift popup (boxes 901/902, give 8, 1, close 9), the
    // removal declined (8, 0); the notice posted (9913, 1); member pages;
    // the league home 9998, the Back key to it, the hub 9999.
    const std::string shuRow = "tap-text Shu\nframes 40\nwait-idle 3000\nframes 2\n";
    script += tapAndWait(9904) + "expect-scene 200\n" + look("95-league-manage") + webPage(9997) + tapAndWait(9906) +
              "expect-text Shu\n" + shuRow + look("96-league-applicant") + "tap 10\n" + read() +
              "check-layout\n" + tapAndWait(0) + "tap 8\n" + read() + "tap 1\nwait-idle 3000\n" + read() +
              "expect-text Shu is now a member of your clan.\ntap 9\nframes 5\n" + tapAndWait(9905) +
              shuRow + "check-layout\ntap 10\nframes 40\nwait-idle 3000\nframes 2\n" +
              look("97-league-gift") + "focus 901\ntype 500\nfocus 902\ntype 0\ntap 8\n" + read() +
              "tap 1\nwait-idle 3000\nframes 5\n" +
              "expect-text Shu has received the gift of\ntap 9\nframes 5\ntap 8\n" + read() + tapAndWait(0) +
              "tap 9\nframes 5\n" + tapAndWait(7778) + tapAndWait(7777) + "focus 902\ntype  now\ntap 9913\n" +
              read() + "tap 1\nwait-idle 3000\nframes 5\nexpect-text The notice has been saved.\n" +
              tapAndWait(9998) + "expect-scene 200\n" + tapAndWait(9904) + backTo(200) + tapAndWait(9904) +
              tapAndWait(9999) + "expect-scene 60\n";
    run = at("a", script, 2 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT notice, funds FROM league"), "Hold the ford now,1500");

    // The member's league home: leave 9902 declined (0); the hub 9999.
    script = toHub() + synced() + kToLeague + "expect-text Hold the ford now\n" + tapAndWait(9905) +
             look("98-league-home-member") + "tap 9902\n" + read() + tapAndWait(0) + tapAndWait(9999) +
             "expect-scene 60\n";
    // The province lobby of a province at league war: its league list (9802)
    // (the ranks 9990, then 9802) and the view-only league popup (close 9).
    script += tapAndWait(9995) + tapAndWait(8800 + kLeagueWarProvince) +
              "expect-scene 150\ntap 9986\nframes 40\n" +
              "tap 7001\nframes 31\ntap-text Join team\nframes 5\n" + tapAndWait(9997) + "frames 40\n" +
              tapAndWait(9998) + "expect-scene 160\n" + tapAndWait(9990) + tapAndWait(9802) +
              "expect-text Oak\n" + look("99-league-war-list") +
              "tap 6001\nframes 40\nwait-idle 3000\nframes 2\nexpect-text Hold the ford now\n" +
              "check-layout\ntap 9\nframes 10\nexpect-scene 160\n";
    run = at("b", script, 2 * kLater);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT COUNT(*) FROM league_member"), "2");
}

OV_TOUR_SIZES(TourLeagueTest);

}  // namespace
}  // namespace servertest
