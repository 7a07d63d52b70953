// The offline stage list: ten stages a page, those up to one past the
// progress open, later ones locked. Picking a stage hands its number on and
// opens the team selection; the menu leads to the settings, the home base and
// sharing, and Back asks before leaving the game.
#pragma once

#include <array>

#include "game/core/VxSceneLayer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
enum class SceneId : int;

class SelectBattle : public VxScene<SelectBattle> {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kFirstStageTag = 6001;
    static constexpr int kBackTag = 9999;
    static constexpr int kSettingsTag = 9998;
    static constexpr int kBaseAreaTag = 9997;
    static constexpr int kPrevTag = 9996;
    static constexpr int kNextTag = 9995;
    static constexpr int kShareTag = 9994;
    // Children of a stage button.
    static constexpr int kNumberTag = 1;
    static constexpr int kTitleTag = 2;

    // The rules of the list, apart from the screen.
    enum class StageLook { Hidden, Locked, Open };
    // Stages up to progress + 1 are open (progress capped at the stage count).
    static StageLook stageLook(int stage, int progress, int stageCount);
    static int pageCount(int stageCount);
    // The page holding the stage chosen last, within the pages there are.
    static int entryPage(int chosenStage, int stageCount);
    static int stageOfButton(int tag, int page) {
        return tag - (kFirstStageTag - 1) + kPageSize * (page - 1);
    }
    // Rows of the stage table below its header.
    static int stageCount();

    const char* getClassName() const override { return "SelectBattle"; }
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    int getPage() const { return page_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::Menu* getStageMenu() const { return stageMenu_; }
    engine::MenuItem* getStageButton(int i) const { return stageButtons_[static_cast<size_t>(i)]; }
    engine::Label* getPageLabel() const { return pageLabel_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initMap() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;
    int backgroundZOrder() const override { return 2; }

private:
    engine::MenuItem* makeMenuButton(int tag, int text);
    void createBattleList();
    void setBattleList(int page);
    void changePage(int page);
    void buttonBattleListCallback(engine::Ref* sender);
    void menuCallback(engine::Ref* sender);
    void setMenusEnabled(bool on);
    void openTeamSelection();
    // Menus off while the next scene comes, back on when it is not available.
    void goTo(SceneId id);
    void onLeaveAnswer(engine::Node* node);

    // Children of this layer; they live as long as it does.
    engine::Menu* menu_ = nullptr;
    engine::Menu* stageMenu_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    std::array<engine::MenuItem*, kPageSize> stageButtons_{};
    int stageCount_ = 0;
    int progress_ = 0;
    int page_ = 1;
    bool leaveOpen_ = false;
};
