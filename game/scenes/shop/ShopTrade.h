// What the three shops say to the server and read from it: the list, buy
// and ore-price requests, their answers read into plain values, and the
// offers a page shows, read from the server's list or built from ore prices.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/scenes/start/AnswerOutcome.h"

enum class ShopKind { Tools, Equipment, Ore };

// One offer as a button shows it and a purchase needs it.
struct ShopOffer {
    static constexpr int kValues = 10;  // attack … MP, as an owned piece lists them

    std::string text;  // the whole offer, as the button keeps it
    std::string key;   // tool key or catalogue id, sent when buying
    std::string name;
    int32_t price = 0;
    std::string picture;
    std::string description;
    int32_t level = 0;  // equipment
    std::array<int32_t, kValues> values{};
    int32_t oreKind = 0;   // ore: kind number 2 … 8
    int32_t packSize = 0;  // ore: 1, 10 or 50
};

class ShopTrade {
public:
    static constexpr int kPerPage = 10;
    static constexpr int kOreKindsOnSale = 7;
    static constexpr int kPacks = 3;
    static constexpr std::array<int32_t, kPacks> kPackSizes{1, 10, 50};
    static constexpr std::array<int32_t, kPacks> kPackFactors{1, 9, 42};

    static constexpr const char* kToolListTag = "vx_ko_toollist";
    static constexpr const char* kToolBuyTag = "vx_ko_toolbuy";
    static constexpr const char* kEquListTag = "vx_ko_equlist";
    static constexpr const char* kEquBuyTag = "vx_ko_equbuy";
    static constexpr const char* kOreListTag = "vx_ko_equlist";
    static constexpr const char* kOreBuyTag = "vx_ko_orebuy";

    // A list answer: the balance and, for the paged shops, the total and the
    // page's offers; for the ore shop the base prices.
    struct ListAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;  // the server's text when refused
        int32_t balance = 0;
        int32_t total = 0;
        std::vector<ShopOffer> offers;
        std::vector<int32_t> basePrices;  // ore: one a kind, in kind order
    };
    struct BuyAnswer {
        AnswerOutcome outcome = AnswerOutcome::NoAnswer;
        std::string message;
        int32_t balance = 0;
        std::string name;   // tools and equipment
        int32_t ownedId = 0;  // equipment: the new piece's "eaid"
    };

    // Page requests (tools, equipment): the page and a 0.
    static MessageLine pageLine(int page);
    // The ore prices: the common layout with nothing of its own.
    static MessageLine oreListLine();
    static MessageLine toolBuyLine(std::string_view key);
    static MessageLine equBuyLine(std::string_view catalogueId, int level);
    static MessageLine oreBuyLine(int oreKind, int packSize);

    // Accepted with a whole-number balance and (paged shops) total; offers
    // that lack a field or a number are left out, so a button never sells
    // something it cannot describe.
    static ListAnswer readList(ShopKind kind, const HttpAnswer& answer);
    // Accepted with a whole-number new balance; equipment also needs field 5
    // present (its value may still be 0: no piece to add).
    static BuyAnswer readBuy(ShopKind kind, const HttpAnswer& answer);

    static std::vector<ShopOffer> readOffers(ShopKind kind, std::string_view text);
    // Three packs of each priced ore kind (at most seven), packs of 1 first;
    // the ore kind number starts at 2 and names[j] names the j-th kind. A
    // price that does not fit a pack is 0 (not for sale).
    static std::vector<ShopOffer> oreOffers(const std::vector<int32_t>& basePrices,
                                            std::span<const std::string> names);

    // The page indicator's and the arrows' rules.
    static int lastPage(int total) { return total < 1 ? 1 : (total - 1) / kPerPage + 1; }
    static bool hasNextPage(int total, int page) { return total >= 1 && (total - 1) / kPerPage >= page; }
};
