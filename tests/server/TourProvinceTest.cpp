// The tour's province leg: from the hub of a founded army through the battle
// centre with its help texts and its local-only list, into a province with its
// help texts, its tactics, its defence and attack lists and an office holder,
// with every button pressed and Back checked on each screen.
#include <gtest/gtest.h>

#include <string>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

constexpr long long kDay1 = 1766491200;

class TourProvinceTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-province");
        startServer();
    }
};

// Attack with an empty attack list: the province says so (and its buttons
// take taps, so no layer is left over it).
const std::string kEmptyAttack = std::string("tap 9998\nframes 300\n") +
                                 "expect-text The attack team for this province is empty.\ntap 1\nframes 20\n";

// A free role's property layer, looked at with the given lines, and its list button.
std::string addFreeRole(const std::string& caption, const std::string& lookLines = "") {
    return "tap 7001\nframes 31\n" + lookLines + "tap-text " + caption + "\nframes 5\n";
}

TEST_P(TourProvinceTest, BattleCentreAndAProvince) {
    std::string script = toHub() + foundArmy("Wei");
    // The battle centre (140): helps 8901-8903, the local-only list 8050,
    // province 3's row 8803 and its map name 8853, back 9997; the Back key to the hub.
    script += tapAndWait(9995) + "expect-scene 140\nexpect-text Choose a province.\n" +
              look("50-battle-centre") + dialog(8901, look("51-battle-centre-help")) +
              dialog(8902, "check-layout\n") + dialog(8903, "check-layout\n") + tapAndWait(9997) +
              "expect-scene 60\n" + tapAndWait(9995) + backTo(60) + tapAndWait(9995);
    // The local-only list (30): free-role pages 7777/7778, a free role added
    // (7001, its layer's 8), the list's pages 7779/7780, a listed role's layer
    // closed (6001, 9), confirm 9997 to the centre; back 9999 and the Back key to it.
    script += tapAndWait(8050) + "expect-scene 30\n" + look("52-reserve-list") + tapAndWait(7778) +
              tapAndWait(7777) + addFreeRole("To reserve", look("53-reserve-role")) + tapAndWait(7780) +
              tapAndWait(7779) + "tap 6001\nframes 31\ntap-text Back\nframes 5\n" +
              look("54-reserve-list-filled") + tapAndWait(9997) + "expect-scene 140\n" + tapAndWait(8050) +
              tapAndWait(9999) + "expect-scene 140\n" + tapAndWait(8050) + backTo(140);
    // Province 3 (150) by its map name: helps 9997, 9996, 9999; an empty
    // attack 9998; the tactics layer 9985 (circles 7700-7704, texts 7600-7604,
    // cancel 9, the Back key, then OK 8 with a new choice; each closing lets
    // the province's buttons take taps again).
    script += tapAndWait(8853) + "expect-scene 150\nexpect-text Weak first\n" + look("55-province") +
              dialog(9997, look("56-province-help")) + dialog(9996, "check-layout\n") +
              dialog(9999, "check-layout\n") + "tap 9998\n" + read() +
              "expect-text The attack team for this province is empty.\n" + look("57-province-empty-attack") +
              "tap 1\nframes 20\n" + "tap 9985\nframes 40\n" + look("58-tactics");
    for (int t = 0; t < 5; ++t) script += "tap " + std::to_string(7700 + t) + "\nframes 2\n";
    for (int t = 0; t < 5; ++t) script += "tap " + std::to_string(7600 + t) + "\nframes 2\n";
    script += "tap 9\nframes 5\nexpect-text Weak first\ntap 9985\nframes 40\nback\nframes 10\n" + kEmptyAttack +
              "tap 9985\nframes 40\ntap 7702\n" + tapAndWait(8) + "expect-text Strong first\n";
    // The defence list layer 9987 (the list kinds 31 and 32): a role to guard
    // added and saved (9997); the attack list layer 9986: a role closed
    // unsaved by 9999, the layer closed by the Back key, then one added and saved.
    script += "tap 9987\nframes 40\n" + look("59-province-defence-list") +
              addFreeRole("To guard", look("60-province-guard")) + tapAndWait(9997) +
              "frames 40\nexpect-scene 150\n" + "tap 9986\nframes 40\n" + addFreeRole("Join team") +
              "tap 9999\nframes 40\nexpect-scene 150\ntap 9986\nframes 40\nback\nframes 40\n" + kEmptyAttack +
              "tap 9986\nframes 40\n" + addFreeRole("Join team") +
              tapAndWait(9997) + "frames 40\nexpect-scene 150\n" + look("61-province-lists-filled");
    // The first office holder 9501 (a garrison army): its information (170),
    // and the Back key from there to the province lobby, from which Back leads
    // to the province; back 9995 and the Back key to the battle centre.
    script += tapAndWait(9501) + "expect-scene 170\n" + backTo(160) + backTo(150) + tapAndWait(9995) +
              "expect-scene 140\n" + tapAndWait(8803) + backTo(140);
    const auto run = walk("a", script, {"--time", std::to_string(kDay1), "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/tactics"), 1);
    EXPECT_EQ(served("vx/savelistzhou"), 2);
}

OV_TOUR_SIZES(TourProvinceTest);

}  // namespace
}  // namespace servertest
