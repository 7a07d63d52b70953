// The descriptions of the three shops and what each purchase changes.
#include "game/scenes/shop/VxShop.h"

#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/data/RecordField.h"
#include "game/data/VxEquData.h"

namespace {

constexpr int kHelpAbout = 13;
constexpr int kHelpGuide = 12;
constexpr int kHelpRules = 11;
constexpr int kHelpForging = 28;
// Text of the first ability; abilityText adds the value's index, so the ten texts 1033 to 1042
// must follow the order of ShopOffer::values.
constexpr int kFirstAbilityText = 1033;

// The values are matched by position, and many neighbours are plain integers, so two swapped
// numbers would still compile. Keep the order the same in all three descriptions.
const ShopDescription kToolShop{ShopKind::Tools,
                                ShopTrade::kToolListTag,
                                617,
                                ShopTrade::kToolBuyTag,
                                623,
                                616,
                                622,
                                618,
                                620,
                                621,
                                625,
                                {kHelpAbout, kHelpGuide, kHelpRules},
                                {637, 636, 635},
                                false,
                                "tools",
                                1561};

// The second of the three buttons carries kOreSceneButton in place of a help number.
const ShopDescription kEquShop{ShopKind::Equipment,
                               ShopTrade::kEquListTag,
                               1028,
                               ShopTrade::kEquBuyTag,
                               1047,
                               1043,
                               1030,
                               1029,
                               1031,
                               1032,
                               1048,
                               {kHelpAbout, VxShopBase::kOreSceneButton, kHelpForging},
                               {637, 1104, 1084},
                               true,
                               "equ",
                               1562};

// The list tag is the same string as the equipment shop's, so the tag alone does not tell the two
// requests apart. The last value the other two shops give is left out here and takes its default.
const ShopDescription kOreShop{ShopKind::Ore,
                               ShopTrade::kOreListTag,
                               1050,
                               ShopTrade::kOreBuyTag,
                               1056,
                               1049,
                               1030,
                               1051,
                               1053,
                               1054,
                               1055,
                               {kHelpAbout, kHelpGuide, kHelpRules},
                               {637, 636, 635},
                               true,
                               "ore"};

}  // namespace

// --- tools ------------------------------------------------------------------------

VxShop::VxShop() : VxScene(kToolShop) {}

// The choice goes through global state: buyLine takes no offer and reads this key back, so this
// has to run before it.
void VxShop::rememberChoice(const ShopOffer& offer) const {
    VxFunc::setGString(GString::ShopItemKey, offer.key);
}

MessageLine VxShop::buyLine() const {
    return ShopTrade::toolBuyLine(VxFunc::getGString(GString::ShopItemKey));
}

bool VxShop::applyPurchase(const ShopOffer& /*offer*/, const ShopTrade::BuyAnswer& /*answer*/) {
    // The owned tools live on the server; the property layer asks for them.
    return true;
}

// --- equipment --------------------------------------------------------------------

VxEquShop::VxEquShop() : VxScene(kEquShop) {}

// Lists the non-zero values, separated by commas: 5, 0, 3 and then zeros gives text 1033 with 5
// and text 1035 with 3. An offer with all zeros gives an empty string.
std::string VxEquShop::abilityText(const ShopOffer& offer) {
    std::string out;
    for (size_t i = 0; i < offer.values.size(); ++i) {
        if (offer.values[i] == 0) continue;
        if (!out.empty()) out += ",";
        out += VxFunc::formatEnv(kFirstAbilityText + static_cast<int>(i), offer.values[i]);
    }
    return out;
}

std::string VxEquShop::confirmText(const ShopOffer& offer, bool affordable) const {
    // Both texts get the same arguments in the same order, so their placeholders have to match
    // each other.
    return VxFunc::formatEnv(affordable ? shop().affordText : shop().shortText, offer.name, offer.level,
                             abilityText(offer), offer.description, offer.price, getBalance());
}

void VxEquShop::rememberChoice(const ShopOffer& offer) const {
    VxFunc::setGString(GString::ShopItemKey, offer.key);
    VxFunc::setGInt(GInt::ShopItem, offer.level);
}

MessageLine VxEquShop::buyLine() const {
    return ShopTrade::equBuyLine(VxFunc::getGString(GString::ShopItemKey), VxFunc::getGInt(GInt::ShopItem));
}

// Adds the bought piece to the local list so that the shop can stay open. Returns false when it
// could not and has started a change to the base area instead.
bool VxEquShop::applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) {
    // Ore slot 0 holds the balance. It is set before anything can fail, so the amount is right
    // even when the piece cannot be built.
    VxFunc::G_setOreNum(0, answer.balance);
    int32_t eqid = 0;
    const bool known = RecordField::toInt32(offer.key, eqid);
    const int catalogue = known ? VxFunc::getEquMIndex(eqid) : -1;
    // A piece needs both an owned id above 0 and a known catalogue entry. An unreadable key gives
    // index -1 and ends in the fallback below.
    VxEquData* piece = answer.ownedId > 0 && catalogue >= 0 ? VxEquData::create() : nullptr;
    if (!piece) {
        // The purchase stands although the local list lacks the piece, so the list is marked as
        // not received and the base area's last time is cleared before going there.
        VxFunc::setGInt(GInt::EquListReceived, 0);
        VxFunc::state().baseAreaTimeLast = 0;
        Navigation::replaceScene(SceneId::BaseArea, this, [this] { setMenusUsable(true); });
        return false;
    }
    piece->setValueByName("eaid", answer.ownedId);
    piece->setValueByName("eqid", eqid);
    piece->setValueByName("lv", offer.level);
    // The offer's values already have the order of an owned piece's bonus fields, so value 0 goes
    // to kFirstBonus and value 9 to kFirstBonus + 9.
    for (size_t i = 0; i < offer.values.size(); ++i)
        piece->setValueByNo(VxEquData::kFirstBonus + static_cast<int>(i), offer.values[i]);
    piece->setEqIndex(catalogue);
    G_aEquData.emplace_back(piece);
    return true;
}

// --- ore --------------------------------------------------------------------------

VxOreShop::VxOreShop() : VxScene(kOreShop) {}

std::string VxOreShop::confirmText(const ShopOffer& offer, bool affordable) const {
    return VxFunc::formatEnv(affordable ? shop().affordText : shop().shortText, offer.name, offer.packSize,
                             offer.price, getBalance());
}

// ShopAmount carries the ore kind and ShopItem the pack size, while the equipment shop keeps a
// level in ShopItem. buyLine has to read them in this same pairing.
void VxOreShop::rememberChoice(const ShopOffer& offer) const {
    VxFunc::setGInt(GInt::ShopAmount, offer.oreKind);
    VxFunc::setGInt(GInt::ShopItem, offer.packSize);
}

MessageLine VxOreShop::buyLine() const {
    return ShopTrade::oreBuyLine(VxFunc::getGInt(GInt::ShopAmount), VxFunc::getGInt(GInt::ShopItem));
}

std::string VxOreShop::resultText(const ShopOffer& offer, const ShopTrade::BuyAnswer& /*answer*/) const {
    return VxFunc::formatEnv(shop().resultText, offer.name, offer.packSize);
}

// The balance replaces slot 0, while the pack is added to what is owned. Kind numbers are one
// above their slot: a pack of 10 of kind 2 adds 10 to slot 1. Kinds on sale start at 2, so the
// addition does not touch the balance.
bool VxOreShop::applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) {
    VxFunc::G_setOreNum(0, answer.balance);
    VxFunc::G_plusOreNum(offer.oreKind - 1, offer.packSize);
    return true;
}
