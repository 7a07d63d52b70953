// The tour's home base leg, against the real server and its test clock: the
// hub without an army and with one, every hub button (the online screens each
// entered and left by Back), the four work lists with the property layer and
// its tabs, the level-up in both its forms, the daily sign-in popup on two
// days, and the information scene through its categories and pages.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

// Noon (UTC) of a day, and the next: the server's day decides the sign-in.
constexpr long long kDay1 = 1766491200;
constexpr long long kDay2 = kDay1 + 86400;

class TourHomeTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-home");
        clock_ = dir_ + "/clock";
        setServerTime(kDay1);
        startServer({"--clock-file", clock_});
    }
    void setServerTime(long long epoch) const { std::ofstream(clock_) << epoch << "\n"; }
    testsupport::ProgramRun walk(long long epoch, const std::string& script) const {
        return TourLeg::walk("device", script, {"--time", std::to_string(epoch)});
    }
    // From the hub into a screen and back to the hub with the Back key.
    static std::string visit(int button, int scene) {
        return tapAndWait(button) + "expect-scene " + std::to_string(scene) + "\n" + backTo(60);
    }

    std::string clock_;
};

TEST_P(TourHomeTest, TheHubAndEverythingItOpens) {
    // Hub without an army: 9995 asks for one first (0 closes the question),
    // 9989 founds it in army creation.
    std::string script = toHub() + look("31-hub-no-army") +
                         "tap 9995\n" + read() + look("32-hub-need-army") + "tap 0\nframes 2\nexpect-scene 60\n"
                         "tap 9989\nframes 2\nexpect-scene 70\nfocus 201\ntype Wei\ntap 101\nwait-idle 3000\n"
                         "frames 2\nexpect-scene 60\n" + synced() + look("33-hub");
    // Hub with the army: 9988 (level-up, not yet affordable: 1 closes), 9983
    // (sign-in: the calendar popup, 9 closes it; a second one is refused),
    // 9995 / 9998 / 9994 / 9996 / 9982 / 9981 (battle centre, lobby, the two
    // shops, league, ore: each entered and left by Back).
    script += "tap 9988\n" + read() + look("34-hub-level-up-later") + "tap 1\nframes 2\n"
              "tap 9983\nwait-idle 3000\nframes 40\nexpect-text Calendar\n" + look("35-sign-in") +
              "tap 9\nframes 2\nexpect-text Gold 5200\ntap 9983\nwait-idle 3000\n" + read() +
              "expect-text You have signed in today already.\ntap 1\nframes 2\n" +
              visit(9995, 140) + visit(9998, 80) + visit(9994, 80) + visit(9996, 80) + visit(9982, 200) +
              visit(9981, 230);
    // Work lists 9987 / 9986 / 9985 / 9984: each left by 9999 and by Back;
    // the last three also confirmed empty by 9997 (the server keeps them).
    for (int button : {9987, 9986, 9985, 9984}) {
        const std::string open = "tap " + std::to_string(button) + "\nframes 5\nexpect-scene 30\n";
        script += open + (button == 9985 ? look("37-team-trade") : "") + "tap 9999\nframes 5\nexpect-scene 60\n" +
                  open + "back\nframes 5\nexpect-scene 60\n";
        if (button != 9987) script += open + "tap 9997\nwait-idle 3000\nframes 5\nexpect-scene 60\n";
    }
    // The guard list: 7001 opens the property layer, its tabs pressed (Tools
    // asks the server for the general's tools, Gear shows the four slots,
    // Profile the text again) and closed by 9; then 7001 joins the guard
    // and 9997 saves the list on the server, back at the hub.
    script += "tap 9987\nframes 5\nexpect-scene 30\n" + look("36-team-guard") + "tap 7001\nframes 40\n" +
              "tap-text Tools\nwait-idle 3000\nframes 40\n" + look("38-property-tools") +
              "tap-text Gear\nframes 40\n" + look("39-property-gear") + "tap-text Profile\nframes 40\n"
              "tap-text Back\nframes 5\ntap 7001\nframes 40\ntap-text To guard\nframes 5\n"
              "tap 9997\nwait-idle 3000\nframes 5\nexpect-scene 60\nexpect-text 1 generals\n";
    // Information: 8901 / 8903 / 8906 / 8902 / 8905 (the categories), 8904
    // (the web page: its address when no browser opens), 9997 and Back (to
    // the hub). Then 9999 (to the stage list).
    script += "tap 9997\nwait-idle 3000\nframes 5\nexpect-scene 80\n" + look("40-info") +
              "tap 8903\nwait-idle 3000\nframes 5\ntap 8906\nwait-idle 3000\nframes 5\n"
              "tap 8902\nwait-idle 3000\nframes 5\ntap 8905\nwait-idle 3000\nframes 5\n"
              "tap 8901\nwait-idle 3000\nframes 5\ntap 8904\nframes 30\nexpect-text No web browser could be opened.\n" +
              look("41-info-web") + "tap 1\nframes 5\ntap 9997\nframes 5\nexpect-scene 60\n"
              "tap 9997\nwait-idle 3000\nframes 5\nback\nframes 5\nexpect-scene 60\n"
              "tap 9999\nframes 5\nexpect-scene 20\n";
    auto run = walk(kDay1, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/savelist"), 4);

    // Overnight the army earns merit and the news comes in.
    setServerTime(kDay2);
    admin({"grant", "--army", "Wei", "--points", "P5=300"});
    for (int i = 1; i <= 6; ++i)
        admin({"message", "--category", "15", "News " + std::to_string(i), "Item " + std::to_string(i)});

    // Day 2: the level-up offered (0 declines, 1 pays), the calendar popup
    // left by Back, the news paged by 9995 / 9996, Back to the stage list.
    run = walk(kDay1, "set-time " + std::to_string(kDay2) + "\n" + toHub() + synced() +
                          "tap 9988\n" + read() +
                          "expect-text Spend 1000 gold and 500 grain\n" + look("42-hub-level-up") +
                          "tap 0\nframes 2\ntap 9988\n" + read() + "tap 1\nwait-idle 3000\n" + read() +
                          "expect-text Your army is now level 2!\ntap 1\nframes 2\nexpect-text Army level 2\n"
                          "tap 9983\nwait-idle 3000\nframes 40\nexpect-text Calendar\nback\nframes 5\n"
                          "expect-scene 60\ntap 9997\nwait-idle 3000\nframes 5\nexpect-text News 6\n" +
                          look("43-info-news") + "tap 9995\nwait-idle 3000\nframes 5\nexpect-text News 1\n"
                          "tap 9996\nwait-idle 3000\nframes 5\nexpect-text News 6\ntap 9997\nframes 5\n"
                          "expect-scene 60\nback\nframes 5\nexpect-scene 20\n");
    ASSERT_EQ(run.status, 0) << run.output;
}

OV_TOUR_SIZES(TourHomeTest);

}  // namespace
}  // namespace servertest
