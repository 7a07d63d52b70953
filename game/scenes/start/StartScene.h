// The title screen and first scene of every run: checks the data files, loads
// or makes the save, refuses data written by a newer client, asks the server
// whether this version is current (with the daily backup), shows its notice,
// and lets the player agree to the policy and start.
#pragma once

#include <string>

#include "game/core/VxSceneLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

class StartScene : public VxScene<StartScene> {
public:
    // Start states: what closing a start message does.
    static constexpr int kStateNone = 0;
    static constexpr int kStateUpdate = 2;       // optional update announced
    static constexpr int kStateNotice = 3;       // the server's notice
    static constexpr int kStateSaveNote = 4;     // what became of the save; the start goes on
    static constexpr int kStateBadData = 11;     // the data files failed their check
    static constexpr int kStateMustUpdate = 12;  // mandatory update
    static constexpr int kStateNewerData = 13;   // saved by a newer client
    static constexpr int kStateBadSave = 14;     // the save cannot be read
    static constexpr int kStateInUse = 15;       // another copy of the game holds the save
    static constexpr int kStateUnwritable = 16;  // the save cannot be written
    static constexpr int kStateDamagedStore = 17;  // the question: a new army, or quit
    // The buttons of the question about a damaged store.
    static constexpr int kNewArmyTag = 1;
    static constexpr int kQuitTag = 0;

    static constexpr int kStartTag = 101;
    static constexpr int kPolicyTag = 102;
    static constexpr int kExitTag = 103;
    static constexpr int kStartCaptionTag = 1011;
    // The row of the roles table the first general of a new army comes from.
    static constexpr int kFirstRoleRow = 91;

    const char* getClassName() const override { return "StartScene"; }
    void onEnterTransitionDidFinish() override;
    void keyBackClicked() override;

    // --- read back (tests) ----------------------------------------------------
    int getStartState() const { return startState_; }
    engine::Menu* getMenu() const { return menu_; }
    engine::Label* getLoadingLabel() const { return loading_; }
    engine::Label* getVersionLabel() const { return version_; }
    const std::string& getNotice(int i) const { return i == 1 ? notice1_ : notice2_; }

protected:
    int sceneNumber() const override;
    void resetFields() override;
    // The title map is read only once the data files passed their check.
    void initMap() override {}
    void initBG() override;
    void createMenu() override;
    void createTtfMsg() override { createTTF(); }

private:
    void createTTF();
    engine::MenuItem* makeButton(int tag, const std::string& caption, int captionTag);

    // The checks, run on the first frame the title is on screen.
    void runStartChecks();
    // Loads or makes the save in one transaction and goes on to the version
    // check; a start that stops here has written nothing.
    void loadSave();
    void askAboutDamagedStore();
    void onDamagedStoreAnswer(engine::Node* node);
    // Stops the start with a message; closing it ends the application.
    void stopStart(int state, int text);
    // 1 when a save existed and was read, 0 when a new one was made, -1 when
    // the existing save cannot be read (the start stops there).
    int chkSaveFileOnStart();
    bool readSaveData();
    void getHttpInfo();
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    void stopLoading();
    // n: an environment text; -1 notice 1, -2 notice 2.
    void showStartMsg(int n);
    void onStartMsgClosed(engine::Node* node);
    void startReady();
    void setMenuWithPolicy();
    void menuCallback(engine::Ref* sender);
    void onExitAnswer(engine::Node* node);

    // Children of this layer; they live as long as it does.
    engine::Menu* menu_ = nullptr;
    engine::Label* loading_ = nullptr;
    engine::Label* version_ = nullptr;
    std::string notice1_;
    std::string notice2_;
    int startState_ = kStateNone;
    bool checksStarted_ = false;
    bool exitOpen_ = false;      // the exit question is on screen
    bool startMsgOpen_ = false;  // a start message is on screen
    int saveNote_ = 0;           // a text on what became of the save, shown before the version check
};
