// The battle centre: the thirteen provinces on a list and on the map, which
// are open and how many generals guard and attack each; a province leads into
// its scene, the reserve button to the local-only list, three help texts.
#pragma once

#include <vector>

#include "game/scenes/war/WarScreen.h"

class VxBattleCenter : public VxScene<VxBattleCenter, WarScreen> {
public:
    static constexpr int kBackTag = 9997;
    static constexpr int kHelpTags[3] = {8901, 8902, 8903};
    static constexpr int kHelpKinds[3] = {21, 22, 28};
    static constexpr int kProvinceTag = 8800;  // + n, the row; the map name is kMapTag + n
    static constexpr int kMapTag = 8850;
    static constexpr int kReserveTag = 8050;
    // The three labels of a province row.
    static constexpr int kAttackLabel = 11;
    static constexpr int kDefenceLabel = 12;
    static constexpr int kCountsLabel = 13;

    const char* getClassName() const override { return "VxBattleCenter"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ------------------------------------------------------
    std::string rowText(int n, int label) const;
    std::string reserveCount() const;
    bool isProvinceEnabled(int n) const;

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;
    void setMenusEnabled(bool on) override;

private:
    void onButton(int tag) override;
    void askStates();
    void setZhouMenuLocal();
    void refreshReserveCount();

    std::vector<int> m_states;
    engine::Label* m_reserveCount = nullptr;
    engine::Vec2 m_mapOrigin;
    engine::Size m_mapSize;
    bool m_bAsked = false;
};
