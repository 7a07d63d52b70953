// Any answer body through the shops' list and buy readers and the help-text
// reader: never a crash, and what each accepts is what the shop may show
// and sell: whole-number balances, at most a page of offers, each with the
// fields a button and a purchase need, and ore packs at their factors.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/RecordField.h"
#include "game/net/HttpAnswer.h"
#include "game/scenes/shop/ShopTrade.h"
#include "game/scenes/shop/VxHelpText.h"

namespace {

// Names handed to oreOffers to build the ore packs. The checks look at each pack's kind, price and
// size, so what the names say does not matter.
const std::vector<std::string> kNames{"a", "b", "c", "d", "e", "f", "g"};

// Holds every reader to the same outcome rule. NoAnswer and Refused are tested in both directions:
// one field alone must give NoAnswer, and two fields with a nonzero result code must give Refused
// with the second field as its message.
void checkCommon(AnswerOutcome outcome, const std::string& message, const HttpAnswer& answer) {
    const bool readable = answer.ok && answer.fields.size() >= 2;
    FUZZ_CHECK((outcome == AnswerOutcome::NoAnswer) == !readable);
    FUZZ_CHECK((outcome == AnswerOutcome::Refused) == (readable && answer.resultCode != 0));
    if (outcome == AnswerOutcome::Refused) FUZZ_CHECK(message == answer.fields[1]);
    // Tested in one direction only: a readable answer with result code 0 may still end in another
    // outcome, for instance when its later fields are unusable.
    if (outcome == AnswerOutcome::Accepted) FUZZ_CHECK(answer.resultCode == 0);
}

// The field reads as that whole number.
bool reads(const std::string& field, int32_t value) {
    // The conversion itself must succeed as well, otherwise a field that is no number could pass
    // for the 0 set here.
    int32_t read = 0;
    return RecordField::toInt32(field, read) && read == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const HttpAnswer answer = fuzzAnswer(data, size);

    // The same answer goes through the readers of all three kinds, whichever shop it would suit.
    for (ShopKind kind : {ShopKind::Tools, ShopKind::Equipment, ShopKind::Ore}) {
        const ShopTrade::ListAnswer list = ShopTrade::readList(kind, answer);
        checkCommon(list.outcome, list.message, answer);
        if (list.outcome == AnswerOutcome::Accepted) {
            FUZZ_CHECK(reads(answer.fields[2], list.balance));
            if (kind == ShopKind::Ore) {
                const std::vector<ShopOffer> packs = ShopTrade::oreOffers(list.basePrices, kNames);
                // An accepted ore list carries base prices instead of offers, so the packs are
                // built from them and their number must equal total.
                FUZZ_CHECK(list.offers.empty() && list.total == static_cast<int32_t>(packs.size()));
                FUZZ_CHECK(packs.size() <= ShopTrade::kPacks * ShopTrade::kOreKindsOnSale);
                for (size_t d = 0; d < packs.size(); ++d) {
                    const ShopOffer& pack = packs[d];
                    // Packs lie in equal blocks, one per pack size, each block running through the
                    // kinds. With 3 sizes and 6 packs a block holds 2, so pack 3 uses base price 3
                    // % 2 = 1 and factor 3 * 3 / 6 = 1.
                    const int64_t base = list.basePrices[d % (packs.size() / ShopTrade::kPacks)];
                    FUZZ_CHECK(pack.oreKind >= 2 && pack.oreKind < 2 + ShopTrade::kOreKindsOnSale);
                    FUZZ_CHECK(pack.price >= 0);
                    // A price of 0 passes whatever the base price is.
                    FUZZ_CHECK(pack.price == 0 || pack.price == base * ShopTrade::kPackFactors[d * ShopTrade::kPacks / packs.size()]);
                    FUZZ_CHECK(pack.packSize == ShopTrade::kPackSizes[d * ShopTrade::kPacks / packs.size()]);
                }
            } else {
                FUZZ_CHECK(reads(answer.fields[3], list.total));
                FUZZ_CHECK(list.offers.size() <= ShopTrade::kPerPage);
            }
        } else {
            FUZZ_CHECK(list.offers.empty() && list.balance == 0);
        }
        for (const ShopOffer& offer : list.offers) {
            FUZZ_CHECK(!offer.key.empty() && offer.key.find('_') == std::string::npos);
            FUZZ_CHECK(offer.text.find('#') == std::string::npos);
            // rfind from position 0 is a starts-with test. As the key holds no underscore, the
            // first one in the text ends the key.
            FUZZ_CHECK(offer.text.rfind(offer.key + "_" + offer.name + "_", 0) == 0);
        }

        const ShopTrade::BuyAnswer buy = ShopTrade::readBuy(kind, answer);
        checkCommon(buy.outcome, buy.message, answer);
        if (buy.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(reads(answer.fields[2], buy.balance));
        if (kind != ShopKind::Equipment) FUZZ_CHECK(buy.ownedId == 0);
    }

    const VxHelpText::Answer help = VxHelpText::read(answer);
    checkCommon(help.outcome, help.text, answer);
    if (help.outcome == AnswerOutcome::Accepted) FUZZ_CHECK(help.text == answer.fields[2]);
    return 0;
}
