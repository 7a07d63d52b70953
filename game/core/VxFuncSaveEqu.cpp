// VxFunc: finding owned equipment and its catalogue entries, binding pieces
// to the roles that wear them, and filling both lists from an army sync.
#include <vector>

#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"

namespace {

constexpr size_t kShortestList = 6;  // a list or record of 5 characters or fewer is ignored
constexpr int kFirstSlotField = 15, kLastSlotField = 19;

// The role field that holds a piece of this catalogue type; null for a type
// that no slot takes.
const char* slotOfType(int32_t type) {
    switch (type) {
        case 1:
            return "m_nWeaponID";
        case 7:
            return "m_nHelmetID";
        case 8:
            return "m_nArmorID";
        case 9:
            return "m_nShieldID";
        default:
            return nullptr;
    }
}

VxEquData* pieceAt(int pos) {
    if (pos < 0 || static_cast<size_t>(pos) >= G_aEquData.size()) return nullptr;
    return G_aEquData[static_cast<size_t>(pos)].get();
}

// Writes value into the slot of the piece's wearer; nothing when the piece
// has no owned wearer or no slot-taking catalogue entry.
void bindPiece(const VxEquData* piece, bool wear) {
    if (piece == nullptr || piece->getValueByName("roleid") <= 0 || piece->getValueByName("eaid") < 1) return;
    const int catPos = piece->getEqIndex();
    if (catPos < 0 || static_cast<size_t>(catPos) >= G_aEquDataM.size()) return;
    const char* slot = slotOfType(G_aEquDataM[static_cast<size_t>(catPos)]->getValueByName("type"));
    const int wearer = VxFunc::getNewID(piece->getValueByName("roleid"));
    if (slot == nullptr || wearer <= 0) return;
    G_aRoleData[static_cast<size_t>(wearer - 1)]->setValueByName(slot,
                                                                 wear ? piece->getValueByName("eaid") : 0);
}

const VxEquData* pieceWithId(int eaid) {
    const VxEquData* piece = pieceAt(VxFunc::getEquIndex(eaid));
    return piece != nullptr && piece->getValueByName("eqid") > 0 ? piece : nullptr;
}

std::vector<std::string_view> listParts(std::string_view field) {
    std::vector<std::string_view> parts;
    FieldSplit::splitViews(field, '#', parts);
    return parts;
}

}  // namespace

int VxFunc::getEquIndex(int eaid) {
    if (eaid <= 0) return -1;
    for (size_t i = 0; i < G_aEquData.size(); ++i) {
        if (G_aEquData[i]->getValueByName("eaid") == eaid) return static_cast<int>(i);
    }
    return -1;
}

int VxFunc::getEquMIndex(int eqid) {
    if (eqid <= 0) return -1;
    for (size_t i = 0; i < G_aEquDataM.size(); ++i) {
        if (G_aEquDataM[i]->getValueByName("eqid") == eqid) return static_cast<int>(i);
    }
    return -1;
}

int VxFunc::getEqu2Index(int eaid, int* catPos) {
    const int pos = getEquIndex(eaid);
    if (catPos != nullptr) *catPos = pos >= 0 ? G_aEquData[static_cast<size_t>(pos)]->getEqIndex() : -1;
    return pos;
}

void VxFunc::setEquToRoleByIndex(int pos) {
    bindPiece(pieceAt(pos), true);
}

void VxFunc::setEquToRoleByID(int eaid) {
    bindPiece(pieceWithId(eaid), true);
}

void VxFunc::clearEquToRoleByIndex(int pos) {
    bindPiece(pieceAt(pos), false);
}

void VxFunc::clearEquToRoleByID(int eaid) {
    bindPiece(pieceWithId(eaid), false);
}

void VxFunc::readEquListFromSync(std::string_view catalogueField, std::string_view ownedField) {
    if (catalogueField.size() >= kShortestList) {
        G_aEquDataM.clear();
        for (std::string_view part : listParts(catalogueField)) {
            if (part.size() < kShortestList) continue;
            engine::RefPtr<VxEquDataM> entry(VxEquDataM::create());
            if (entry->readDataFromString(part) == 0) G_aEquDataM.push_back(entry);
        }
        setGInt(GInt::EquListReceived, 1);
        // Pieces kept from an earlier sync point into the catalogue by position.
        for (const auto& piece : G_aEquData) piece->setEqIndex(getEquMIndex(piece->getValueByName("eqid")));
    }
    if (ownedField.size() < kShortestList) return;
    G_aEquData.clear();
    for (std::string_view part : listParts(ownedField)) {
        if (part.size() < kShortestList) continue;
        engine::RefPtr<VxEquData> piece(VxEquData::create());
        if (piece->readDataFromString(part) != 0) continue;
        const int catPos = getEquMIndex(piece->getValueByName("eqid"));
        if (catPos < 0) continue;
        piece->setEqIndex(catPos);
        G_aEquData.push_back(piece);
    }
    // The list is the whole truth about who wears what: a slot still holding
    // a piece from the list it replaces would count that piece twice.
    for (const auto& role : G_aRoleData) {
        for (int i = kFirstSlotField; i <= kLastSlotField; ++i) role->setValueByNo(i, 0);
    }
    for (size_t i = 0; i < G_aEquData.size(); ++i) setEquToRoleByIndex(static_cast<int>(i));
}
