// The tour's province-war leg, two devices: one guards a province, the other
// goes through the province lobby with its lists, the guard's army
// information, and attacks it in a team war fought to its end and reported,
// with every button pressed and Back checked on each screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

constexpr long long kDay1 = 1766491200;

// From the hub: the battle centre and province 3.
const std::string kToProvince3 =
    tapAndWait(9995) + "expect-scene 140\n" + tapAndWait(8803) + "expect-scene 150\n";

// On a province list layer: the first free role added k times by the
// layer's list button of that caption, then saved.
std::string listed(const std::string& caption, int roles) {
    std::string out;
    for (int k = 0; k < roles; ++k) out += "tap 7001\nframes 31\ntap-text " + caption + "\nframes 5\n";
    return out + tapAndWait(9997) + "frames 40\nexpect-scene 150\n";
}

class TourProvinceWarTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-war");
        startServer();
    }
    // The war played by touches where its buttons stand (as the province
    // end-to-end test plays it): the dialogs' OK, then for each of three roles
    // the first skill and the first living enemy's target mark, then the strikes.
    std::string fightWar(int turns) const {
        std::string marks;
        for (const auto& [x, y] : {std::pair{288, 236}, {276, 200}, {288, 164}, {336, 224}, {336, 176}})
            marks += touch(x, y);
        const std::string ok = touch(365, 92) + "frames 60\n";
        std::string out;
        for (int i = 0; i < turns; ++i) {
            out += ok + ok + ok;
            for (int role = 0; role < 3; ++role) out += touch(105, 47) + "frames 2\n" + marks + "frames 2\n";
            out += "frames 240\n";
        }
        return out;
    }
    testsupport::ProgramRun at(const std::string& device, const std::string& script) const {
        return walk(device, script, {"--time", std::to_string(kDay1), "--seed", "7"});
    }
};

TEST_P(TourProvinceWarTest, TheProvinceLobbyArmyInformationAndAWar) {
    auto run =
        at("a", toHub() + foundArmy("Wei") + kToProvince3 + "tap 9987\nframes 40\n" + listed("To guard", 1));
    ASSERT_EQ(run.status, 0) << run.output;

    std::string script =
        toHub() + foundArmy("Shu") + kToProvince3 + "tap 9986\nframes 40\n" + listed("Join team", 3);
    // The province lobby (160): kinds 9998 (refresh 9992), 9990, 9801-9806,
    // the search 9994 with its boxes, 9993 and its pages; the hub 9999; back
    // 9997 and the Back key to the province.
    script += tapAndWait(9998) + "expect-scene 160\n" + look("62-province-lobby") + tapAndWait(9998) +
              tapAndWait(9992) + look("63-province-lobby-kind-0") + tapAndWait(9990) +
              look("64-province-lobby-ranks");
    for (int tag = 9801; tag <= 9806; ++tag) script += tapAndWait(tag) + "check-layout\n";
    // An empty search is refused; one by e-mail lists every army, two pages
    // 9995/9996; one by name finds Wei.
    script += tapAndWait(9994) + tapAndWait(9993) + "check-layout\n" + "focus 202\ntype wei@example.com\n" +
              tapAndWait(9993) + "expect-text 1 / 2\n" + tapAndWait(9995) + "expect-text 2 / 2\n" +
              tapAndWait(9996) + "expect-text 1 / 2\n" + "focus 201\ntype Wei\n" + tapAndWait(9993) +
              "expect-text Wei\n" + look("65-province-lobby-search") + tapAndWait(9999) +
              "expect-scene 60\n" + kToProvince3 + tapAndWait(9998) + tapAndWait(9997) +
              "expect-scene 150\n" + tapAndWait(9998) + backTo(150);
    // Wei's army information (170): help 9997, the province 9996, the lobby
    // 9998, the hub 9999, the Back key to the lobby; the attack 9995 declined
    // (0), then fought (1).
    const std::string pickWei = "focus 201\ntype Wei\n" + tapAndWait(9993) +
                                "tap-text Wei\nframes 5\nwait-idle 3000\nframes 5\nexpect-scene 170\n";
    const std::string toWei = tapAndWait(9998) + pickWei;
    script += toWei + look("66-army-information") + dialog(9997, look("67-army-information-help")) +
              tapAndWait(9996) + "expect-scene 150\n" + toWei + tapAndWait(9998) + "expect-scene 160\n" +
              pickWei + backTo(160) + pickWei + tapAndWait(9999) + "expect-scene 60\n" + kToProvince3 +
              toWei + "tap 9995\n" + read() + look("68-attack-price") + tapAndWait(0) +
              "expect-scene 170\ntap 9995\n" + read() + tapAndWait(1) + "expect-scene 130\n" +
              "frames 120\n" + look("69-team-war");
    // The war (130) to its end; its report leads back to the province lobby.
    script +=
        fightWar(40) + "expect-scene 160\n" + "check-layout\n" + tapAndWait(9997) + "expect-scene 150\n";
    run = at("b", script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(served("vx/battlereportzhou"), 1);
    EXPECT_EQ(storeRow("SELECT count(*) FROM battle_history"), "1");
}

OV_TOUR_SIZES(TourProvinceWarTest);

}  // namespace
}  // namespace servertest
