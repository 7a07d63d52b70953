// The tour's shop leg: from the hub of a founded army through the tool shop,
// the armoury and the ore shop, buying in each, and the owned ore between
// them, with every button pressed and Back checked on each screen.
#include <gtest/gtest.h>

#include <string>

#include "ServerTestSupport.h"
#include "Tour.h"
#include "TourSteps.h"

namespace servertest {
namespace {

using namespace tour;

class TourShopsTest : public TourLeg {
protected:
    void SetUp() override {
        makeFolder("tour-shops");
        startServer();
    }
    // A help button's dialog read, checked (pictured when named) and closed.
    std::string help(int tag, const std::string& name = "") const {
        return dialog(tag, name.empty() ? "check-layout\n" : look(name));
    }
};

TEST_P(TourShopsTest, ThreeShopsAndTheOwnedOre) {
    std::string script = toHub() + foundArmy("Wei");
    // The tool shop (80): helps 8901-8903, pages 9995/9996, an offer 6001
    // bought (1) and one declined (0), back 9997; the Back key to the hub.
    script +=
        tapAndWait(9996) + "expect-scene 80\nexpect-text Jade 2000\n" + look("70-tool-shop") +
        help(8901, "71-tool-shop-help") + help(8902) + help(8903) + tapAndWait(9995) + "expect-text 2 / 2\n" +
        look("72-tool-shop-page-2") + tapAndWait(9996) + "expect-text 1 / 2\n" + "tap 6001\nframes 30\n" +
        look("73-tool-shop-offer") + tapAndWait(0) + "expect-text Jade 2000\n" +
        buyOffer(6001, "Buy it for 300 jade? You have 2000.", "Bought: War Manual.") +
        "expect-text Jade 1700\n" + tapAndWait(9997) + "expect-scene 60\n" + tapAndWait(9996) + backTo(60);
    // The armoury (80): helps 8901 and 8903, 8902 the owned ore, an offer
    // bought, back 9997 and the Back key to the hub.
    script +=
        tapAndWait(9994) + "expect-scene 80\nexpect-text Silver 500\n" + look("74-armoury") + help(8901) +
        help(8903, "75-armoury-help") + "tap 6001\nframes 30\n" + look("76-armoury-offer") + tapAndWait(0) +
        buyOffer(6001, "Attack +8", "Bought: Iron Sword. It waits in your armoury.") +
        "expect-text Silver 300\n" + tapAndWait(9997) + "expect-scene 60\n" + tapAndWait(9994) + backTo(60);
    // The ore shop (80), reached through the owned ore: helps, three pages,
    // an offer bought, back 9997 and the Back key to the hub.
    const std::string toOreShop =
        tapAndWait(9981) + "expect-scene 230\n" + tapAndWait(9999) + "expect-scene 80\n";
    script += toOreShop + "expect-text 1 / 3\n" + look("77-ore-shop") + help(8901) + help(8902) + help(8903) +
              tapAndWait(9995) + "expect-text 2 / 3\n" + tapAndWait(9995) + "expect-text 3 / 3\n" +
              look("78-ore-shop-page-3") + tapAndWait(9996) + tapAndWait(9996) + "expect-text 1 / 3\n" +
              buyOffer(6008, "Buy it for 180 silver? You have 300.", "Bought Iron ore x10.") +
              "expect-text Silver 120\n" + tapAndWait(9997) + "expect-scene 60\n" + toOreShop + backTo(60);
    // The owned ore (230) from the hub: the armoury 9998, the ore shop 9999,
    // the hub 9995; from the armoury's 8902 too; the Back key to the hub.
    script += tapAndWait(9981) + "expect-scene 230\nexpect-text 120\n" + look("79-owned-ore") +
              tapAndWait(9998) + "expect-scene 80\n" + tapAndWait(8902) + "expect-scene 230\n" +
              tapAndWait(9999) + "expect-scene 80\n" + tapAndWait(9997) + "expect-scene 60\n" +
              tapAndWait(9981) + tapAndWait(9995) + "expect-scene 60\n" + tapAndWait(9981) + backTo(60);
    const auto run = walk("a", script);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(storeRow("SELECT tool_key, count FROM owned_tool"), "t01,1");
    EXPECT_EQ(storeRow("SELECT count(*) FROM owned_equipment"), "1");
    EXPECT_EQ(storeRow("SELECT ore0, ore1 FROM ore"), "120,10");
}

OV_TOUR_SIZES(TourShopsTest);

}  // namespace
}  // namespace servertest
