// The shops, the army's tools and its equipment from request line to answer
// line: lists and buys at the catalogue's prices, a balance that pays once
// even when two devices buy at the same moment, tools applying the
// catalogue's effect, the level table and putting pieces on roles.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/core/Refusal.h"

namespace servertest {
namespace {

using server::ResultCode;

// The number of a result code as decimal text, because answers are compared field by field as
// strings.
std::string code(ResultCode c) { return std::to_string(static_cast<int>(c)); }

// The common head of an army's request.
MessageLine head(const std::string& name = "Wei") {
    MessageLine line;
    // Every request builder below starts with these six fields, so the field a builder adds next
    // is always the seventh.
    line.add(kEmail).add(kPassword).add(name).add(7).add("119-7-20261224115959-12345").add(119);
    return line;
}
// Adds three closing fields and returns the same line it was given, not a new one. The builders
// can therefore return its result directly or, as myToolsLine and useToolLine do, go on adding
// fields after it.
MessageLine& tail(MessageLine& line) { return line.add(600LL).add(90LL).add(3); }

// The name can be changed so that a case can send a request for an army that was never registered.
MessageLine pageLine(int page, const std::string& name = "Wei") {
    MessageLine line = head(name);
    line.add(page).add(0);
    return tail(line);
}
MessageLine toolBuyLine(const std::string& key, const std::string& name = "Wei") {
    MessageLine line = head(name);
    line.add(key);
    return tail(line);
}
// The equipment ID is passed as text so that a case can also send one that is not a number, such
// as "sword".
MessageLine equipBuyLine(const std::string& eqid, int level, const std::string& name = "Wei") {
    MessageLine line = head(name);
    line.add(eqid).add(level);
    return tail(line);
}
MessageLine oreListLine() {
    MessageLine line = head();
    return tail(line);
}
MessageLine oreBuyLine(int kind, int pack, const std::string& name = "Wei") {
    MessageLine line = head(name);
    line.add(kind).add(pack);
    return tail(line);
}
// The role's number and old ID follow the closing fields here, whereas useToolLine and wearLine
// put them before.
MessageLine myToolsLine(int page, int number, int oldId) {
    MessageLine line = head();
    line.add(page).add(0);
    tail(line).add(number).add(oldId);
    return line;
}
// Roles as registered: record 1 old ID 91, 2 → 24, 3 → 27; all "Guan Yu", kind 3, skill kind 0.
MessageLine useToolLine(const std::string& key, int number = 1, int oldId = 91, int kind = 3, int page = 1,
                        const std::string& roleName = "Guan Yu") {
    // The defaults describe role 1 exactly. Number, name, old ID and kind must all fit the stored
    // role, so a case changes one of them to provoke a refusal. Kind and page come after the
    // closing fields.
    MessageLine line = head();
    line.add(key).add(number).add(roleName).add(oldId);
    tail(line).add(kind).add(0).add(page);
    return line;
}
MessageLine pieceLine(int64_t eaid) {
    MessageLine line = head();
    line.add(static_cast<long long>(eaid));
    return tail(line);
}
// worn is the piece to take off and shown the piece to put on; 0 stands for none. So (0, sword)
// puts the sword on, (sword, 0) takes it off and (sword, blade) swaps them.
MessageLine wearLine(int64_t worn, int64_t shown, int number, int oldId) {
    MessageLine line = head();
    line.add(static_cast<long long>(worn)).add(static_cast<long long>(shown)).add(number).add(oldId);
    return tail(line);
}

// Cuts with the server's own splitter and copies each piece into a string. The copies matter where
// the text is a temporary: in split(split(list[4], '#').at(0), '_') the inner list is gone once
// the statement ends, but the result stays valid.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    for (auto piece : server::RequestReader::splitKeepingEmpty(text, sep)) out.emplace_back(piece);
    return out;
}

// Runs every test against both stores with the army "Wei" already registered. Requests go through
// post and race, while the helpers here read and write the store directly, so a test can arrange a
// balance or a piece without the shop and then check what a request really left behind.
class Shops : public OnBothStores<> {
protected:
    void SetUp() override {
        // The base comes first: registering an army needs the server and store it prepares.
        OnBothStores<>::SetUp();
        registerArmy("Wei");
        wei_ = army("Wei")->id;
    }
    template <typename F>
    auto inStore(F f) {
        // The transaction's callback returns nothing, so the result of f is carried out through
        // this variable. f must therefore return a value, and its type must be
        // default-constructible and assignable.
        decltype(f(std::declval<server::StoreTx&>())) out{};
        store_->transact([&](server::StoreTx& tx) { out = f(tx); });
        return out;
    }
    int64_t jade() { return inStore([&](server::StoreTx& tx) { return tx.toolBalance(wei_); }); }
    server::OreAmounts ore() {
        return inStore([&](server::StoreTx& tx) { return tx.ore(wei_, data_->newArmy().ore); });
    }
    // The balance is changed by a difference, read and applied in one transaction: from 50 to a
    // wanted 80 the change is +30, from 100 it is -20.
    void setJade(int64_t value) {
        inStore([&](server::StoreTx& tx) { return tx.changeToolBalance(wei_, value - tx.toolBalance(wei_)); });
    }
    // Works like setJade on the first amount, which is silver. The difference names no other
    // amount, so the other ores stay as they are.
    void setSilver(int64_t value) {
        const auto& start = data_->newArmy().ore;
        inStore([&](server::StoreTx& tx) {
            return tx.changeOre(wei_, start, server::OreAmounts{value - tx.ore(wei_, start)[0]});
        });
    }
    // Puts a piece into an army's hands without paying; army 0 means Wei. The ID must be in the
    // catalogue, whose entry is dereferenced here. The stats are the catalogue's for any lv, so a
    // piece added at a high level still has its base values.
    int64_t addPiece(int eqid, int lv, int64_t exp = 0, int64_t army = 0) {
        server::OwnedPiece p;
        p.eqid = eqid;
        p.lv = lv;
        p.exp = exp;
        const auto* entry = data_->catalogue().findEquipment(eqid);
        p.stats = entry->stats();
        return inStore([&](server::StoreTx& tx) { return tx.insertPiece(army ? army : wei_, p); });
    }
    // The piece must exist and belong to Wei, because the lookup goes by both IDs and its result
    // is dereferenced.
    server::OwnedPiece piece(int64_t eaid) {
        return *inStore([&](server::StoreTx& tx) { return tx.piece(wei_, eaid); });
    }
    // Role numbers count from 1 and the list from 0, so role 1 is entry 0. A number past the end
    // throws out of at() and fails the test.
    server::RoleCopy role(int number) {
        return inStore([&](server::StoreTx& tx) { return tx.roleCopies(wei_); }).at(static_cast<size_t>(number - 1));
    }
    std::vector<server::OwnedTool> tools() {
        return inStore([&](server::StoreTx& tx) { return tx.ownedTools(wei_); });
    }

    // Wei's ID in the store, valid once SetUp has registered the army.
    int64_t wei_ = 0;
};

TEST_P(Shops, ANewArmyStartsWithTheDesignersBalances) {
    EXPECT_EQ(jade(), data_->newArmy().jade);
    EXPECT_EQ(ore()[0], data_->newArmy().ore[0]);
    // The comparisons above would also hold if the data gave nothing at all, so both balances must
    // be above zero.
    EXPECT_GT(jade(), 0);
    EXPECT_GT(ore()[0], 0);
}

TEST_P(Shops, ToolShopListsPagesAndSellsAtTheCataloguePrice) {
    const auto& catalogue = data_->catalogue().tools();
    const auto first = post("vx/toollist", pageLine(1));
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0], "0");
    EXPECT_EQ(first[2], std::to_string(data_->newArmy().jade));
    // The total counts the whole catalogue, not the ten entries of this page.
    EXPECT_EQ(first[3], std::to_string(catalogue.size()));
    const auto offers = split(first[4], '#');
    ASSERT_EQ(offers.size(), 10u);
    const auto& t = catalogue.front();
    // Offers are joined by '#' and the fields inside an offer by '_', in exactly this order.
    EXPECT_EQ(offers[0], t.key + "_" + t.name + "_" + std::to_string(t.number) + "_" + std::to_string(t.price) + "_" +
                             t.picture + "_" + t.description);
    // Holds for a catalogue of 11 to 20 tools, where page 2 takes all that page 1 left: with 15
    // tools it lists 5.
    EXPECT_EQ(split(post("vx/toollist", pageLine(2))[4], '#').size(), catalogue.size() - 10);
    // Past the last page: an empty list, still a full answer.
    const auto past = post("vx/toollist", pageLine(9));
    ASSERT_GE(past.size(), 5u);
    EXPECT_EQ(past[4], "");

    const auto bought = post("vx/toolbuy", toolBuyLine(t.key));
    ASSERT_EQ(bought.size(), 5u);
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[2], std::to_string(data_->newArmy().jade - t.price));
    EXPECT_EQ(bought[3], t.name);
    EXPECT_EQ(jade(), data_->newArmy().jade - t.price);
    // A second copy of the same tool must raise its count instead of making a second entry. Below,
    // the list has one entry (mine[3]) with count 2 (entry[7]). The starting jade has to cover
    // both purchases.
    post("vx/toolbuy", toolBuyLine(t.key));

    const auto mine = post("vx/mytools", myToolsLine(1, 1, 91));
    ASSERT_EQ(mine.size(), 6u);
    EXPECT_EQ(mine[0], "0");
    EXPECT_EQ(mine[3], "1");
    const auto entry = split(mine[4], '_');
    ASSERT_EQ(entry.size(), 8u);
    EXPECT_EQ(entry[1], t.name);
    EXPECT_EQ(entry[6], t.key);
    EXPECT_EQ(entry[7], "2");
    EXPECT_EQ(mine[5], "0");
}

TEST_P(Shops, EquipmentShopSellsPiecesWithNewIdsAndTheOfferedValues) {
    const auto list = post("vx/equlist", pageLine(1));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[2], std::to_string(data_->newArmy().ore[0]));
    const auto offer = split(split(list[4], '#').at(0), '_');
    ASSERT_EQ(offer.size(), 17u);
    // The entry is found by the ID in the offer, so the test does not depend on the order in which
    // the shop lists its pieces.
    const auto* entry = data_->catalogue().findEquipment(std::stoi(offer[0]));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(offer[3], std::to_string(entry->price));
    EXPECT_EQ(offer[6], std::to_string(entry->level));
    EXPECT_EQ(offer[7], std::to_string(entry->stats()[0]));

    const auto a = post("vx/equbuy", equipBuyLine(offer[0], entry->level));
    // The same offer is bought twice on purpose: unlike tools, pieces do not stack, and each
    // purchase must bring a piece with an ID of its own.
    const auto b = post("vx/equbuy", equipBuyLine(offer[0], entry->level));
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    EXPECT_EQ(a[0], "0");
    EXPECT_EQ(a[2], std::to_string(data_->newArmy().ore[0] - entry->price));
    EXPECT_EQ(b[2], std::to_string(data_->newArmy().ore[0] - 2 * entry->price));
    EXPECT_EQ(a[3], entry->name);
    // An ID must be at least 1 because 0 means "no piece" in a wear request.
    EXPECT_GE(std::stoll(a[5]), 1);
    EXPECT_NE(a[5], b[5]);
    // Reads the piece back under the ID from the answer, which proves that the client was told the
    // ID the store uses.
    const auto stored = piece(std::stoll(a[5]));
    EXPECT_EQ(stored.eqid, entry->eqid);
    EXPECT_EQ(stored.lv, entry->level);
    // A newly bought piece is worn by no role.
    EXPECT_EQ(stored.roleid, 0);
    EXPECT_EQ(stored.stats[0], entry->stats()[0]);
}

TEST_P(Shops, OreShopPricesArePositionalAndPacksCostNineAndFortyTwoTimes) {
    const auto list = post("vx/orelist", oreListLine());
    ASSERT_EQ(list.size(), 4u);
    const auto prices = split(list[3], '_');
    ASSERT_EQ(prices.size(), 7u);  // kinds 2..8, none skipped
    for (int kind = 2; kind <= 8; ++kind)
        EXPECT_EQ(prices[static_cast<size_t>(kind - 2)], std::to_string(data_->catalogue().findOre(kind)->basePrice));

    const int64_t base = data_->catalogue().findOre(3)->basePrice;
    // With 100 times the base price, the pack of ten costs 9 and leaves 91, the pack of fifty
    // costs 42 and leaves 49, and the single one costs 1 and leaves 48.
    setSilver(100 * base);
    const auto bought = post("vx/orebuy", oreBuyLine(3, 10));
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(bought[0], "0");
    EXPECT_EQ(bought[2], std::to_string(91 * base));
    EXPECT_EQ(post("vx/orebuy", oreBuyLine(3, 50)).at(0), "0");
    EXPECT_EQ(post("vx/orebuy", oreBuyLine(3, 1)).at(0), "0");
    // Kind k is stored at index k - 1, so kind 3 is at 2 and silver, kind 1, at 0. The army starts
    // with none of kind 3, and 10 + 50 + 1 makes 61.
    EXPECT_EQ(ore()[2], 61);
    EXPECT_EQ(ore()[0], 48 * base);
}

TEST_P(Shops, EveryRefusalIsTheServersTextAndChangesNothing) {
    // Wei's only piece; the count at the end shows that no refused purchase added another.
    addPiece(1, 1);
    registerArmy("Shu");
    // A real piece of another army, so the refusals below are about ownership and not about an ID
    // that does not exist.
    const int64_t shuPiece = addPiece(1, 1, 0, army("Shu")->id);
    // One field after the common head is fewer than any of the three list requests needs.
    MessageLine shortLine = head();
    shortLine.add(1);
    // Each case holds the path, the request, the expected code and the key of the expected text.
    // The order of the server's checks shows here too: Wei owns no t01, yet using it on a wrong
    // role is answered with RoleNotFound, so the role is checked before the tool.
    const std::vector<std::tuple<std::string, MessageLine, ResultCode, std::string>> cases = {
        {"vx/toolbuy", toolBuyLine("t13"), ResultCode::ShortOfBalance, "short_of_jade"},
        {"vx/toolbuy", toolBuyLine("nothing"), ResultCode::NotOnSale, "not_on_sale"},
        {"vx/equbuy", equipBuyLine("11", 10), ResultCode::ShortOfBalance, "short_of_silver"},
        {"vx/equbuy", equipBuyLine("1", 5), ResultCode::NotOnSale, "not_on_sale"},
        {"vx/equbuy", equipBuyLine("999", 1), ResultCode::NotOnSale, "not_on_sale"},
        {"vx/equbuy", equipBuyLine("sword", 1), ResultCode::Malformed, "malformed"},
        {"vx/orebuy", oreBuyLine(8, 50), ResultCode::ShortOfBalance, "short_of_silver"},
        {"vx/orebuy", oreBuyLine(1, 1), ResultCode::NotOnSale, "not_on_sale"},  // the currency itself
        {"vx/orebuy", oreBuyLine(9, 1), ResultCode::NotOnSale, "not_on_sale"},
        {"vx/orebuy", oreBuyLine(2, 5), ResultCode::NotOnSale, "not_on_sale"},
        {"vx/usetool", useToolLine("t01"), ResultCode::NotOwned, "tool_not_owned"},
        {"vx/usetool", useToolLine("t01", 1, 24), ResultCode::RoleNotFound, "role_not_found"},
        {"vx/usetool", useToolLine("t01", 1, 91, 3, 1, "Zhang Fei"), ResultCode::RoleNotFound, "role_not_found"},
        {"vx/usetool", useToolLine("t01", 1, 91, 5), ResultCode::RoleNotFound, "role_not_found"},
        {"vx/mytools", myToolsLine(1, 4, 91), ResultCode::RoleNotFound, "role_not_found"},
        {"vx/equlvinfo", pieceLine(shuPiece), ResultCode::NotOwned, "piece_not_owned"},
        {"vx/equlvup", pieceLine(shuPiece), ResultCode::NotOwned, "piece_not_owned"},
        {"vx/equlvinfo", pieceLine(0), ResultCode::NotOwned, "piece_not_owned"},
        {"vx/equchange", wearLine(0, shuPiece, 1, 91), ResultCode::NotOwned, "piece_not_owned"},
        {"vx/equchange", wearLine(0, 1, 1, 24), ResultCode::RoleNotFound, "role_not_found"},
        {"vx/toollist", pageLine(1, "Wu"), ResultCode::LoginFailed, "login_failed"},
        {"vx/toollist", shortLine, ResultCode::Malformed, "malformed"},
        {"vx/equlist", shortLine, ResultCode::Malformed, "malformed"},
        {"vx/orelist", shortLine, ResultCode::Malformed, "malformed"},
    };
    for (const auto& [path, line, expected, text] : cases) {
        const auto answer = post(path, line);
        // A refusal has just two fields, the code and the text. The path and the request are
        // printed on failure because all cases share this loop.
        ASSERT_EQ(answer.size(), 2u) << path << " " << line.str();
        EXPECT_EQ(answer[0], code(expected)) << path << " " << line.str();
        EXPECT_EQ(answer[1], data_->text(text)) << path;
    }
    // Checked once after all cases: a single refusal that had charged, granted or stored something
    // would show here.
    EXPECT_EQ(jade(), data_->newArmy().jade);
    EXPECT_EQ(ore(), data_->newArmy().ore);
    EXPECT_TRUE(tools().empty());
    EXPECT_EQ(inStore([&](server::StoreTx& tx) { return tx.ownedEquipment(wei_); }).size(), 1u);
}

TEST_P(Shops, TwoDevicesBuyingAtOnceWithABalanceForOneHaveOneWinner) {
    const auto* tool = data_->catalogue().findTool("t10");
    const auto* entry = data_->catalogue().findEquipment(1);
    // One and a half prices pay for one purchase but not two. At a price of 100 the balance is
    // 150; the winner leaves 50, which is short for the other. For odd prices the half is rounded
    // down on both sides, so the remainder checked below still fits.
    setJade(tool->price + tool->price / 2);
    setSilver(entry->price + entry->price / 2);
    EXPECT_EQ(race("vx/toolbuy", toolBuyLine("t10"), toolBuyLine("t10")),
              (std::vector<std::string>{"0", code(ResultCode::ShortOfBalance)}));
    EXPECT_EQ(race("vx/equbuy", equipBuyLine("1", entry->level), equipBuyLine("1", entry->level)),
              (std::vector<std::string>{"0", code(ResultCode::ShortOfBalance)}));
    EXPECT_EQ(jade(), tool->price / 2);
    EXPECT_EQ(ore()[0], entry->price / 2);
    // The balance alone would not show a tool handed out twice for one payment, so the goods are
    // counted as well.
    ASSERT_EQ(tools().size(), 1u);
    EXPECT_EQ(tools()[0].count, 1);
    EXPECT_EQ(inStore([&](server::StoreTx& tx) { return tx.ownedEquipment(wei_); }).size(), 1u);
}

TEST_P(Shops, ToolsApplyTheCatalogueEffectOnceEach) {
    setJade(1'000'000);
    // t13 and t14 are bought twice, so that after one successful use there is still a copy for the
    // refused second use.
    for (const char* key : {"t01", "t08", "t10", "t12", "t13", "t13", "t14", "t14", "t15"})
        ASSERT_EQ(post("vx/toolbuy", toolBuyLine(key)).at(0), "0") << key;
    // The values before the first tool is used; each check below compares against them, so one
    // tool must not touch what another one changes.
    const auto before = role(1);
    const int64_t grain = army("Wei")->points[1];

    const auto attack = post("vx/usetool", useToolLine("t01"));
    ASSERT_EQ(attack.size(), 7u);
    EXPECT_EQ(attack[0], "0");
    EXPECT_EQ(attack[3], "1");
    EXPECT_EQ(attack[4], std::to_string(data_->catalogue().findTool("t01")->value));
    // The count is of different tools, not of copies: eight copies are left at this point, but
    // only six kinds.
    EXPECT_EQ(attack[5], "6");  // t08, t10, t12, t13, t14, t15 left
    EXPECT_EQ(role(1).abilities[0], before.abilities[0] + data_->catalogue().findTool("t01")->value);
    // The only t01 is used up, so the same request now fails.
    EXPECT_EQ(post("vx/usetool", useToolLine("t01")).at(0), code(ResultCode::NotOwned));

    EXPECT_EQ(post("vx/usetool", useToolLine("t08")).at(0), "0");
    EXPECT_EQ(role(1).abilities[6], before.abilities[6] + data_->catalogue().findTool("t08")->value);
    EXPECT_EQ(post("vx/usetool", useToolLine("t10")).at(0), "0");
    EXPECT_EQ(role(1).exp, before.exp + data_->catalogue().findTool("t10")->value);
    EXPECT_EQ(post("vx/usetool", useToolLine("t12")).at(0), "0");
    // This tool raises a value of the army, although the request names a role.
    EXPECT_EQ(army("Wei")->points[1], grain + data_->catalogue().findTool("t12")->value);

    // Divine rank, VIP and a kind change happen once; the second use is refused and keeps its tool.
    EXPECT_EQ(post("vx/usetool", useToolLine("t13")).at(0), "0");
    EXPECT_EQ(post("vx/usetool", useToolLine("t13")).at(0), code(ResultCode::NotUsable));
    EXPECT_EQ(post("vx/usetool", useToolLine("t14", 2, 24)).at(0), "0");
    EXPECT_EQ(army("Wei")->vipStatus, 1);
    // Used on another role than before and still refused, because VIP status belongs to the army
    // and not to the role.
    EXPECT_EQ(post("vx/usetool", useToolLine("t14", 3, 27)).at(0), code(ResultCode::NotUsable));
    EXPECT_EQ(post("vx/usetool", useToolLine("t15", 3, 27)).at(0), "0");
    EXPECT_EQ(role(3).kind, 8);
    const auto left = tools();
    // The two copies whose second use was refused are all that is left.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].key, "t13");
    EXPECT_EQ(left[1].key, "t14");

    // The divine flag is the server's: only role 1 has it, and a new backup keeps it.
    EXPECT_EQ(post("vx/mytools", myToolsLine(1, 1, 91)).at(5), "1");
    EXPECT_EQ(post("vx/mytools", myToolsLine(1, 2, 24)).at(5), "0");
    post("vx/chk_ver", versionLine("Wei", kPassword, envText("Wei", kPassword, 3), rolesText(3)));
    EXPECT_EQ(post("vx/mytools", myToolsLine(1, 1, 91)).at(5), "1");
}

TEST_P(Shops, UsingTheLastToolOfAPageMovesBackAPage) {
    setJade(1'000'000);
    // The army's own tools are listed four to a page, so five different ones leave t05 alone on
    // page 2.
    for (const char* key : {"t01", "t02", "t03", "t04", "t05"}) post("vx/toolbuy", toolBuyLine(key));
    EXPECT_EQ(split(post("vx/mytools", myToolsLine(2, 1, 91)).at(4), '#').size(), 1u);
    // The request names page 2, which is empty once t05 is gone. The answer must then carry the
    // four tools of page 1 instead of an empty list.
    const auto used = post("vx/usetool", useToolLine("t05", 1, 91, 3, 2));
    ASSERT_EQ(used.size(), 7u);
    EXPECT_EQ(used[5], "4");
    EXPECT_EQ(split(used[6], '#').size(), 4u);
}

TEST_P(Shops, LevelUpFollowsTheTableAndSpendsExperienceAndOre) {
    const auto& levels = data_->equipmentLevels();
    const auto* step = levels.step(1);
    ASSERT_NE(step, nullptr);
    // Seven more than the step costs: the 7 left afterwards show that the cost is subtracted and
    // the experience not simply reset to 0.
    const int64_t eaid = addPiece(1, 1, step->exp + 7);
    const auto quote = post("vx/equlvinfo", pieceLine(eaid));
    ASSERT_EQ(quote.size(), 5u);
    EXPECT_EQ(quote[0], "0");
    EXPECT_EQ(quote[2], std::to_string(step->exp));
    const auto needs = split(quote[3], '_');
    // One amount for each entry of the army's ore, silver first.
    ASSERT_EQ(needs.size(), 8u);
    EXPECT_EQ(post("vx/equlvinfo", pieceLine(eaid)), quote);  // the same quote each time
    const auto values = split(quote[4], '_');
    ASSERT_EQ(values.size(), 10u);
    const int64_t base = data_->catalogue().findEquipment(1)->stats()[0];
    // Growth is rounded up to a whole point: adding 99 before dividing by 100 turns a base of 15
    // at 10 percent into (150 + 99) / 100 = 2, giving 17. A value of 0 stays 0, since 99 / 100 is
    // 0.
    EXPECT_EQ(values[0], std::to_string(base + (base * step->growthPercent + 99) / 100));
    EXPECT_EQ(values[1], "0");

    // Not enough ore yet: refused, nothing spent.
    EXPECT_EQ(post("vx/equlvup", pieceLine(eaid)).at(0), code(ResultCode::ShortForLevel));
    EXPECT_EQ(piece(eaid).lv, 1);
    server::OreAmounts gift{};
    // Starts at 1 because the silver comes from the starting balance. One more than needed of each
    // ore makes the expected remainder 1 everywhere.
    for (size_t k = 1; k < gift.size(); ++k) gift[k] = step->ore[k] + 1;
    inStore([&](server::StoreTx& tx) { return tx.changeOre(wei_, data_->newArmy().ore, gift); });

    const auto up = post("vx/equlvup", pieceLine(eaid));
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0], "0");
    const auto after = split(up[2], '_');
    ASSERT_EQ(after.size(), 8u);
    EXPECT_EQ(after[0], std::to_string(data_->newArmy().ore[0] - step->ore[0]));
    for (size_t k = 1; k < 8; ++k) EXPECT_EQ(after[k], "1") << k;
    const auto levelled = piece(eaid);
    EXPECT_EQ(levelled.lv, 2);
    EXPECT_EQ(levelled.exp, 7);
    // The stored value must be the one the quote promised before the level-up.
    EXPECT_EQ(std::to_string(levelled.stats[0]), values[0]);
    // Level 2 wants more experience than is left.
    EXPECT_EQ(post("vx/equlvup", pieceLine(eaid)).at(0), code(ResultCode::ShortForLevel));
}

TEST_P(Shops, APieceAtTheTopOfTheTableIsRefused) {
    // Climbs to the first level without a step, so the test follows the table's length: with steps
    // for levels 1 to 9, top is 10.
    int top = 1;
    while (data_->equipmentLevels().step(top)) ++top;
    // Given plenty of experience, so that the level is what the refusal is about.
    const int64_t eaid = addPiece(1, top, 1'000'000);
    for (const char* path : {"vx/equlvinfo", "vx/equlvup"}) {
        const auto answer = post(path, pieceLine(eaid));
        ASSERT_EQ(answer.size(), 2u);
        EXPECT_EQ(answer[0], code(ResultCode::LevelTop));
        EXPECT_EQ(answer[1], data_->text("piece_level_top"));
    }
    // One level below the top there is still a step to quote, and the quote is given even though
    // this piece has no experience.
    EXPECT_EQ(post("vx/equlvinfo", pieceLine(addPiece(1, top - 1))).at(0), "0");
}

TEST_P(Shops, WearingBindsAPieceToOneRoleAndOnePiecePerSlot) {
    const int64_t sword = addPiece(1, 1), blade = addPiece(12, 8), cap = addPiece(21, 1);
    const int64_t spear = addPiece(2, 1);  // not for skill kind 0
    // Sends one wear request and returns only its result code; what changed is then read from the
    // store.
    auto wear = [&](int64_t worn, int64_t shown, int number, int oldId) {
        return post("vx/equchange", wearLine(worn, shown, number, oldId)).at(0);
    };
    ASSERT_EQ(wear(0, sword, 1, 91), "0");
    EXPECT_EQ(piece(sword).roleid, 91);

    // Another role takes it: it moves, it is never worn twice.
    ASSERT_EQ(wear(0, sword, 2, 24), "0");
    // roleid is the present wearer and roleidb the one before: moving the sword from role 91 to 24
    // gives 24 and 91, and taking it off later gives 0 and 24.
    EXPECT_EQ(piece(sword).roleid, 24);
    EXPECT_EQ(piece(sword).roleidb, 91);

    // A second weapon on the same role takes the first off, a helmet does not.
    ASSERT_EQ(wear(sword, blade, 2, 24), "0");
    ASSERT_EQ(wear(0, cap, 2, 24), "0");
    EXPECT_EQ(piece(sword).roleid, 0);
    EXPECT_EQ(piece(sword).roleidb, 24);
    EXPECT_EQ(piece(blade).roleid, 24);
    EXPECT_EQ(piece(cap).roleid, 24);
    ASSERT_EQ(wear(0, sword, 2, 24), "0");  // even when the client names no worn piece
    EXPECT_EQ(piece(blade).roleid, 0);

    // The requests are sent while this list is being built, in the order written, and not in the
    // loop below. At that point role 2 wears the sword and the cap, and the blade is off.
    const std::vector<std::pair<std::string, ResultCode>> refused = {
        {wear(blade, sword, 2, 24), ResultCode::NotOwned},  // blade is not worn by this role
        {wear(sword, cap, 2, 24), ResultCode::NotUsable},   // a helmet for a weapon
        {wear(0, spear, 2, 24), ResultCode::NotUsable},     // not for this skill kind
    };
    for (const auto& [got, expected] : refused) EXPECT_EQ(got, code(expected));

    ASSERT_EQ(wear(sword, 0, 2, 24), "0");
    EXPECT_EQ(piece(sword).roleid, 0);
    // Taking off the weapon leaves the other slot alone.
    EXPECT_EQ(piece(cap).roleid, 24);

    // A role in a stored list keeps what it wears; a role outside it does not.
    inStore([&](server::StoreTx& tx) {
        // Role 3 is refused after this while role 2 is still accepted, so the text "1-3" does not
        // stand for every role from 1 to 3.
        tx.putStoredList(wei_, server::StoredList{1, "1-3", "", now_});
        // inStore needs a result to carry out, so the callback returns a dummy value.
        return 0;
    });
    EXPECT_EQ(wear(0, sword, 3, 27), code(ResultCode::RoleAtWork));
    EXPECT_EQ(piece(sword).roleid, 0);
    EXPECT_EQ(wear(0, sword, 2, 24), "0");
}

// Each test runs once per store. The parameter becomes part of the test's name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, Shops, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace servertest
