// One province: the army's standing in it from the server, its ten office
// holders, the counts of the province's defence and attack lists (edited in
// the selection layer), the tactic (the tactics layer), help texts, and the
// attack through the province lobby.
#pragma once

#include <array>

#include "game/scenes/war/ProvinceRules.h"
#include "game/scenes/war/WarScreen.h"

class VxZhouScene : public VxScene<VxZhouScene, WarScreen> {
public:
    static constexpr int kAttackTag = 9998;
    static constexpr int kBackTag = 9995;
    static constexpr int kDefenceListTag = 9987;
    static constexpr int kAttackListTag = 9986;
    static constexpr int kTacticsTag = 9985;
    static constexpr int kHelp17Tag = 9997;
    static constexpr int kHelp18Tag = 9996;
    static constexpr int kHelp20Tag = 9999;
    static constexpr int kOfficeTag = 9500;  // + office 1…10
    static constexpr int kLayerZOrder = 12;

    // The state of province n in GString(18), kept in GInt(38) for the lobby.
    static int getLianMengZhan(int n);

    const char* getClassName() const override { return "VxZhouScene"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ------------------------------------------------------
    int getProvince() const { return m_nProvince; }
    const std::array<int, ProvinceRules::kValues>& getValues() const { return m_values; }
    std::string labelText(int which) const;
    std::string officeName(int office) const;
    bool isLoaded() const { return m_bLoaded; }
    enum LabelKind { kTitle, kRank, kSummary1, kSummary2, kMerit, kHonour, kPoints, kDefenceCount, kAttackCount,
                     kTactic, kInfo, kLabelKinds };

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;
    void setMenusEnabled(bool on) override;

private:
    void onButton(int tag) override;
    void askProvince();
    void onProvince(const ProvinceRules::ProvinceAnswer& answer);
    void refreshLabels();
    void refreshCounts();
    void openList(int kind);
    void openTactics();

    int m_nProvince = 0;
    std::array<int, ProvinceRules::kValues> m_values{};
    std::array<ProvinceRules::Office, ProvinceRules::kOffices> m_offices;
    std::array<engine::Label*, kLabelKinds> m_labels{};
    bool m_bAsked = false;
    bool m_bLoaded = false;
    bool m_bLayerOpen = false;
};
