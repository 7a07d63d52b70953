// The shops' requests, answers and offers.
#include "game/scenes/shop/ShopTrade.h"

#include <algorithm>
#include <limits>

#include "game/core/VxFunc.h"
#include "game/core/VxRequest.h"
#include "game/data/RecordField.h"
#include "game/data/StringUtil.h"

namespace {

// Field counts of one '_'-separated offer: a tool offer is read up to part 5, and an equipment
// offer holds ten values from part 7 on, so 7 + 10 = 17. A change to ShopOffer::kValues has to be
// matched here, because readOffer indexes the parts without further checks.
constexpr size_t kToolFields = 6;
constexpr size_t kEquFields = 17;
constexpr size_t kFirstValueField = 7;
constexpr int kFirstOreKind = 2;

// Result 0 with at least `least` fields, or what else the answer is.
AnswerOutcome screen(const HttpAnswer& answer, size_t least, std::string& message) {
    // Order matters: a refusal may carry just two fields, so the result code is looked at before
    // `least`; otherwise a short refusal would come out as Malformed and its text would be lost.
    if (!answer.ok || answer.fields.size() < 2) return AnswerOutcome::NoAnswer;
    if (answer.resultCode != 0) {
        message = answer.field(1);
        return AnswerOutcome::Refused;
    }
    return answer.fields.size() < least ? AnswerOutcome::Malformed : AnswerOutcome::Accepted;
}

// Fills the offer as it goes and returns false at the first number it cannot read, so after a
// failure the offer is half filled and has to be dropped. Part 2 is not used.
bool readOffer(ShopKind kind, const std::string& text, ShopOffer& offer) {
    const std::vector<std::string> parts = StringUtil::sharedStrUtil()->split(text, '_');
    const size_t least = kind == ShopKind::Equipment ? kEquFields : kToolFields;
    // The size check guards every index below. An empty key is turned down because the key is what
    // a purchase sends.
    if (parts.size() < least || parts[0].empty()) return false;
    offer.text = text;
    offer.key = parts[0];
    offer.name = parts[1];
    offer.picture = parts[4];
    offer.description = parts[5];
    if (!RecordField::toInt32(parts[3], offer.price)) return false;
    if (kind != ShopKind::Equipment) return true;
    if (!RecordField::toInt32(parts[6], offer.level)) return false;
    for (size_t i = 0; i < offer.values.size(); ++i) {
        if (!RecordField::toInt32(parts[kFirstValueField + i], offer.values[i])) return false;
    }
    return true;
}

}  // namespace

MessageLine ShopTrade::pageLine(int page) {
    return VxRequest::commonLine(page, 0);
}

MessageLine ShopTrade::oreListLine() {
    return VxRequest::commonLine();
}

MessageLine ShopTrade::toolBuyLine(std::string_view key) {
    return VxRequest::commonLine(key);
}

MessageLine ShopTrade::equBuyLine(std::string_view catalogueId, int level) {
    return VxRequest::commonLine(catalogueId, level);
}

MessageLine ShopTrade::oreBuyLine(int oreKind, int packSize) {
    return VxRequest::commonLine(oreKind, packSize);
}

std::vector<ShopOffer> ShopTrade::readOffers(ShopKind kind, std::string_view text) {
    std::vector<ShopOffer> out;
    for (const std::string& piece : StringUtil::sharedStrUtil()->split(text, '#')) {
        // A fresh offer for each piece keeps the remains of a failed one out of the next. Pieces
        // that fail are skipped, so the result can be shorter than the list sent.
        ShopOffer offer;
        if (readOffer(kind, piece, offer)) out.push_back(std::move(offer));
    }
    return out;
}

std::vector<ShopOffer> ShopTrade::oreOffers(const std::vector<int32_t>& basePrices,
                                            std::span<const std::string> names) {
    const size_t kinds = std::min<size_t>(basePrices.size(), kOreKindsOnSale);
    std::vector<ShopOffer> out;
    for (size_t pack = 0; pack < kPacks; ++pack) {
        // Kinds run inside packs: with seven kinds, offers 0 to 6 are packs of 1, 7 to 13 packs of
        // 10 and 14 to 20 packs of 50.
        for (size_t j = 0; j < kinds; ++j) {
            ShopOffer offer;
            // Widened to 64 bits before multiplying, so that the range check sees the true
            // product. A base of 100 gives 100, 900 and 4200; a base of 51130564 times 42 is
            // 2147483688, just over the int32 limit, so that pack gets price 0 while its smaller
            // packs keep theirs.
            const int64_t price = int64_t{basePrices[j]} * kPackFactors[pack];
            offer.price = price > 0 && price <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(price) : 0;
            offer.oreKind = static_cast<int32_t>(j) + kFirstOreKind;
            offer.packSize = kPackSizes[pack];
            offer.key = std::to_string(offer.oreKind);
            offer.name = j < names.size() ? names[j] : std::string();
            offer.picture = VxFunc::formatText("o%03d.png", offer.oreKind);
            offer.text = VxFunc::formatText("%d_%s_%d_%d", offer.oreKind, offer.name, offer.price, offer.packSize);
            out.push_back(std::move(offer));
        }
    }
    return out;
}

ShopTrade::ListAnswer ShopTrade::readList(ShopKind kind, const HttpAnswer& answer) {
    ListAnswer out;
    const bool ore = kind == ShopKind::Ore;
    // An empty offer list at the end of a line leaves no field behind it.
    out.outcome = screen(answer, 4, out.message);
    if (out.outcome != AnswerOutcome::Accepted) return out;
    // From here each early return reports Malformed with empty values; what has been parsed sits
    // in `read` and is handed out only once all required numbers are good.
    out.outcome = AnswerOutcome::Malformed;
    ListAnswer read;
    if (!RecordField::toInt32(answer.field(2), read.balance)) return out;
    if (ore) {
        for (const std::string& part : StringUtil::sharedStrUtil()->split(answer.field(3), '_')) {
            // Prices keep their places: one that cannot be read is not for sale.
            int32_t price = 0;
            if (!RecordField::toInt32(part, price)) price = 0;
            read.basePrices.push_back(price);
        }
        // The ore total is worked out here, not sent: seven kinds in three packs make 21, which
        // lastPage turns into 3 pages. It uses the same cap as oreOffers, and unreadable prices
        // still count, so both agree on the number of offers.
        const size_t kinds = std::min<size_t>(read.basePrices.size(), kOreKindsOnSale);
        read.total = static_cast<int32_t>(kinds * kPacks);
    } else {
        if (!RecordField::toInt32(answer.field(3), read.total)) return out;
        read.offers = readOffers(kind, answer.field(4));
        if (read.offers.size() > kPerPage) read.offers.resize(kPerPage);
    }
    read.outcome = AnswerOutcome::Accepted;
    return read;
}

ShopTrade::BuyAnswer ShopTrade::readBuy(ShopKind kind, const HttpAnswer& answer) {
    BuyAnswer out;
    // Ore needs no name field, as its result text is made from the offer.
    const size_t least = kind == ShopKind::Equipment ? 6 : kind == ShopKind::Tools ? 4 : 3;
    out.outcome = screen(answer, least, out.message);
    if (out.outcome != AnswerOutcome::Accepted) return out;
    out.outcome = AnswerOutcome::Malformed;
    BuyAnswer read;
    if (!RecordField::toInt32(answer.field(2), read.balance)) return out;
    read.name = answer.field(3);
    // An unreadable id does not fail the purchase, which the server has already accepted; 0 tells
    // VxEquShop::applyPurchase that there is no piece to add.
    if (kind == ShopKind::Equipment && !RecordField::toInt32(answer.field(5), read.ownedId)) read.ownedId = 0;
    read.outcome = AnswerOutcome::Accepted;
    return read;
}
