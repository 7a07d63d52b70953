// The role property layer: one general in full (abilities with their
// equipment bonuses, the twelve waza, the profile) laid over the scene that
// opened it; from team selection also three tabs to use tools on the role, see
// its equipment and reset it. It tells its opener what happened through one
// callback and then removes itself.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "game/net/HttpAnswer.h"
#include "game/net/MessageLine.h"
#include "game/ui/VxPanel.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class MenuItemImage;
class ScrollView;
class Sprite;
}  // namespace engine
class Player;
class PopMsgLayer;

class VxProperty : public VxPanel {
public:
    // Buttons and what the opener hears (the node's tag).
    static constexpr int kListTag = 8;
    static constexpr int kCloseTag = 9;
    static constexpr int kResetTag = 10;
    static constexpr int kTabProfile = 11;
    static constexpr int kTabTools = 12;
    static constexpr int kTabEqu = 13;
    static constexpr int kResetResult = 999;
    // Value labels of the role information: kInfoTag + row (0…15).
    static constexpr int kInfoTag = 597;
    static constexpr int kInfoRows = 16;
    static constexpr int kSkillCount = 12;
    static constexpr int kScrollTag = 201;
    static constexpr int kSkillPopupTag = 100;
    static constexpr int kResetPopupTag = 101;
    // The tools list.
    static constexpr int kToolsPerPage = 4;
    static constexpr int kToolTag = 6001;  // 6001…6004
    static constexpr int kToolNextTag = 9995;
    static constexpr int kToolPrevTag = 9996;
    static constexpr int kEntryTag = 9900;  // children of a tool button
    static constexpr int kToolNameTag = 9901;
    static constexpr int kToolDescTag = 9902;
    static constexpr int kToolCountTag = 9903;
    static constexpr int kPictureTag = 9909;
    static constexpr int kToolCountMax = 999;
    // The equipment slots: helmet, weapon, shield, armour.
    static constexpr int kSlotCount = 4;
    static constexpr int kSlotTag = 5000;      // 5000…5003
    static constexpr int kSlotNameTag = 5001;  // children of a slot button
    static constexpr int kSlotLevelTag = 5002;
    static constexpr int kEquListTag = 3333;
    // A tool that was refused, or no answer at all.
    static constexpr int kUseRefused = -1;
    static constexpr int kUseNoAnswer = -2;
    static constexpr int kUseDone = 1;
    static constexpr int kUseKindChanged = 3;

    VxProperty() = default;
    ~VxProperty() override;
    static VxProperty* create(const std::string& background);
    bool initWithBackground(const std::string& background);
    const char* getClassName() const override { return "VxProperty"; }

    // The role shown; owned by the opener, kept alive here while shown.
    void setRole(Player* role);
    Player* getRole() const { return m_pRole.get(); }
    // Set by the opener before the layer is added; decides the buttons.
    int m_nOpenMode = 0;
    void setOpenMode(int mode) { m_nOpenMode = mode; }

    // --- rules, without the layer ----------------------------------------------

    // The env text of the list button of a mode; 0 for a button without one.
    static int listButtonText(int mode);
    // The save-environment list a mode refers to; empty for none.
    static std::string listKeyOfMode(int mode);
    // Hidden when the list already holds 5 (the reserve takes any number).
    static bool isListButtonHidden(int mode, int listCount);
    // An ability with its equipment bonus: "12+3", "12-3" or "12".
    static std::string valueWithBonus(int value, int bonus);
    // Head pictures by level: 1 below 10, 3 above 29, else 2.
    static int headGrade(int level);
    // One entry of the tools list: fields 0…6 and the count.
    struct ToolEntry {
        std::array<std::string, 7> fields;
        int count = 0;
        const std::string& name() const { return fields[1]; }
        const std::string& picture() const { return fields[4]; }
        const std::string& description() const { return fields[5]; }
        const std::string& key() const { return fields[6]; }
        // The description up to its first full stop.
        std::string shortDescription() const;
        // The whole entry again, "%s_%s_%s_%s_%s_%s_%s_%d".
        std::string text() const;
    };
    // Entries joined by "#"; an entry without its key (fewer than 7 fields) is left out.
    static std::vector<ToolEntry> readToolList(std::string_view text);
    // The page after a use leaves total tools: back one when it is past the end.
    static int pageAfterUse(int page, int total);
    static int lastToolPage(int total) { return total < 1 ? 1 : (total - 1) / kToolsPerPage + 1; }

    struct ToolsAnswer {
        bool ok = false;       // result 0 with the list
        bool refused = false;  // another result; message is field 1
        int total = 0;
        std::string list;
        std::string message;
        int divine = 0;  // 1: the role is divine
    };
    static ToolsAnswer readMyTools(const HttpAnswer& answer);
    struct UseAnswer {
        int outcome = kUseNoAnswer;  // kUseDone, kUseRefused or kUseNoAnswer
        std::string message;
        int kind = 0;
        int value = 0;
        int total = 0;
        std::string list;
    };
    static UseAnswer readUseTool(const HttpAnswer& answer);

    // --- request lines ---------------------------------------------------------

    MessageLine myToolsLine() const;
    MessageLine useToolLine() const;

    // --- read back ---------------------------------------------------------------

    int getCurrentTab() const { return m_nTab; }
    int getToolsPage() const { return m_nToolsPage; }
    int getToolsTotal() const { return m_nToolsTotal; }
    const std::string& getToolList() const { return m_strToolList; }
    bool isToolsIdle() const { return m_bToolsIdle; }
    int getUseOutcome() const { return m_nUseOutcome; }
    engine::Label* getStatusLabel() const { return m_pStatus.get(); }
    engine::Label* getInfoLabel(int row) const;
    engine::MenuItem* getButton(int tag) const;
    engine::MenuItem* getSkillButton(int i) const;
    engine::MenuItem* getToolButton(int i) const;
    engine::MenuItem* getSlotButton(int i) const;
    engine::ScrollView* getProfileView() const { return m_pProfile.get(); }
    engine::Sprite* getBigHead() const { return m_pBigHead.get(); }

    // --- callbacks -----------------------------------------------------------------

    void onHttpRequestCompletedMyTools(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompletedUseTool(engine::HttpClient* client, engine::HttpResponse* response);
    // The owned-equipment list reports here: a tag above 999 carries the id
    // (tag - 1000) now worn in the slot being changed.
    void equListCallback(engine::Node* node);

    // --- engine hooks --------------------------------------------------------------

    void keyBackClicked() override;

private:
    void build() override;
    void buildTitles();
    void buildInfo();
    void buildSkills();
    void buildButtons();
    void buildTools();
    void buildSlots();
    void buildProfile();

    void writeInfo();
    void writeInfoRow(int row);
    void writeLevel();
    void drawSlot(int slot);
    void drawToolList(bool withIndicator);
    void writePageIndicator();
    void showTools(bool on);

    void buttonCallback(engine::Ref* sender);
    void skillCallback(engine::Ref* sender);
    void toolCallback(engine::Ref* sender);
    void slotCallback(engine::Ref* sender);
    void selectTab(int tab);
    void setMenusEnabled(bool on) override;

    void getHttpMyTools();
    void getHttpUseTool();
    void onUseConfirm(int tag);
    void applyTool(int kind, int value);
    void showUseOutcome(const std::string& message);
    void onOutcomeClosed();
    void onResetConfirm(int tag);
    void resetRole();

    // Shared by the layer's source files. A button's three pictures take
    // z-orders 0 to 2; what it shows goes above.
    static constexpr int kOverPictures = 3;
    static engine::Label* captionOn(engine::Node* item, const std::string& text, int size);

    // The role field a slot edits.
    int& slotField(int slot);

    engine::RefPtr<Player> m_pRole;

    int m_nTab = 0;
    int m_nToolsPage = 1;
    int m_nToolsTotal = 0;
    std::string m_strToolList;
    bool m_bToolsIdle = true;
    bool m_bRequesting = false;
    int m_nUseOutcome = 0;
    int m_nEquSlot = -1;
    int m_nEquId = 0;
    std::vector<ToolEntry> m_aTools;  // the entries on the page shown

    engine::RefPtr<engine::Menu> m_pButtons;
    engine::RefPtr<engine::Menu> m_pTabs;
    engine::RefPtr<engine::Menu> m_pSkills;
    engine::RefPtr<engine::Menu> m_pTools;
    engine::RefPtr<engine::Menu> m_pSlots;
    engine::RefPtr<engine::Label> m_pStatus;
    engine::RefPtr<engine::ScrollView> m_pProfile;
    engine::RefPtr<engine::Sprite> m_pBigHead;
};
