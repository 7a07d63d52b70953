// The three shops: tools for the generals, equipment pieces for the armoury
// and ore in packs. Each is the shared shop with its own description and
// what a purchase changes on this device.
#pragma once

#include "game/scenes/shop/VxShopBase.h"

class VxShop : public VxScene<VxShop, VxShopBase> {
public:
    VxShop();
    const char* getClassName() const override { return "VxShop"; }

protected:
    void rememberChoice(const ShopOffer& offer) const override;
    MessageLine buyLine() const override;
    bool applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) override;
};

class VxEquShop : public VxScene<VxEquShop, VxShopBase> {
public:
    VxEquShop();
    const char* getClassName() const override { return "VxEquShop"; }
    // The non-zero values of an offer, each with its ability's format, joined by ",".
    static std::string abilityText(const ShopOffer& offer);

protected:
    std::string confirmText(const ShopOffer& offer, bool affordable) const override;
    void rememberChoice(const ShopOffer& offer) const override;
    MessageLine buyLine() const override;
    // The new piece joins the owned list as the offer describes it; a piece
    // this device cannot place sends the player home to sync.
    bool applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) override;
};

class VxOreShop : public VxScene<VxOreShop, VxShopBase> {
public:
    VxOreShop();
    const char* getClassName() const override { return "VxOreShop"; }

protected:
    std::string confirmText(const ShopOffer& offer, bool affordable) const override;
    void rememberChoice(const ShopOffer& offer) const override;
    MessageLine buyLine() const override;
    std::string resultText(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) const override;
    bool applyPurchase(const ShopOffer& offer, const ShopTrade::BuyAnswer& answer) override;
};
