// Another army's standing in a province, and the attack on it: the price
// grows with the heads of the player's attack list; a confirmed attack opens
// the team war against the army's defence.
#pragma once

#include <array>
#include <string>

#include "game/scenes/war/ProvinceRules.h"
#include "game/scenes/war/WarScreen.h"

class VxArmyInfo : public VxScene<VxArmyInfo, WarScreen> {
public:
    static constexpr int kAttackTag = 9995;
    static constexpr int kLobbyTag = 9998;
    static constexpr int kProvinceTag = 9996;
    static constexpr int kHomeTag = 9999;
    static constexpr int kHelpTag = 9997;
    static constexpr int kHelpKind = 19;
    // The confirmation's buttons.
    static constexpr int kFightTag = 1;
    static constexpr int kWaitTag = 0;
    static constexpr int kLeaveTag = 2;
    static constexpr int kConfirmZOrder = 99;
    // Offers to leave after this many online battles.
    static constexpr int kLeaveOfferBattles = 49;

    const char* getClassName() const override { return "VxArmyInfo"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ------------------------------------------------------
    enum LabelKind { kName, kLevel, kRank, kMeritFigure, kGold, kTrade, kGrain, kHarvest, kLine, kLeague,
                     kChronicle, kSummary1, kSummary2, kMerit, kValue29, kPoints, kListCount, kTeamCount,
                     kLabelKinds };
    std::string labelText(int which) const;
    bool isLoaded() const { return m_bLoaded; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;
    void setMenusEnabled(bool on) override;

private:
    void onButton(int tag) override;
    static float widthOf(LabelKind kind);
    void askArmy();
    void onArmy(const ProvinceRules::ArmyAnswer& answer);
    void chkNetBattle();
    void toNetBattle();
    void onConfirm(int tag);
    void sendAttack();
    void onAttack(const ProvinceRules::AttackAnswer& answer);

    int m_nProvince = 0;
    int m_nHeads = 0;
    bool m_bAsked = false;
    bool m_bLoaded = false;
    std::array<engine::Label*, kLabelKinds> m_labels{};
};
