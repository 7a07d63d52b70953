// The tour's offline leg, against the real server: the title with its terms
// of play and its questions, the stage list with every button, the team of an
// offline duel with the property layer, and the duel fought to its end; then
// a duel left half-way, and the three ways the title and the stage list end
// the game.
#include <gtest/gtest.h>

#include <string>

#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

class TourOfflineTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-offline");
        startServer();
    }
    testsupport::ProgramRun walk(const std::string& script, const std::string& device = "device") const {
        return TourLeg::walk(device, script, {"--seed", "7"});
    }
};

TEST_P(TourOfflineTest, TitleStagesTeamAndDuelsAndTheWaysOut) {
    // Title: 102 (terms, the page's address when no browser opens), the Back
    // question answered 0 (stay), 101 (agree and start).
    std::string script = "frames 3\nwait-idle 3000\nframes 2\nexpect-scene 10\n" + look("01-title") +
                         "tap 102\nframes 30\nexpect-text https://ostrevale.example/policy\n" + look("02-terms") +
                         "tap 1\nframes 2\nback\n" + read() + look("03-title-leave") +
                         "tap 0\nframes 2\nexpect-scene 10\ntap 101\nframes 2\nexpect-scene 20\n";
    // Stage list: 9995 / 9996 (pages), 9994 (share, reported when it cannot
    // be done), 9999 and Back (the leave question, 0 stays), 9998 (settings)
    // and 9997 (home base) each left again by Back, 6001 (stage 1).
    script += look("04-stages") + "tap 9995\nframes 2\nexpect-text 2 / 6\n" + look("05-stages-page2") +
              "tap 9996\nframes 2\nexpect-text 1 / 6\ntap 9994\nframes 30\n"
              "expect-text The text could not be copied for sharing.\ntap 1\nframes 2\n"
              "tap 9999\n" + read() + look("06-stages-leave") + "tap 0\nframes 2\nback\n" + read() +
              "tap 0\nframes 2\nexpect-scene 20\n"
              "tap 9998\nframes 2\nexpect-scene 40\nback\nframes 2\nexpect-scene 20\n"
              "tap 9997\nframes 5\nexpect-scene 60\nback\nframes 2\nexpect-scene 20\n"
              "tap 6001\nframes 2\nexpect-scene 30\n";
    // Team of the offline duel: 7001 (a free general: the property layer),
    // there a skill (0, its popup closed by 1), 10 (reset: 0 keeps, then 1
    // resets), 9 and Back (each closes it); 7001 again and its list button
    // (8, "Join team"), 6001 (the team member: 8 "Remove" takes him out),
    // 9999 and Back (to the stage list). 7777 / 7778 page the free generals
    // and stay disabled with three of them.
    script += look("07-team") + "tap 7001\nframes 40\n" + look("08-property") +
              "tap 0\n" + read() + look("09-property-skill") + "tap 1\nframes 5\n"
              "tap-text Reset\n" + read() + look("10-property-reset") + "tap 0\nframes 5\n"
              "tap-text Reset\n" + read() + "tap 1\nframes 5\nexpect-scene 30\n"
              "tap 7001\nframes 40\ntap-text Back\nframes 5\ntap 7001\nframes 40\nback\nframes 5\n"
              "expect-scene 30\n"
              "tap 7001\nframes 40\ntap-text Join team\nframes 5\nexpect-text Liu Bei\n"
              "tap 6001\nframes 40\n" + look("11-property-member") + "tap-text Remove\nframes 5\n"
              "tap 9999\nframes 2\nexpect-scene 20\ntap 6001\nframes 2\nback\nframes 2\nexpect-scene 20\n"
              "tap 6001\nframes 2\n";
    // The three generals join (the first free one each time).
    for (int k = 0; k < 3; ++k) script += "tap 7001\nframes 40\ntap-text Join team\nframes 5\n";
    // Duel: the story read, then 9991 (the foe in the property layer, 9
    // closes), 9992 (the hero), 9993 (swap: the player list, 6001 picks the
    // second general), 9996 (leave: 0 stays), 9995 (recruit); 9994 pages the
    // skills and stays disabled while they fit on one page. Then fought on
    // to the result, which lands on the stage list.
    script += "tap 9997\nframes 5\nexpect-scene 120\nframes 30\n" + look("12-duel-story") + untilCommands(20) +
              look("13-duel") + "tap 9991\nframes 40\n" + look("14-duel-foe") + "tap-text Close\nframes 5\n"
              "tap 9992\nframes 40\ntap-text Close\nframes 5\n"
              "tap 9993\nframes 40\n" + look("15-duel-swap") + "tap 6001\n" + untilCommands(20) +
              "tap 9996\n" + read() + look("16-duel-leave") + "tap 0\nframes 5\nexpect-scene 120\n"
              "tap 9995\n" + fight(120) + "expect-scene 20\n";
    auto run = walk(script);
    ASSERT_EQ(run.status, 0) << run.output;

    // The Back key in a duel asks to leave; 1 leaves for the stage list.
    run = walk(toStageList() + "tap 6001\nframes 2\ntap 7001\nframes 40\ntap-text Join team\nframes 5\n"
                    "tap 9997\nframes 5\nexpect-scene 120\n" + untilCommands(20) + "back\n" + read() +
                    "tap 1\nframes 5\nexpect-scene 20\n"
                    // The stage list's leave question, answered 1, ends the game.
                    "tap 9999\n" + read() + "tap 1\nframes 2\nexpect-end\n");
    ASSERT_EQ(run.status, 0) << run.output;
    // So do the title's Back question answered 1 and, before the terms are
    // agreed to (on a new device), its 103 (exit).
    run = walk("frames 3\nwait-idle 3000\nframes 2\nback\n" + read() + "tap 1\nframes 2\nexpect-end\n");
    ASSERT_EQ(run.status, 0) << run.output;
    run = walk("frames 3\nwait-idle 3000\nframes 2\ntap 103\nframes 2\nexpect-end\n", "new");
    ASSERT_EQ(run.status, 0) << run.output;
}

OV_TOUR_SIZES(TourOfflineTest);

}  // namespace
}  // namespace servertest
