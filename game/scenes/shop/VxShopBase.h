// The structure the three shops share: a page of ten offers from the
// server, a confirmation that weighs the price against the balance, the buy
// request, the status and balance lines, three help buttons and the way home.
// A shop is this scene with its own description and what a purchase changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/VxSceneLayer.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/shop/ShopTrade.h"
#include "game/scenes/shop/VxHelpText.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

// What makes one shop differ from the others.
struct ShopDescription {
    ShopKind kind = ShopKind::Tools;
    const char* listTag = "";
    int listPath = 0;
    const char* buyTag = "";
    int buyPath = 0;
    int hintText = 0;     // the status line after a list
    int balanceText = 0;  // the balance line's format
    int priceText = 0;    // an offer's price
    int affordText = 0;   // the confirmation when the balance pays for it
    int shortText = 0;    // … and when it does not
    int resultText = 0;   // the status line after a purchase
    // Message numbers of the help buttons; kOreSceneButton opens the ore scene.
    std::array<int, 3> helpNumbers{};
    std::array<int, 3> helpLabels{};
    bool balanceIsOre = false;  // the balance is ore slot 0
    const char* sheet = "";     // the picture sheet of the offers
    int useText = 0;            // where a purchase is put to use; 0: no such line
};

class VxShopBase : public VxSceneLayer {
public:
    static constexpr int kFirstOfferTag = 6001;
    static constexpr int kHelpTags[3] = {8901, 8902, 8903};
    static constexpr int kNextTag = 9995;
    static constexpr int kPreviousTag = 9996;
    static constexpr int kBackTag = 9997;
    static constexpr int kPageTag = 990;
    // Children of an offer button.
    static constexpr int kOfferTextTag = 9900;
    static constexpr int kNameTag = 9901;
    static constexpr int kPriceTag = 9902;
    static constexpr int kCountTag = 9903;
    static constexpr int kPictureTag = 9909;
    static constexpr int kBuyTag = 1;      // the confirmation's buy button
    static constexpr int kOreSceneButton = 0;

    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getStatusLine() const { return status_; }
    engine::Label* getBalanceLine() const { return balanceLine_; }
    engine::Label* getUseLine() const { return useLine_; }
    engine::Label* getPageLine() const { return pageLine_; }
    engine::MenuItem* getOfferButton(int i) const;
    int32_t getBalance() const { return balance_; }
    int getPage() const { return page_; }
    int getTotal() const { return total_; }
    bool isWaiting() const { return waiting_; }

protected:
    explicit VxShopBase(const ShopDescription& description) : shop_(description) {}

    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

    // The confirmation's text for an offer at the current balance.
    virtual std::string confirmText(const ShopOffer& offer, bool affordable) const;
    // Stores what the buy request needs in the global slots.
    virtual void rememberChoice(const ShopOffer& offer) const = 0;
    virtual MessageLine buyLine() const = 0;
    virtual std::string resultText(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) const;
    // What else a purchase changes; false when the scene has moved on.
    virtual bool applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) = 0;

    const ShopDescription& shop() const { return shop_; }
    // Off: every button; on: every button that has something to do.
    void setMenusUsable(bool on);

private:
    engine::MenuItem* makeCaptioned(int tag, int text);
    engine::MenuItem* makeOfferButton(int i);
    void menuCallback(engine::Ref* sender);
    void drawPage();
    void drawOffer(engine::MenuItem* item, const ShopOffer* offer);
    const ShopOffer* offerOnButton(int i) const;
    void showBalance();
    void leave();

    void requestList();
    void onListAnswer(engine::HttpClient* client, engine::HttpResponse* response);
    void openConfirm(int i);
    void onConfirm(engine::Node* node);
    void requestBuy();
    void onBuyAnswer(engine::HttpClient* client, engine::HttpResponse* response);
    void requestHelp(int number);
    void onHelpAnswer(engine::HttpClient* client, engine::HttpResponse* response);
    void onHelpClosed(engine::Node* node);

    ShopDescription shop_;
    engine::Menu* menu_ = nullptr;
    engine::Label* status_ = nullptr;
    engine::Label* balanceLine_ = nullptr;
    engine::Label* useLine_ = nullptr;
    engine::Label* pageLine_ = nullptr;
    int page_ = 1;
    int listedPage_ = 1;  // the page the offers on show belong to
    int total_ = 0;
    int32_t balance_ = 0;
    bool balanceKnown_ = false;
    // The server's page (tools, equipment) or every ore offer.
    std::vector<ShopOffer> offers_;
    ShopOffer chosen_;
    bool listAsked_ = false;
    bool waiting_ = false;
    bool dialogOpen_ = false;
};
