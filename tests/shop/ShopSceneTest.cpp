// The three shops and the owned-ore scene on the build's data pack, through
// real taps with answers written as the server writes them: the page, the
// confirmation against the balance, what each purchase changes, the help
// texts, and every failure leaving the balance and the owned lists as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/data/VxEquData.h"
#include "game/data/VxEquDataM.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/shop/ShopTrade.h"
#include "game/scenes/shop/VxHelpText.h"
#include "game/scenes/shop/VxMyOre.h"
#include "game/scenes/shop/VxShop.h"
#include "game/ui/PopMsgLayer.h"
#include "host/desktop/ScriptDriver.h"
#include "support/SelectTestSupport.h"

namespace {

// Drives the tool shop, the armoury, the ore shop and the owned-ore scene from canned server
// answers. A test queues the answers, opens a scene, runs a frame so that the answer is taken in,
// taps by tag, and compares the request sent, the labels and the global state. That state is
// shared: silver sits in ore slot 0, owned pieces in G_aEquData, and two sync marks tell whether
// the device must fetch again. Expected requests are built as kHead, the request's own fields,
// then kTail.
const std::string kHead = "wei@example.org^12345678^Wei^7^119-7-20231114221320-00042^119^";
// The 1200 and 300 are the two experience values SetUp puts into VxFunc, so both places must
// change together.
const std::string kTail = "^1200^300^3";

// Two tools: one at 300, one at 500.
const std::string kToolPage =
    "t01_War Manual_1_300_tl01.png_Attack +5. A manual._#t02_Iron Drill_2_500_tl02.png_Defence +5. Drills.";
// A sword of level 1 (attack 8) and a spear of level 2 (attack 14, HP 30).
const std::string kEquPage =
    "1_Iron Sword_1_200_eq001.png_A plain sword._1_8_0_0_0_0_0_0_0_0_0#"
    "2_Long Spear_1_450_eq002.png_A spear._2_14_0_0_0_0_0_0_0_30_0";

// Gives each test the same starting state and the helpers that read a shop's buttons, dialogs and
// owned goods. Tests that loop over cases restore by hand whatever an earlier case may have
// changed.
class ShopTest : public selecttest::PackTest {
protected:
    void SetUp() override {
        PackTest::SetUp();
        GameScenes::registerAll();
        VxFunc::G_lnTotalExp = 1200;
        VxFunc::G_S_lnMaxExp = 300;
        // Each slot gets a different amount (0, 5, 10 up to 35), so a purchase written to the
        // wrong slot shows up when ore() is compared.
        for (int k = 0; k < 8; ++k) VxFunc::G_setOreNum(k, 5 * k);
        // The catalogue knows the sword (a weapon) and not the spear.
        auto* sword = VxEquDataM::create();
        ASSERT_EQ(sword->readDataFromString("1_1_1_Iron Sword_eq001.png_0"), 0);
        G_aEquDataM.emplace_back(sword);
        // One owned sword with id 7, tied to catalogue entry 0. It lets tests see both that a
        // failure removes nothing and that a purchase adds exactly one piece.
        auto* owned = VxEquData::create();
        ASSERT_EQ(owned->readDataFromString("7_1_1_0_0_0_8_0_0_0_0_0_0_0_0_0"), 0);
        owned->setEqIndex(0);
        G_aEquData.emplace_back(owned);
        // Both sync marks start as set. A test that finds either at 0 afterwards knows the shop
        // has asked for a new sync.
        VxFunc::setGInt(GInt::EquListReceived, 1);
        VxFunc::state().baseAreaTimeLast = 1700000000;
    }

    // Runs the scene for one frame, which is enough for its request to go out; tests run another
    // frame before they read what the answer filled in. The result is nullptr when the layer is
    // not a T, so callers can assert on it.
    template <typename T>
    T* open() {
        engine::Director::getInstance()->runWithScene(T::scene());
        frames(1);
        return dynamic_cast<T*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(VxSceneLayer::kLayerTag));
    }

    static std::string label(const VxShopBase* shop, int i, int tag) {
        auto* text = shop->getOfferButton(i)->getChildByTag<engine::Label>(tag);
        return text ? text->getString() : "<none>";
    }
    // A button that is not on screen counts as disabled, so a false result alone does not prove
    // that the button exists.
    static bool enabled(int tag) {
        engine::MenuItem* item = host::ScriptDriver::findMenuItem(tag);
        return item && item->isEnabled();
    }
    // The back and help buttons and every offer that is for sale, usable.
    static bool usable(const VxShopBase* shop, int offers) {
        // With offers 0 only these four fixed buttons are checked, which suits a shop whose list
        // never arrived.
        for (int tag : {VxShopBase::kBackTag, 8901, 8902, 8903})
            if (!enabled(tag)) return false;
        for (int i = 0; i < offers; ++i)
            if (!shop->getOfferButton(i)->isEnabled()) return false;
        return true;
    }
    // The game's texts mark line breaks with '^', while a dialog holds real newlines; expected
    // texts are converted before they are compared.
    static std::string shown(const std::string& text) { return VxFunc::replaceChar(text, '^', '\n'); }
    // Takes the last dialog among the layer's children, or nullptr when none is open.
    static PopMsgLayer* topDialog() {
        PopMsgLayer* top = nullptr;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildByTag(1)->getChildren())
            if (auto* dialog = dynamic_cast<PopMsgLayer*>(child)) top = dialog;
        return top;
    }
    static std::string topDialogText() {
        PopMsgLayer* dialog = topDialog();
        return dialog ? dialog->getContentString() : "<none>";
    }
    static std::vector<int32_t> ore() {
        std::vector<int32_t> out;
        for (int k = 0; k < 8; ++k) out.push_back(VxFunc::G_getOreNum(k));
        return out;
    }
    // Compares pieces by their save strings, so a changed field is noticed as well as an added or
    // missing piece.
    static std::vector<std::string> owned() {
        std::vector<std::string> out;
        for (const auto& piece : G_aEquData) out.push_back(piece->genSaveString());
        return out;
    }
    // The 20 frames let the confirmation come up before a test reads or taps it. The helper
    // returns void because ASSERT_TRUE needs that, and a failure here ends the helper, not the
    // calling test.
    void tapOffer(int i) { ASSERT_TRUE(drive("tap " + std::to_string(VxShopBase::kFirstOfferTag + i) + "\nframes 20\n")) << driverError; }
};

TEST_F(ShopTest, EachRequestLineWhole) {
    EXPECT_EQ(ShopTrade::pageLine(2).str(), kHead + "2^0" + kTail);
    // The ore list request has no fields of its own, so kHead's closing '^' is cut; otherwise it
    // would meet kTail's leading '^' and make an empty field.
    EXPECT_EQ(ShopTrade::oreListLine().str(), kHead.substr(0, kHead.size() - 1) + kTail);
    EXPECT_EQ(ShopTrade::toolBuyLine("t01").str(), kHead + "t01" + kTail);
    EXPECT_EQ(ShopTrade::equBuyLine("12", 3).str(), kHead + "12^3" + kTail);
    EXPECT_EQ(ShopTrade::oreBuyLine(4, 50).str(), kHead + "4^50" + kTail);
    EXPECT_EQ(VxHelpText::requestLine(26).str(), kHead + "26^0" + kTail);
}

TEST_F(ShopTest, ToolShopPagesBuysAndKeepsItsList) {
    // After the status and its text come the balance (500), the number of offers in the whole shop
    // (12) and this page's records, parted by '#'.
    answer(ShopTrade::kToolListTag, "0^ok^500^12^" + kToolPage);
    VxShop* shop = open<VxShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kShopsAndLobby);
    ASSERT_EQ(sentLines(ShopTrade::kToolListTag).size(), 1u);
    EXPECT_EQ(lastLine(ShopTrade::kToolListTag), ShopTrade::pageLine(1).str());
    frames(1);
    EXPECT_EQ(shop->getStatusLine()->getString(), env(616));
    EXPECT_EQ(shop->getBalanceLine()->getString(), "Jade 500");
    EXPECT_EQ(shop->getPageLine()->getString(), "1 / 2");
    EXPECT_EQ(label(shop, 0, VxShopBase::kNameTag), "War Manual");
    EXPECT_EQ(label(shop, 1, VxShopBase::kPriceTag), "500 jade");
    // The button carries the whole offer record as text, not only the parts shown to the player.
    EXPECT_EQ(label(shop, 1, VxShopBase::kOfferTextTag), "t02_Iron Drill_2_500_tl02.png_Defence +5. Drills.");
    EXPECT_NE(shop->getOfferButton(0)->getChildByTag(VxShopBase::kPictureTag), nullptr);
    // The page has two records, so the third button stays blank and cannot be pressed.
    EXPECT_EQ(label(shop, 2, VxShopBase::kNameTag), "");
    EXPECT_FALSE(shop->getOfferButton(2)->isEnabled());
    EXPECT_TRUE(usable(shop, 2));
    EXPECT_TRUE(enabled(VxShopBase::kNextTag));
    EXPECT_FALSE(enabled(VxShopBase::kPreviousTag));

    // The second page comes from the server; it is the last.
    http->clearAnswers();
    // Only the first record is new. The part of kToolPage after its '#' is reused, so the Iron
    // Drill is still offer 1 for the purchase below.
    answer(ShopTrade::kToolListTag,
           "0^ok^500^12^t03_Archery Scroll_3_300_tl03.png_Archery +5.#" + kToolPage.substr(kToolPage.find('#') + 1));
    ASSERT_TRUE(drive("tap 9995\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine(ShopTrade::kToolListTag), ShopTrade::pageLine(2).str());
    EXPECT_EQ(label(shop, 0, VxShopBase::kNameTag), "Archery Scroll");
    EXPECT_EQ(shop->getPageLine()->getString(), "2 / 2");
    EXPECT_FALSE(enabled(VxShopBase::kNextTag));
    EXPECT_TRUE(enabled(VxShopBase::kPreviousTag));

    // A price equal to the balance is affordable.
    answer(ShopTrade::kToolBuyTag, "0^ok^0^Iron Drill^1");
    tapOffer(1);
    // Tapping an offer stores its key, and the buy request sent after the confirmation carries
    // that same key.
    EXPECT_EQ(VxFunc::getGString(GString::ShopItemKey), "t02");
    EXPECT_EQ(topDialogText(), shown(VxFunc::formatEnv(620, "Iron Drill", "Defence +5. Drills.", 500, 500)));
    // While the confirmation is open the shop's own menu is off, so Back cannot leave in the
    // middle of a purchase.
    EXPECT_FALSE(enabled(VxShopBase::kBackTag));
    // Taps without running the frame that takes in the answer, so the waiting text can be checked
    // before the result replaces it.
    ASSERT_TRUE(tapNow(VxShopBase::kBuyTag));
    EXPECT_EQ(shop->getStatusLine()->getString(), env(477));
    EXPECT_EQ(lastLine(ShopTrade::kToolBuyTag), ShopTrade::toolBuyLine("t02").str());
    frames(1);
    EXPECT_EQ(shop->getStatusLine()->getString(), "Bought: Iron Drill.");
    EXPECT_EQ(shop->getBalanceLine()->getString(), "Jade 0");
    // The count is still the two page requests from before: a purchase updates the balance in
    // place.
    EXPECT_EQ(sentLines(ShopTrade::kToolListTag).size(), 2u);  // not fetched again
    EXPECT_TRUE(usable(shop, 2));
    EXPECT_EQ(ore(), (std::vector<int32_t>{0, 5, 10, 15, 20, 25, 30, 35}));  // the jade is not ore
}

TEST_F(ShopTest, ToolsAndArmourySayWhereAPurchaseIsUsed) {
    answer(ShopTrade::kToolListTag, "0^ok^500^12^" + kToolPage);
    VxShop* tools = open<VxShop>();
    ASSERT_NE(tools->getUseLine(), nullptr);
    EXPECT_EQ(tools->getUseLine()->getString(), env(1561));
    // Checks the wording as well as the number, so the line must go on naming the place where the
    // purchase is used.
    EXPECT_NE(env(1561).find("Tools"), std::string::npos);
    VxEquShop* armoury = open<VxEquShop>();
    ASSERT_NE(armoury->getUseLine(), nullptr);
    EXPECT_EQ(armoury->getUseLine()->getString(), env(1562));
    EXPECT_NE(env(1562).find("Gear"), std::string::npos);
    // Ore is spent from the equipment list, which says so itself.
    EXPECT_EQ(open<VxOreShop>()->getUseLine(), nullptr);
}

TEST_F(ShopTest, AnOfferBeyondTheBalanceOffersOnlyBack) {
    // One jade short of the 500 price, the closest case on the other side of the equal balance
    // tested above.
    answer(ShopTrade::kToolListTag, "0^ok^499^2^" + kToolPage);
    VxShop* shop = open<VxShop>();
    frames(1);
    tapOffer(1);
    EXPECT_EQ(topDialogText(), shown(VxFunc::formatEnv(621, "Iron Drill", "Defence +5. Drills.", 500, 499)));
    // The dialog has no buy button at all, so no tap can send a request the balance does not
    // cover.
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxShopBase::kBuyTag), nullptr);
    ASSERT_TRUE(drive("tap 0\nframes 20\n")) << driverError;
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_TRUE(usable(shop, 2));
    EXPECT_TRUE(sentLines(ShopTrade::kToolBuyTag).empty());
}

TEST_F(ShopTest, FailuresShowTheirTextAndLoseNothing) {
    // One row per failure: the list answer, the buy answer, the status expected and whether a sync
    // must follow. Rows whose list fails never get as far as buying.
    struct Case {
        const char* list;  // nullptr: the transfer fails
        const char* buy;
        std::string status;
        bool resync;  // the answer does not say whether anything was bought
    };
    const Case cases[] = {
        {"7^You must sign in again.", nullptr, "You must sign in again.", false},
        {nullptr, nullptr, env(487), false},
        {"0^ok^many", nullptr, env(487), false},
        {"0^ok^600^2^" , "5^Not enough silver.", "Not enough silver.", false},
        {"0^ok^600^2^", nullptr, env(487), false},
        {"0^ok^600^2^", "0^ok^lots^Iron Sword^1^9", env(487), true},
    };
    // Taken once before the loop, so a piece lost or added in one case would also fail the cases
    // after it.
    const std::vector<std::string> piecesBefore = owned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case starts with a fresh director, which is why the screen size is set again before
        // the shop opens.
        engine::Director::resetForTests();
        setScreen(960, 640);
        http->clearAnswers();
        // A marker amount: a failed list must leave the 77 alone, while a readable one replaces it
        // with the server's 600.
        VxFunc::G_setOreNum(0, 77);
        VxFunc::state().baseAreaTimeLast = 1700000000;
        std::string list = c.list ? c.list : "";
        // A list ending in '^' stands for a good answer and gets the two offers appended; refusals
        // and unreadable answers stay as written.
        if (c.list && list.back() == '^') list += kEquPage;
        answerOrFail(ShopTrade::kEquListTag, c.list ? list.c_str() : nullptr);
        answerOrFail(ShopTrade::kEquBuyTag, c.buy);
        VxEquShop* shop = open<VxEquShop>();
        ASSERT_NE(shop, nullptr);
        frames(1);
        // True only when the text starts with "0^ok^600", which picks the cases whose list arrived
        // and whose purchase then fails.
        if (list.rfind("0^ok^600", 0) == 0) {
            EXPECT_EQ(VxFunc::G_getOreNum(0), 600);
            tapOffer(0);
            ASSERT_TRUE(drive("tap 1\nframes 1\n")) << driverError;
            EXPECT_EQ(shop->getBalance(), 600);
            EXPECT_EQ(VxFunc::G_getOreNum(0), 600);
            EXPECT_TRUE(usable(shop, 2));
        } else {
            EXPECT_EQ(VxFunc::G_getOreNum(0), 77);
            EXPECT_TRUE(usable(shop, 0));
        }
        EXPECT_EQ(shop->getStatusLine()->getString(), c.status);
        EXPECT_EQ(shop->getBalanceLine()->getString(), "");
        EXPECT_EQ(owned(), piecesBefore);
        EXPECT_EQ(VxFunc::getGInt(GInt::EquListReceived), 1);
        // Only the accepted purchase with the unreadable balance "lots" clears the time, since the
        // piece may have been bought on the server.
        EXPECT_EQ(VxFunc::state().baseAreaTimeLast, c.resync ? 0 : 1700000000);
        EXPECT_EQ(nSceneNumNow, SceneNum::kShopsAndLobby);
    }
}

TEST_F(ShopTest, ABoughtPieceJoinsTheArmouryAsOffered) {
    answer(ShopTrade::kEquListTag, "0^ok^600^2^" + kEquPage);
    answer(ShopTrade::kEquBuyTag, "0^ok^400^Iron Sword^1^31");
    VxEquShop* shop = open<VxEquShop>();
    frames(1);
    EXPECT_EQ(shop->getBalanceLine()->getString(), "Silver 600");
    EXPECT_EQ(label(shop, 1, VxShopBase::kPriceTag), "450 silver");
    // Abilities of zero are left out: the spear's record has attack 14 and HP 30, so just those
    // two are named.
    EXPECT_EQ(VxEquShop::abilityText(ShopTrade::readOffers(ShopKind::Equipment, kEquPage)[1]), "Attack +14,HP +30");
    tapOffer(0);
    EXPECT_EQ(topDialogText(),
              shown(VxFunc::formatEnv(1031, "Iron Sword", 1, "Attack +8", "A plain sword.", 200, 600)));
    ASSERT_TRUE(drive("tap 1\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine(ShopTrade::kEquBuyTag), ShopTrade::equBuyLine("1", 1).str());
    EXPECT_EQ(shop->getStatusLine()->getString(), VxFunc::formatEnv(1048, "Iron Sword"));
    EXPECT_EQ(shop->getBalanceLine()->getString(), "Silver 400");
    // The armoury's balance is also written to ore slot 0: 600 less the sword's 200 leaves 400.
    EXPECT_EQ(VxFunc::G_getOreNum(0), 400);
    ASSERT_EQ(G_aEquData.size(), 2u);
    // The new piece takes its id 31 from the last field of the buy answer and its attack 8 from
    // the offer; its index 0 points at the sword in the catalogue.
    EXPECT_EQ(G_aEquData[1]->genSaveString(), "31_1_1_0_0_0_8_0_0_0_0_0_0_0_0_0");
    EXPECT_EQ(G_aEquData[1]->getEqIndex(), 0);
    EXPECT_TRUE(usable(shop, 2));
}

TEST_F(ShopTest, APieceThisDeviceCannotPlaceSendsThePlayerHomeToSync) {
    struct Case {
        int offer;
        const char* buy;
    };
    // No owned id; a piece the catalogue does not know.
    for (const Case& c : {Case{0, "0^ok^400^Iron Sword^1^0"}, Case{1, "0^ok^150^Long Spear^1^32"}}) {
        SCOPED_TRACE(c.buy);
        engine::Director::resetForTests();
        setScreen(960, 640);
        http->clearAnswers();
        // The marks are set again for each case, because the case before has just cleared them.
        VxFunc::setGInt(GInt::EquListReceived, 1);
        VxFunc::state().baseAreaTimeLast = 1700000000;
        answer(ShopTrade::kEquListTag, "0^ok^600^2^" + kEquPage);
        answer(ShopTrade::kEquBuyTag, c.buy);
        open<VxEquShop>();
        frames(1);
        tapOffer(c.offer);
        ASSERT_TRUE(drive("tap 1\nframes 1\n")) << driverError;
        EXPECT_EQ(G_aEquData.size(), 1u);
        // Clearing the received mark and the time makes the device fetch its equipment again,
        // which brings in the piece it could not add itself.
        EXPECT_EQ(VxFunc::getGInt(GInt::EquListReceived), 0);
        EXPECT_EQ(VxFunc::state().baseAreaTimeLast, 0);
        frames(2);
        EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    }
}

TEST_F(ShopTest, OreShopBuildsPacksFromBasePricesAndAddsThePack) {
    // Silver 1000, then one base price per ore. Two prices times three pack sizes give six offers,
    // and a price of 0 means sold out.
    answer(ShopTrade::kOreListTag, "0^ok^1000^20_0");
    answer(ShopTrade::kOreBuyTag, "0^ok^820");
    VxOreShop* shop = open<VxOreShop>();
    EXPECT_EQ(lastLine(ShopTrade::kOreListTag), ShopTrade::oreListLine().str());
    frames(1);
    EXPECT_EQ(VxFunc::G_getOreNum(0), 1000);
    EXPECT_EQ(shop->getTotal(), 6);
    EXPECT_EQ(shop->getPageLine()->getString(), "1 / 1");
    // Packs of 1, 10 and 50 of the second ore; the third is not for sale.
    const std::string prices[] = {"20 silver", "Sold out", "180 silver", "Sold out", "840 silver", "Sold out"};
    // Offers run through the ores within a pack size, so even places hold the ore priced 20. One
    // costs 20, ten cost 180 instead of 200, and fifty cost 840 instead of 1000.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(label(shop, i, VxShopBase::kPriceTag), prices[i]);
        EXPECT_EQ(shop->getOfferButton(i)->isEnabled(), i % 2 == 0);
    }
    EXPECT_EQ(label(shop, 2, VxShopBase::kOfferTextTag), "2_Iron ore_180_10");
    EXPECT_EQ(label(shop, 2, VxShopBase::kCountTag), "x10");
    tapOffer(2);
    EXPECT_EQ(topDialogText(), shown(VxFunc::formatEnv(1053, "Iron ore", 10, 180, 1000)));
    ASSERT_TRUE(drive("tap 1\nframes 1\n")) << driverError;
    EXPECT_EQ(lastLine(ShopTrade::kOreBuyTag), ShopTrade::oreBuyLine(2, 10).str());
    EXPECT_EQ(shop->getStatusLine()->getString(), VxFunc::formatEnv(1055, "Iron ore", 10));
    // Silver falls from 1000 to 820 and the pack adds 10 to slot 1, from 5 to 15. The record's
    // number 2 is thus one above the slot it fills.
    EXPECT_EQ(ore(), (std::vector<int32_t>{820, 15, 10, 15, 20, 25, 30, 35}));
    EXPECT_EQ(sentLines(ShopTrade::kOreListTag).size(), 1u);
}

TEST_F(ShopTest, HelpButtonsShowTheServersTextAndGiveTheMenuBack) {
    struct Case {
        int tag;
        const char* answer;  // nullptr: the transfer fails
        int number;
        std::string text;
    };
    const Case cases[] = {
        {8901, "0^ok^Tools make generals stronger.", 13, "Tools make generals stronger."},
        {8902, "4^No such text.", 12, "No such text."},
        {8903, nullptr, 11, env(508)},
    };
    // A single base price gives three offers, one for each pack size, which is why three are
    // expected to be usable below.
    answer(ShopTrade::kOreListTag, "0^ok^1000^20");
    VxOreShop* shop = open<VxOreShop>();
    frames(1);
    // A good text, a refusal and a failed transfer all end in the same kind of dialog, and closing
    // it must bring back the status, the balance and the menu.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        http->clearAnswers();
        answerOrFail(VxHelpText::kTag, c.answer);
        ASSERT_TRUE(drive("tap " + std::to_string(c.tag) + "\nframes 20\n")) << driverError;
        EXPECT_EQ(lastLine(VxHelpText::kTag), VxHelpText::requestLine(c.number).str());
        EXPECT_EQ(topDialogText(), c.text);
        EXPECT_FALSE(enabled(VxShopBase::kBackTag));
        ASSERT_TRUE(drive("tap 1\nframes 20\n")) << driverError;
        EXPECT_EQ(shop->getStatusLine()->getString(), env(1049));
        EXPECT_EQ(shop->getBalanceLine()->getString(), "Silver 1000");
        EXPECT_TRUE(usable(shop, 3));
    }
}

TEST_F(ShopTest, TheArmourysOreButtonOpensTheOwnedOre) {
    answer(ShopTrade::kEquListTag, "0^ok^600^2^" + kEquPage);
    open<VxEquShop>();
    frames(1);
    // Queued before the tap because the owned-ore scene asks for its explanation as soon as it
    // opens.
    answer(VxHelpText::kTag, "0^ok^Ore forges equipment.");
    ASSERT_TRUE(drive("tap 8902\nframes 3\n")) << driverError;
    EXPECT_EQ(nSceneNumNow, SceneNum::kMyOre);
}

TEST_F(ShopTest, OwnedOreShowsAmountsAndKeepsTheExplanation) {
    // With no explanation kept, the first visit has to request one.
    VxFunc::setGString(GString::OreMessage, "");
    VxFunc::G_setOreNum(1, 999999);
    // Amounts below a million are written out in full. From a million on they are counted in ten
    // thousands, so 1000000 is shown as 100 with the unit from text 1046.
    VxFunc::G_setOreNum(2, 1000000);
    answer(VxHelpText::kTag, "0^ok^Ore forges equipment.");
    VxMyOre* scene = open<VxMyOre>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kMyOre);
    EXPECT_EQ(lastLine(VxHelpText::kTag), VxHelpText::requestLine(26).str());
    frames(1);
    EXPECT_EQ(scene->getAmount(0)->getString(), "0");
    EXPECT_EQ(scene->getAmount(1)->getString(), "999999");
    EXPECT_EQ(scene->getAmount(2)->getString(), VxFunc::formatEnv(1046, 100));
    // The two newlines belong to the display only; the text kept for later visits is the server's
    // own.
    EXPECT_EQ(scene->getExplanation()->getString(), "Ore forges equipment.\n\n");
    EXPECT_EQ(VxFunc::getGString(GString::OreMessage), "Ore forges equipment.");
    EXPECT_EQ(scene->getStatusLine()->getString(), "");
    EXPECT_TRUE(enabled(VxMyOre::kOreShopTag));

    // A second visit shows the kept text without asking.
    engine::Director::getInstance()->replaceScene(VxMyOre::scene());
    frames(2);
    EXPECT_EQ(sentLines(VxHelpText::kTag).size(), 1u);
    ASSERT_TRUE(drive("tap 9999\nframes 2\n")) << driverError;
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByTag(1)->getClassName(),
              std::string("VxOreShop"));
}

TEST_F(ShopTest, OwnedOreWithoutItsExplanationOnlyGoesBack) {
    struct Case {
        const char* answer;
        std::string status;
    };
    for (const Case& c : {Case{"3^Sign in again.", "Sign in again."}, Case{nullptr, env(508)}}) {
        SCOPED_TRACE(c.status);
        engine::Director::resetForTests();
        setScreen(960, 640);
        http->clearAnswers();
        VxFunc::setGString(GString::OreMessage, "");
        answerOrFail(VxHelpText::kTag, c.answer);
        VxMyOre* scene = open<VxMyOre>();
        frames(1);
        EXPECT_EQ(scene->getStatusLine()->getString(), c.status);
        // The amounts stay blank too, although the device knows them: the scene fills them in only
        // once it has its explanation.
        EXPECT_EQ(scene->getAmount(1)->getString(), "");
        for (int tag : {VxMyOre::kEquShopTag, VxMyOre::kOreShopTag, VxMyOre::kBackTag}) EXPECT_FALSE(enabled(tag));
        // The refusal's text must not be kept as the explanation, or the next visit would show it
        // without asking.
        EXPECT_EQ(VxFunc::getGString(GString::OreMessage), "");
        // The on-screen buttons are all disabled here, so the Back key is the way out to the base
        // area.
        ASSERT_TRUE(drive("back\nframes 2\n")) << driverError;
        EXPECT_EQ(nSceneNumNow, SceneNum::kBaseArea);
    }
}

}  // namespace
