// The tool, equipment and ore shops and the army's own tools: lists, buys and
// using a tool on a role. Every price and effect comes from the server's
// catalogue; a balance pays in the same statement that checks it.
#include "server/core/ArmyPoints.h"
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// Sells tools, equipment and ore from the server's catalogue and applies owned tools to a role or
// to the army. A purchase looks up its entry first, then takes the price, and hands over the goods
// only if the balance could pay. Tools are paid from their own balance, equipment and ore from
// silver, which is slot 0 of the army's ore amounts. useTool works the other way round: it takes
// the tool, lets applyTool change the stored state, then answers with the page of tools that
// remain.
constexpr size_t kOffersPerPage = 10;
constexpr size_t kOwnedToolsPerPage = 4;
constexpr int kAbilityCap = 9999;

// The entries of one page (from 1) of a list; an empty text past the end.
template <typename T, typename Entry>
std::string page(const std::vector<T>& items, int number, size_t perPage, Entry entry) {
    std::string out;
    // Without this, page 0 would become a huge offset once cast to size_t.
    if (number < 1) return out;
    const size_t first = static_cast<size_t>(number - 1) * perPage;
    for (size_t k = first; k < items.size() && k < first + perPage; ++k)
        out += (k > first ? "#" : "") + entry(items[k]);
    return out;
}

// A record field of a "#" list of "_" records.
std::string field(std::string_view text) { return AnswerLine::clean(text, "#_"); }

// Adds separators but does not look inside the parts, so free text has to go through field first.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? "_" : "") + parts[k];
    return out;
}

struct HeldTool {
    // Points into the catalogue and owns nothing, so a HeldTool must not outlive it.
    const ToolRecord* tool;
    int64_t count;
};

// The army's tools in catalogue order; tools the catalogue no longer names
// have no effect to apply and are not listed.
std::vector<HeldTool> heldTools(Call& call, int64_t armyId) {
    const auto owned = call.tx.ownedTools(armyId);
    std::vector<HeldTool> out;
    // The catalogue is the outer loop, so the order stays the same between pages whatever order
    // the store returns.
    for (const ToolRecord& t : call.data().catalogue().tools())
        for (const OwnedTool& o : owned)
            if (o.key == t.key) out.push_back({&t, o.count});
    return out;
}

std::string heldToolsPage(const std::vector<HeldTool>& held, int number) {
    return page(held, number, kOwnedToolsPerPage, [](const HeldTool& h) {
        const ToolRecord& t = *h.tool;
        return joined({std::to_string(t.number), field(t.name), std::to_string(t.number), std::to_string(t.price),
                       field(t.picture), field(t.description), field(t.key), std::to_string(h.count)});
    });
}

// Ability slots of a role copy (attack, defence, ce attack, ce defence, far
// attack, far defence, knowledge, speed, lucky) by tool effect kind.
int abilitySlot(int effect) {
    // The kinds do not follow the slot order: 3 and 4 go to the far slots 4 and 5, while 5 and 6
    // go to the ce slots 2 and 3. Kind 9 is left out because it feeds the army, not a role. A
    // result of -1 sends applyTool on to its own switch.
    switch (effect) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 4;
        case 4: return 5;
        case 5: return 2;
        case 6: return 3;
        case 7: return 7;
        case 8: return 6;
        case 10: return 8;
        default: return -1;
    }
}

constexpr int kGrainPoint = 1;  // P2: what a server-side tool sends to the army stores

// Applies a tool's effect to the stored state; refuses a use that can do nothing.
void applyTool(Call& call, const Army& army, RoleCopy role, const ToolRecord& tool) {
    // Builds the refusal for the callers to throw. The checks that use it come before the write in
    // their branch, so a refused tool has changed no role or army field.
    auto useless = [] { return Refusal{ResultCode::NotUsable, "tool_not_usable"}; };
    const int slot = abilitySlot(tool.effect);
    if (slot >= 0) {
        int& value = role.abilities[static_cast<size_t>(slot)];
        if (value >= kAbilityCap) throw useless();
        // The gain is cut at the cap: 9995 plus 20 gives 9999. A role already at the cap was
        // refused above, so a tool adding a positive value always has some effect.
        value = static_cast<int>(std::min<int64_t>(kAbilityCap, value + tool.value));
        call.tx.updateRoleCopy(army.id, role);
        return;
    }
    switch (tool.effect) {
        case 9: {
            std::array<int64_t, 9> deltas{};
            deltas[kGrainPoint] = tool.value;
            // The new points are computed from the army as it was read at login. A false result
            // means that copy is out of date, and going on would lose the other change.
            if (!call.tx.setStanding(army, army.level, addPoints(army.points, deltas)))
                throw StoreConflict("the army changed during the tool's use");
            return;
        }
        case 11:
            role.exp += tool.value;
            call.tx.updateRoleCopy(army.id, role);
            return;
        case 51:
            if (role.divine) throw useless();
            call.tx.setDivine(army.id, role.oldId);
            return;
        case 52:
            if (army.vipStatus != 0) throw useless();
            call.tx.setVipStatus(army.id, 1);
            return;
        case 68:
        case 69: {
            // Effect 68 turns the role into kind 8 and effect 69 into kind 9; a role already of
            // that kind is refused.
            const int kind = tool.effect == 68 ? 8 : 9;
            if (role.kind == kind) throw useless();
            role.kind = kind;
            call.tx.updateRoleCopy(army.id, role);
            return;
        }
        default: throw useless();
    }
}

// A shop's page (w6) of offers after the balance and the total: every record
// of the designer's file is on sale.
template <typename T, typename Entry>
std::string offerPage(Call& call, int64_t balance, const std::vector<T>& records, Entry entry) {
    const int number = call.in.int32(6);
    call.in.int32(7);
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add(balance)
        .add(static_cast<int64_t>(records.size()))
        .text(page(records, number, kOffersPerPage, entry))
        .str();
}

// Silver is kept as the first ore amount, so both shops that take it change it through changeOre.
int64_t silver(Call& call, int64_t armyId) { return call.tx.ore(armyId, call.data().newArmy().ore)[0]; }

}  // namespace

// Number and old id must both match the same record, so a number that now belongs to another role
// is refused. The caller gets a copy: changes to it count only once they are written back.
RoleCopy rosterRole(Call& call, int64_t armyId, int number, int oldId) {
    for (RoleCopy& r : call.tx.roleCopies(armyId))
        if (r.recordNo == number && r.oldId == oldId) return r;
    throw Refusal{ResultCode::RoleNotFound, "role_not_found"};
}

std::string ownedTools(Call& call) {
    const RequestReader& in = call.in;
    call.in.expectCount(13);
    const Army army = authenticateCommon(call, 8);
    const int number = in.int32(6);
    in.int32(7);
    const RoleCopy role = rosterRole(call, army.id, in.int32(11), in.int32(12));
    const auto held = heldTools(call, army.id);
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add(0)
        .add(static_cast<int64_t>(held.size()))
        .text(heldToolsPage(held, number))
        .add(role.divine ? 1 : 0)
        .str();
}

std::string useTool(Call& call) {
    const RequestReader& in = call.in;
    call.in.expectCount(16);
    const Army army = authenticateCommon(call, 10);
    const std::string_view key = in.text(6);
    const int number = in.int32(7);
    const std::string_view name = in.text(8);
    const int oldId = in.int32(9);
    const int kind = in.int32(13);
    const int skillKind = in.int32(14);
    int pageNumber = in.int32(15);

    const RoleCopy role = rosterRole(call, army.id, number, oldId);
    // The client's whole view of the role has to agree with the store before a tool is spent on
    // it.
    if (role.name != name || role.kind != kind || role.skillKind != skillKind)
        throw Refusal{ResultCode::RoleNotFound, "role_not_found"};
    const ToolRecord* tool = call.data().catalogue().findTool(std::string(key));
    // The tool is taken before its effect is applied. A refusal thrown by applyTool comes after
    // this step, so both changes must stay in the same transaction.
    if (!tool || !call.tx.changeTool(army.id, key, -1)) throw Refusal{ResultCode::NotOwned, "tool_not_owned"};
    applyTool(call, army, role, *tool);

    const auto held = heldTools(call, army.id);
    const int64_t total = static_cast<int64_t>(held.size());
    // Using up the last tool of a page leaves that page empty. With 5 tools, page 2 holds one;
    // once it is gone 4 * 1 >= 4 holds and page 1 is sent. Page 1 itself is never left.
    if (pageNumber > 1 && static_cast<int64_t>(kOwnedToolsPerPage) * (pageNumber - 1) >= total) --pageNumber;
    const std::string message = call.data().fill("tool_used", {tool->name, role.name});
    return AnswerLine()
        .add(0)
        .text(message)
        .text(message)
        .add(tool->effect)
        .add(tool->value)
        .add(total)
        .text(heldToolsPage(held, pageNumber))
        .str();
}

std::string toolOffers(Call& call) {
    call.in.expectCount(11);
    const Army army = authenticateCommon(call, 8);
    return offerPage(call, call.tx.toolBalance(army.id), call.data().catalogue().tools(), [](const ToolRecord& t) {
        return joined({field(t.key), field(t.name), std::to_string(t.number), std::to_string(t.price),
                       field(t.picture), field(t.description)});
    });
}

std::string buyTool(Call& call) {
    call.in.expectCount(10);
    const Army army = authenticateCommon(call, 7);
    const std::string_view key = call.in.text(6);
    const ToolRecord* tool = call.data().catalogue().findTool(std::string(key));
    if (!tool) throw Refusal{ResultCode::NotOnSale, "not_on_sale"};
    // The price is taken and the balance checked in one call; an empty result means it was too
    // low, and the tool is not added.
    const auto balance = call.tx.changeToolBalance(army.id, -tool->price);
    if (!balance) throw Refusal{ResultCode::ShortOfBalance, "short_of_jade"};
    call.tx.changeTool(army.id, tool->key, 1);
    return AnswerLine().add(0).text(call.data().text("ok")).add(*balance).text(tool->name).add(1).str();
}

std::string equipmentOffers(Call& call) {
    call.in.expectCount(11);
    const Army army = authenticateCommon(call, 8);
    return offerPage(call, silver(call, army.id), call.data().catalogue().equipment(), [](const EquipmentRecord& e) {
        std::vector<std::string> f = {std::to_string(e.eqid), field(e.name),        "1", std::to_string(e.price),
                                      field(e.picture),       field(e.description), std::to_string(e.level)};
        for (int64_t v : e.stats()) f.push_back(std::to_string(v));
        return joined(f);
    });
}

std::string orePrices(Call& call) {
    call.in.expectCount(9);
    const Army army = authenticateCommon(call, 6);
    // Positional: kinds 2..8 always, 0 for a kind not on sale.
    std::vector<std::string> prices;
    for (int kind = 2; kind <= 8; ++kind) {
        const OreRecord* ore = call.data().catalogue().findOre(kind);
        prices.push_back(std::to_string(ore && ore->onSale ? ore->basePrice : 0));
    }
    return AnswerLine().add(0).text(call.data().text("ok")).add(silver(call, army.id)).text(joined(prices)).str();
}

std::string buyEquipment(Call& call) {
    const RequestReader& in = call.in;
    call.in.expectCount(11);
    const Army army = authenticateCommon(call, 8);
    const int eqid = in.int32(6);
    const int level = in.int32(7);
    const EquipmentRecord* entry = call.data().catalogue().findEquipment(eqid);
    // The level sent must agree with the catalogue's, so a client holding an outdated entry is
    // refused and does not pay for something else.
    if (!entry || entry->level != level) throw Refusal{ResultCode::NotOnSale, "not_on_sale"};
    // The braces fill slot 0, the silver, and leave the other amounts at zero.
    const auto ore = call.tx.changeOre(army.id, call.data().newArmy().ore, OreAmounts{-entry->price});
    if (!ore) throw Refusal{ResultCode::ShortOfBalance, "short_of_silver"};
    OwnedPiece piece;
    piece.eqid = entry->eqid;
    piece.lv = entry->level;
    piece.stats = entry->stats();
    const int64_t eaid = call.tx.insertPiece(army.id, piece);
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add((*ore)[0])
        .text(entry->name)
        .add(1)
        .add(eaid)
        .str();
}

std::string buyOre(Call& call) {
    const RequestReader& in = call.in;
    call.in.expectCount(11);
    const Army army = authenticateCommon(call, 8);
    const int kind = in.int32(6);
    const int pack = in.int32(7);
    // The range matters beyond the lookup: kind - 1 indexes the amounts below, and kind 1 would be
    // silver bought with silver.
    const OreRecord* entry = kind >= 2 && kind <= 8 ? call.data().catalogue().findOre(kind) : nullptr;
    // Packs of 1, 10 and 50 cost 1, 9 and 42 times the base price.
    const int64_t times = pack == 1 ? 1 : pack == 10 ? 9 : pack == 50 ? 42 : 0;
    if (!entry || !entry->onSale || entry->basePrice <= 0 || times == 0)
        throw Refusal{ResultCode::NotOnSale, "not_on_sale"};
    OreAmounts delta{};
    delta[0] = -entry->basePrice * times;
    // Price and goods go into one change, so neither can happen without the other. At a base price
    // of 30, a pack of 10 takes 270 silver and adds 10 to the slot of its kind, slot 2 for kind 3.
    delta[static_cast<size_t>(kind - 1)] = pack;
    const auto ore = call.tx.changeOre(army.id, call.data().newArmy().ore, delta);
    if (!ore) throw Refusal{ResultCode::ShortOfBalance, "short_of_silver"};
    return AnswerLine().add(0).text(call.data().text("ok")).add((*ore)[0]).str();
}

}  // namespace server
