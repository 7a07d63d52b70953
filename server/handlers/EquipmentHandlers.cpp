// The army's equipment pieces: the level-up quote and the level-up by the
// designer's level table, and putting a piece on a role or taking it off.
#include "server/handlers/Handlers.h"

namespace server {
namespace {

// The worn slot types: weapon, helmet, armour, shield.
bool wornType(int64_t type) { return type == 1 || type == 7 || type == 8 || type == 9; }

// "0" lets every skill kind wear it; otherwise the whole number must stand
// between dashes in the list.
bool canWear(std::string_view canlist, int skillKind) {
    if (canlist == "0") return true;
    const std::string list = "-" + std::string(canlist) + "-";
    return list.find("-" + std::to_string(skillKind) + "-") != std::string::npos;
}

template <typename T, size_t N>
std::string joined(const std::array<T, N>& values) {
    std::string out;
    for (size_t k = 0; k < N; ++k) out += (k ? "_" : "") + std::to_string(values[k]);
    return out;
}

struct Quote {
    OwnedPiece piece;
    const LevelStep* step;
    PieceValues values;
};

// The next level of an owned piece, the same every time it is asked.
Quote quote(Call& call, int64_t armyId, int64_t eaid) {
    const auto piece = eaid > 0 ? call.tx.piece(armyId, eaid) : std::nullopt;
    const EquipmentRecord* entry = piece ? call.data().catalogue().findEquipment(piece->eqid) : nullptr;
    if (!entry) throw Refusal{ResultCode::NotOwned, "piece_not_owned"};
    const LevelStep* step = call.data().equipmentLevels().step(piece->lv);
    if (!step) throw Refusal{ResultCode::LevelTop, "piece_level_top"};
    return {*piece, step, EquipmentLevels::grown(piece->stats, entry->stats(), step->growthPercent)};
}

}  // namespace

std::string pieceLevelQuote(Call& call) {
    call.in.expectCount(10);
    const Army army = authenticateCommon(call, 7);
    const Quote q = quote(call, army.id, call.in.int64(6));
    return AnswerLine()
        .add(0)
        .text(call.data().text("ok"))
        .add(q.step->exp)
        .text(joined(q.step->ore))
        .text(joined(q.values))
        .str();
}

std::string pieceLevelUp(Call& call) {
    call.in.expectCount(10);
    const Army army = authenticateCommon(call, 7);
    const Quote q = quote(call, army.id, call.in.int64(6));
    OreAmounts cost{};
    for (size_t k = 0; k < cost.size(); ++k) cost[k] = -q.step->ore[k];
    const auto ore =
        q.piece.exp >= q.step->exp ? call.tx.changeOre(army.id, call.data().newArmy().ore, cost) : std::nullopt;
    if (!ore || !call.tx.levelUpPiece(army.id, q.piece.eaid, q.piece.lv, q.values, q.step->exp))
        throw Refusal{ResultCode::ShortForLevel, "short_for_level"};
    return AnswerLine()
        .add(0)
        .text(call.data().fill("piece_levelled", {std::to_string(q.piece.lv + 1)}))
        .text(joined(*ore))
        .str();
}

std::string changeEquipment(Call& call) {
    const RequestReader& in = call.in;
    in.expectCount(13);
    const Army army = authenticateCommon(call, 10);
    const int64_t wornId = in.int64(6);
    const int64_t shownId = in.int64(7);
    const int number = in.int32(8);
    const int oldId = in.int32(9);

    const RoleCopy role = rosterRole(call, army.id, number, oldId);
    // A role in a stored list fights with what it wore when the list was saved.
    for (const StoredList& list : call.tx.storedLists(army.id))
        if (("-" + list.listText + "-").find("-" + std::to_string(number) + "-") != std::string::npos)
            throw Refusal{ResultCode::RoleAtWork, "role_at_work"};

    const Catalogue& catalogue = call.data().catalogue();
    const std::vector<OwnedPiece> pieces = call.tx.ownedEquipment(army.id);
    auto owned = [&](int64_t eaid) -> const OwnedPiece* {
        for (const OwnedPiece& p : pieces)
            if (p.eaid == eaid) return &p;
        return nullptr;
    };
    auto typeOf = [&](const OwnedPiece& p) {
        const EquipmentRecord* e = catalogue.findEquipment(p.eqid);
        return e ? e->type : 0;
    };

    const OwnedPiece* worn = wornId > 0 ? owned(wornId) : nullptr;
    if (wornId > 0 && (!worn || worn->roleid != oldId)) throw Refusal{ResultCode::NotOwned, "piece_not_worn"};
    const OwnedPiece* shown = shownId > 0 ? owned(shownId) : nullptr;
    if (shownId > 0 && !shown) throw Refusal{ResultCode::NotOwned, "piece_not_owned"};
    if (shown) {
        const EquipmentRecord* entry = catalogue.findEquipment(shown->eqid);
        if (!entry || !wornType(entry->type) || !canWear(entry->canlist, role.skillKind) ||
            (worn && typeOf(*worn) != entry->type))
            throw Refusal{ResultCode::NotUsable, "piece_not_wearable"};
    }
    if (!worn && !shown) return AnswerLine().add(0).text(call.data().text("ok")).str();

    // One piece per slot: whatever this role wears of the type comes off.
    const int64_t type = typeOf(shown ? *shown : *worn);
    for (const OwnedPiece& p : pieces)
        if (p.roleid == oldId && p.eaid != shownId && typeOf(p) == type) call.tx.setWearer(army.id, p.eaid, 0, oldId);
    // A piece another role wore moves to this one.
    if (shown && shown->roleid != oldId)
        call.tx.setWearer(army.id, shown->eaid, oldId, shown->roleid != 0 ? shown->roleid : shown->roleidb);
    return AnswerLine().add(0).text(call.data().text("ok")).str();
}

}  // namespace server
