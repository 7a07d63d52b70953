// The tour's equipment leg: an army that bought a tool, a sword and ore opens
// a general's property layer from the hub's battle list, uses the tool, opens
// every equipment slot, and in the weapon's list filters, asks for help,
// chooses, takes off, levels the sword up and wears it; every button pressed
// and Back checked on each layer.
#include <gtest/gtest.h>

#include <string>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

constexpr long long kStart = 1798113600;
// Later starts sync again at the hub (it waits five minutes between syncs).
constexpr long long kLater = kStart + 600;

class TourEquipmentTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-equipment");
        startServer();
    }
    testsupport::ProgramRun at(long long epoch, const std::string& script) const {
        return walk("a", script, {"--time", std::to_string(epoch)});
    }
};

TEST_P(TourEquipmentTest, ToolUsedAndASwordLevelledAndWorn) {
    // A War Manual, an Iron Sword and ten iron ore bought.
    std::string script = toHub() + foundArmy("Wei") + tapAndWait(9996) +
                         buyOffer(6001, "Buy it for 300 jade? You have 2000.", "Bought: War Manual.") +
                         tapAndWait(9997) + tapAndWait(9994) +
                         buyOffer(6001, "Attack +8", "Bought: Iron Sword. It waits in your armoury.") +
                         tapAndWait(8902) + tapAndWait(9999) +
                         buyOffer(6008, "Buy it for 180 silver? You have 300.", "Bought Iron ore x10.") +
                         tapAndWait(9997) + "expect-scene 60\n";
    auto run = at(kStart, script);
    ASSERT_EQ(run.status, 0) << run.output;
    // Pieces gain experience in province wars: the sword is given enough for a level.
    ASSERT_TRUE(storeChange("UPDATE owned_equipment SET exp = 1000"));

    // The first free general's property layer from the hub's battle list (30).
    // Tools tab: the War Manual (6001) used (1), its pages 9995/9996.
    script = toHub() + synced() + "tap 9986\nframes 2\nexpect-scene 30\ntap 7001\nframes 31\n" +
             "tap-text Tools\nwait-idle 3000\nframes 30\nexpect-text War Manual\n" +
             look("80-property-tools") + tapAndWait(9995) + tapAndWait(9996) + "tap 6001\nframes 900\n" +
             look("81-property-tool-use") +
             "tap 1\nwait-idle 3000\nframes 300\nexpect-text War Manual used on Liu Bei.\ntap 1\nframes 30\n";
    // Gear tab: the helmet, armour and shield slots' lists closed (9, the Back key).
    script += "tap-text Gear\nframes 2\n" + look("82-property-gear");
    for (int slot : {5000, 5002, 5003})
        script += "tap " + std::to_string(slot) + "\nframes 31\ntap 9\nframes 30\n";
    script += "tap 5000\nframes 31\nback\nframes 30\n";
    // The weapon slot's list: usable only 6, all 7, help 4, pages 9996/9995,
    // the sword chosen (6000), taken off by its own picture (11) and by 8,
    // chosen again, levelled up (10, 1), worn (5).
    script +=
        "tap 5001\nframes 31\nexpect-text Iron Sword\n" + look("83-equipment-list") + "tap 6\nframes 5\n" +
        "tap 7\nframes 5\n" + dialog(4, look("84-equipment-help")) +
        "tap 9996\nframes 5\ntap 9995\nframes 5\n" +
        "tap 6000\nframes 5\ntap 11\nframes 5\ntap 6000\nframes 5\ntap 8\nframes 5\ntap 6000\nframes 5\n" +
        tapAndWait(10) + "expect-text Level up this piece?\n" + look("85-equipment-level-up") +
        tapAndWait(1) + "expect-text The piece rose to level 2.\n" + tapAndWait(5) + "frames 30\n";
    // Closed by the Back key: the property layer, then the list to the hub.
    script += "tap-text Profile\nframes 2\nback\nframes 30\nexpect-scene 30\n" + backTo(60);
    run = at(kLater, script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT count(*) FROM owned_tool WHERE count > 0"), "0");
    EXPECT_EQ(storeRow("SELECT lv, roleid > 0 FROM owned_equipment"), "2,1");
}

OV_TOUR_SIZES(TourEquipmentTest);

}  // namespace
}  // namespace servertest
