// The tour's account leg, against the real server: the settings with every
// tip page, setting and question, army creation in both modes with its
// refusals, an army enlisted, its transfer code issued in the settings, and
// the army taken over on a second device.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

class TourAccountTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-account");
        startServer();
    }
};

TEST_P(TourAccountTest, SettingsEnlistCodeAndTakeOver) {
    // Settings: 9995 / 9996 (tip pages), 9994 and 9993 (music and sound,
    // each switched off and on again), 9998 (speed: 1 and 0 each return to
    // the stage list), 9999 and Back (to the stage list), 9997 (code: without
    // an army it offers to enlist; 0 stays, 1 goes to army creation).
    const std::string toSettings = "tap 9998\nframes 2\nexpect-scene 40\n";
    // The tip blinks in as the settings open.
    std::string script = toStageList() + toSettings + "frames 130\n" + look("20-settings") +
                         "tap 9995\nframes 5\nexpect-text Tip 2:\ntap 9996\nframes 5\nexpect-text Tip 1:\n"
                         "tap 9996\nframes 5\n" + look("21-settings-last-tip") + "tap 9995\nframes 5\nexpect-text Tip 1:\n"
                         "tap 9994\nframes 2\nexpect-setting VxKorroMusic 0\ntap 9994\nframes 2\n"
                         "expect-setting VxKorroMusic 1\n"
                         "tap 9993\nframes 2\nexpect-setting VxKorroEff 0\ntap 9993\nframes 2\n"
                         "expect-setting VxKorroEff 1\n"
                         "tap 9998\n" + read() + look("22-settings-speed") + "tap 1\nframes 2\nexpect-scene 20\n" +
                         toSettings + "tap 9998\n" + read() + "tap 0\nframes 2\nexpect-scene 20\n" +
                         toSettings + "tap 9999\nframes 2\nexpect-scene 20\n" + toSettings +
                         "back\nframes 2\nexpect-scene 20\n" + toSettings + "tap 9997\n" + read() +
                         look("23-settings-no-army") + "tap 0\nframes 5\nexpect-scene 40\n"
                         "tap 9997\n" + read() + "tap 1\nframes 2\nexpect-scene 70\n";
    // Army creation: 102 (to take-over mode and back), 103 and Back (to the
    // home base), 101 (enlist: an empty name is refused, then "Wei" opens
    // the home base).
    script += look("24-create") + "tap 102\nframes 2\nexpect-text Code\n" + look("25-create-move") +
              "tap 102\nframes 2\ntap 103\nframes 5\nexpect-scene 60\ntap 9989\nframes 2\nexpect-scene 70\n"
              "back\nframes 5\nexpect-scene 60\ntap 9989\nframes 2\nexpect-scene 70\n"
              "tap 101\nframes 5\nexpect-text Please enter an army name without symbols.\n" + look("26-create-refused") +
              "focus 201\ntype Wei\ntap 101\nwait-idle 3000\nframes 2\nexpect-scene 60\nwait-idle 3000\n" + read() +
              "tap 1\nframes 2\nback\nframes 2\nexpect-scene 20\n";
    // With the army, the code question: 0 keeps it, 1 issues the code, which
    // ends the game when its dialog is closed.
    script += toSettings + "tap 9997\n" + read() + look("27-settings-code") + "tap 0\nframes 5\nexpect-scene 40\n"
              "tap 9997\n" + read() + "tap 1\nwait-idle 3000\nframes 1200\nexpect-text Transfer code:\n" +
              look("28-settings-code-issued") + "dump\ntap 0\nexpect-end\n";
    auto run = walk("a", script);
    ASSERT_EQ(run.status, 0) << run.output;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(run.output, found, std::regex("Transfer code: ([A-Za-z0-9._,=@~-]+)")))
        << run.output;
    const std::string code = found[1].str();

    // The second device takes the army over: take-over mode, name and code,
    // the question (0 goes back to the boxes, 1 asks the server), the army's
    // arrival, which ends the game; its next start plays Wei.
    run = walk("b", toStageList() + toSettings + "tap 9997\n" + read() + "tap 1\nframes 2\nexpect-scene 70\n"
                    "tap 102\nframes 2\nfocus 201\ntype Wei\nfocus 202\ntype " + code + "\ntap 101\n" + read() +
                    look("29-move-question") + "tap 0\nframes 5\nexpect-scene 70\ntap 101\n" + read() +
                    "tap 1\nwait-idle 3000\nframes 400\nexpect-text Your army has arrived!\n" +
                    look("30-move-arrived") + "tap 0\nexpect-end\n");
    ASSERT_EQ(run.status, 0) << run.output;
    run = walk("b", toStageList() + "tap 9997\nframes 5\nexpect-scene 60\nwait-idle 3000\n" + read() +
                    "tap 1\nframes 2\nexpect-text Army Wei\n");
    ASSERT_EQ(run.status, 0) << run.output;
}

OV_TOUR_SIZES(TourAccountTest);

}  // namespace
}  // namespace servertest
