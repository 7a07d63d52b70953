// The army's ore: how much of each of the eight kinds it owns, as the shops
// and the armoury last reported, under the server's explanation of what ore
// is for, with the ways on to the armoury and the ore shop.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Ref;
class ScrollView;
}  // namespace engine

class VxMyOre : public VxScene<VxMyOre> {
public:
    static constexpr int kKinds = 8;
    static constexpr int kEquShopTag = 9998;
    static constexpr int kOreShopTag = 9999;
    static constexpr int kBackTag = 9995;
    static constexpr int kAmountsTitleTag = 601;
    static constexpr int kExplanationTitleTag = 602;
    static constexpr int kExplanationNumber = 26;
    static constexpr float kExplanationWidth = 450;
    static constexpr float kExplanationHeight = 95;

    // An amount as its label shows it: above 999999 in tens of thousands.
    static std::string amountText(int32_t amount);

    const char* getClassName() const override { return "VxMyOre"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getStatusLine() const { return status_; }
    engine::Label* getAmount(int kind) const { return amounts_[static_cast<size_t>(kind)]; }
    engine::Label* getExplanation() const { return explanation_; }
    engine::ScrollView* getExplanationView() const { return view_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    void menuCallback(engine::Ref* sender);
    void requestExplanation();
    void onExplanationAnswer(engine::HttpClient* client, engine::HttpResponse* response);
    // The amounts and the kept explanation, then the menu.
    void showAll();
    void showExplanation(const std::string& text);
    void leave();

    engine::Menu* menu_ = nullptr;
    engine::Label* status_ = nullptr;
    std::array<engine::Label*, kKinds> amounts_{};
    engine::Label* explanation_ = nullptr;
    engine::ScrollView* view_ = nullptr;
    bool started_ = false;
    bool waiting_ = false;
    bool ready_ = false;  // the amounts are on show and the menu usable
};
