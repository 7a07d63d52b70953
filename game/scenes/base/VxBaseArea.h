// The home base of the online game: the army's summary, the army sync at
// most once every five minutes, the army level-up, the daily sign-in, and
// the way to every online screen. Back leads to the offline stage list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/core/VxSceneLayer.h"
#include "game/scenes/Navigation.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
class ScrollView;
}  // namespace engine
class PopMsgLayer;
struct DialogLook;

class VxBaseArea : public VxScene<VxBaseArea> {
public:
    static constexpr int kInfoTag = 201;
    static constexpr int kFirstDetailTag = 801;
    static constexpr int kLastDetailTag = 812;

    static constexpr int kLeagueOreTag = 9981;
    static constexpr int kLeagueTag = 9982;
    static constexpr int kSignInTag = 9983;
    static constexpr int kFarmListTag = 9984;
    static constexpr int kTradeListTag = 9985;
    static constexpr int kBattleListTag = 9986;
    static constexpr int kDefenceListTag = 9987;
    static constexpr int kLevelUpTag = 9988;
    static constexpr int kCreateArmyTag = 9989;
    static constexpr int kEquShopTag = 9994;
    static constexpr int kBattleCenterTag = 9995;
    static constexpr int kToolShopTag = 9996;
    static constexpr int kInfoSceneTag = 9997;
    static constexpr int kLobbyTag = 9998;
    static constexpr int kBackTag = 9999;

    static constexpr int kSignZOrder = 12;

    // Gold, grain and merit as every army panel shows them: in ten thousands
    // from a million gold or grain, a hundred thousand merit, upward.
    enum class Amount { Gold, Grain, Merit };
    static std::string amountText(Amount kind, int value);
    static constexpr float kInfoWidth = 455;
    static constexpr float kInfoHeight = 110;
    static constexpr float kInfoFontSize = 18;
    static constexpr uint32_t kSyncSeconds = 300;

    // The last sync was refused, or it failed: information and back only.
    static constexpr int kSyncOk = 0;
    static constexpr int kSyncRefused = -1;
    static constexpr int kSyncFailed = -2;

    // More than kSyncSeconds since the last sync, counted unsigned: a clock
    // that went back counts as a long time.
    static bool syncDue(int64_t now, int64_t last);
    // The text of detail label tag (801…812) for the army in the save.
    static std::string detailText(int tag);

    bool init() override;
    const char* getClassName() const override { return "VxBaseArea"; }
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    engine::Menu* getMenu() const { return menu_; }
    engine::ScrollView* getInfoView() const { return info_; }
    std::string getInfoText() const;
    int getAccessLevel() const { return access_; }
    int getSyncState() const { return syncState_; }
    bool isDialogOpen() const { return dialogOpen_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override;

private:
    engine::MenuItem* makeButton(int tag, const ButtonPictures& pictures, int text, int size);
    void menuCallback(engine::Ref* sender);
    void goTo(SceneId id);
    void goToWorkList(int useKind);
    // The menu off; on gives back the whole menu, or after a failed sync
    // information and back only.
    void setMenuEnabled(bool on);
    void resetDetail();
    void setInfoText(const std::string& text);
    // A dialog over the hub with the info area hidden; the handler gets the
    // pressed tag (or the close) once, after the info area shows again.
    void openDialog(PopMsgLayer* dialog, std::function<void(int)> handler);
    void showMessage(const std::string& text, const DialogLook& look, std::function<void(int)> handler);
    // After a dialog of an action: the army text, fresh details, the menu.
    void backToMenu();

    void setInfo();
    void getHttpArmySync();
    void onHttpRequestCompletedSync(engine::HttpClient* client, engine::HttpResponse* response);
    void popButtonCallbackSync();
    void needArmy();
    void toArmyLevelUp();
    void getHttpArmyLevelUp();
    void onHttpRequestCompletedLevelUp(engine::HttpClient* client, engine::HttpResponse* response);
    void signIn();
    void onHttpRequestCompletedSignIn(engine::HttpClient* client, engine::HttpResponse* response);

    // Children of this layer; they live as long as it does.
    engine::Menu* menu_ = nullptr;
    engine::ScrollView* info_ = nullptr;
    int access_ = 0;
    int syncState_ = kSyncOk;
    bool dialogOpen_ = false;
    std::function<void(int)> dialogHandler_;
};
