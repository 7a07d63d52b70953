// The title screen on the build's data pack: a first start, the server's
// answers of every shape, the daily backup, the starts that must stop, the
// policy menu and the Back key.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/Director.h"
#include "engine/FileSystem.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/SoundEngine.h"
#include "engine/TileMap.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/net/FieldSplit.h"
#include "game/scenes/start/StartScene.h"
#include "game/scenes/start/VxVersionCheck.h"
#include "game/ui/PopMsgLayer.h"
#include "game/ui/VxDialogs.h"
#include "host/desktop/ScriptDriver.h"
#include "support/StartTestSupport.h"

namespace starttest {
namespace {

using Failure = engine::MemoryHttpTransport::Failure;

// Runs the title scene inside the test process, against a fake host whose store is a plain map and
// a transport that answers from memory. A test first prepares the store and queues an answer, then
// calls startTitle() or restart(); the first frame runs the checks and, if none of them stops the
// start, sends the version request. What follows is read from the start state, the open dialogs,
// the offered buttons and the requests sent. Since restart() leaves the host alone, a test can
// play several launches on one save, and comparing copies of the store shows whether a stopped
// start wrote anything.
class StartSceneTest : public PackTest {
protected:
    // The title as the launch shows it, its checks run and the answer in.
    StartScene* startTitle() {
        engine::Director::getInstance()->runWithScene(StartScene::scene());
        // One frame runs the checks and sends the request; by the third the answer has been
        // handled and the loading line is gone.
        frames(3);
        return runningLayer<StartScene>();
    }
    // The next run of the program: only the settings store is kept.
    StartScene* restart() {
        engine::Director::resetForTests();
        setScreen(960, 640);
        resetGame();
        VxFunc::initStatic();
        // After this, sent() holds the requests of the coming start alone. Answers queued before
        // restart() must survive it, as the backup test relies on that.
        memory->clearSent();
        return startTitle();
    }
    // Has to be called before the start it is meant for, because startTitle() returns only after
    // the answer was handled.
    void answer(const std::vector<std::string>& fields) {
        memory->answerTag(VxVersionCheck::kTag, answerBody(fields));
    }
    static bool ended() { return engine::Director::getInstance()->hasEnded(); }

    // Visible and enabled items of the title menu, by tag.
    static std::vector<int> offeredButtons(StartScene* title) {
        // A hidden or disabled menu offers nothing, whatever its items say, so the list is then
        // empty. Otherwise the tags follow the order of the children, which the comparisons with
        // 101, 102, 103 depend on.
        std::vector<int> tags;
        engine::Menu* menu = title->getMenu();
        if (!menu->isVisible() || !menu->isEnabled()) return tags;
        for (engine::Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItem*>(child);
            if (item && item->isVisible() && item->isEnabled()) tags.push_back(item->getTag());
        }
        return tags;
    }
    static std::string dialogText() {
        const auto open = dialogs();
        // No open dialog gives an empty text, which is how the answer table writes "no message".
        // With several open, the last one counts.
        return open.empty() ? std::string() : open.back()->getContentString();
    }
    // Closes the start message with its one button.
    void closeMessage() {
        frames(40);  // the message grows in first
        ASSERT_TRUE(tap(0));
        // The tap is followed by one frame before callers look at the dialogs, the state or the
        // end of the game.
        frames(1);
    }
    static bool playedBaseTheme() {
        for (const engine::SoundCall& call : engine::SoundEngine::getInstance()->calls()) {
            if (call.kind == engine::SoundCall::Kind::PlayMusic && call.file == "mu00.mp3") return true;
        }
        return false;
    }
};

TEST_F(StartSceneTest, AFirstStartMakesAnArmyAndAsksForNoBackup) {
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(nSceneNumNow, SceneNum::kStart);
    EXPECT_TRUE(host.store.at("isHaveSaveFileXml").asBool());
    EXPECT_EQ(storedInt("VX_MAX_VERSION_NO"), 119);
    ASSERT_EQ(G_aRoleData.size(), 3u);
    EXPECT_EQ(G_aRoleData[0]->getValueByName("m_nOldID"), 91);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kNoArmy);
    // The same id must be found in three places: in memory, in the store and, further down, in
    // field 10 of the request.
    EXPECT_EQ(VxFunc::getGString(GString::InstallId), storedString("VX_ID"));
    EXPECT_EQ(koVxEvn.getStringForKey("ARMY_PASS").size(), 8u);

    ASSERT_EQ(memory->sent().size(), 1u);
    EXPECT_EQ(memory->sent()[0].tag, "chk_ver_vx");
    EXPECT_EQ(memory->sent()[0].url, VxFunc::getDataEnv(596) + VxFunc::getDataEnv(200));
    const std::vector<std::string> fields = FieldSplit::split(sentLines()[0], '^');
    // Empty fields count too: 16 and 17 carry nothing here, yet the line still splits into 19, so
    // the later positions do not shift.
    ASSERT_EQ(fields.size(), 19u);
    EXPECT_EQ(fields[3], "3");   // owned roles
    EXPECT_EQ(fields[8], "91");  // the first general has the most experience on a tie
    EXPECT_EQ(fields[10], storedString("VX_ID"));
    EXPECT_TRUE(fields[16].empty());  // no backup without an army name
    EXPECT_TRUE(fields[17].empty());
    EXPECT_EQ(fields[18], host.phone);

    // The server is away (nothing answers): the game goes on offline.
    EXPECT_FALSE(title->getLoadingLabel()->isVisible());
    // All three buttons are there because the policy has not been agreed to; after that, 101 alone
    // is left.
    EXPECT_EQ(offeredButtons(title), (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(playedBaseTheme());
    EXPECT_EQ(title->getVersionLabel()->getString(), "Version 1.19");
}

TEST_F(StartSceneTest, TheMenuWaitsForTheAnswerWhileTheLoadingLineBlinks) {
    // Even a failure takes frames to arrive, which leaves a moment to look at the waiting title.
    // The scene is started by hand because the three frames of startTitle() would run past it.
    memory->answerTag(VxVersionCheck::kTag, {Failure::NoResponse, 0, {}});
    engine::Director::getInstance()->runWithScene(StartScene::scene());
    StartScene* title = runningLayer<StartScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->getMenu()->isVisible());
    EXPECT_TRUE(memory->sent().empty());  // the checks run on the first frame
    frames(1);
    EXPECT_EQ(memory->sent().size(), 1u);
    // Sent but not yet answered: this is the state in which the menu must stay hidden and the line
    // must blink.
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 1u);
    EXPECT_FALSE(title->getMenu()->isVisible());
    EXPECT_GT(title->getLoadingLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(title->getLoadingLabel()->getString(), VxFunc::getDataEnv(1268)) << "the line says what it waits for";
    frames(2);
    // The blinking has to be stopped as well as the label hidden, so both are checked.
    EXPECT_EQ(title->getLoadingLabel()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(title->getLoadingLabel()->isVisible());
    EXPECT_EQ(offeredButtons(title).size(), 3u);
}

// One answer of the server with what the title must make of it: the state it is in, the message it
// shows, whether the menu is there without a tap, and whether closing the message ends the game.
struct AnswerCase {
    const char* name;
    std::vector<std::string> fields;  // ignored with a failure
    Failure failure;
    // State once the answer is handled, before any message is closed; closing one that does not
    // end the game brings it back to kStateNone.
    int stateAfterAnswer;
    const char* message;  // the start message shown, or "" for none
    bool menuAtOnce;
    bool endsWhenClosed;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

// Runs the same test body once for each row of the table, each time with a newly built fixture, so
// no row sees the store or the answers of another.
class StartAnswerTest : public StartSceneTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(StartAnswerTest, TheAnswerDecidesWhatComesBeforeTheMenu) {
    const AnswerCase& c = GetParam();
    // The row picks one of three replies: fields are encoded as a proper answer, a failure is
    // passed on as it is, and a row with neither sends a body that cannot be decoded.
    if (c.failure == Failure::None && !c.fields.empty()) {
        answer(c.fields);
    } else if (c.failure != Failure::None) {
        // The 500 and the empty body go with every kind of failure; the expected outcome is the
        // same for all four, an offline start with the menu at once.
        memory->answerTag(VxVersionCheck::kTag, {c.failure, 500, {}});
    } else {
        // The percent sign and the space are outside the Base64 alphabet.
        memory->answerTag(VxVersionCheck::kTag, "not Base64 at all: %%%");
    }
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->getLoadingLabel()->isVisible());
    EXPECT_EQ(title->getStartState(), c.stateAfterAnswer);
    EXPECT_EQ(dialogText(), c.message);
    EXPECT_EQ(offeredButtons(title).size(), c.menuAtOnce ? 3u : 0u);
    // Without a message there is nothing to close, so these rows are done here.
    if (*c.message == '\0') return;

    closeMessage();
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(ended(), c.endsWhenClosed);
    EXPECT_EQ(offeredButtons(title).size(), c.endsWhenClosed ? 0u : 3u);
    if (!c.endsWhenClosed) {
        EXPECT_EQ(title->getStartState(), StartScene::kStateNone);
    }
}

// Seven fields, of which the rows vary the first four: version, kind of update, update text and
// notice text. Version 119 equals the program's own, so no update is due and the notice is what
// remains to be shown.
const std::vector<std::string> kNotice{"119", "0", "", "Welcome back, general!", "0", "", "share"};

// Version 120 or 125 is above 119, so an update is due: kinds 0 and 2 give state 2 and let the
// player go on, kind 1 gives state 12 and ends the game, and its text wins over the notice in the
// same answer. SixFields would be such a forced update with its version 200 and kind 1, but it is
// one field short and is ignored as a whole. A notice of six characters is not shown, one of 22
// is. The names become part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartAnswerTest,
    ::testing::Values(
        AnswerCase{"NoResponse", {}, Failure::NoResponse, 0, "", true, false},
        AnswerCase{"TransferFailed", {}, Failure::NotSucceeded, 0, "", true, false},
        AnswerCase{"ServerError", {}, Failure::ServerError, 0, "", true, false},
        AnswerCase{"EmptyBody", {}, Failure::EmptyBody, 0, "", true, false},
        AnswerCase{"NotBase64", {}, Failure::None, 0, "", true, false},
        AnswerCase{"SixFields",
                   {"200", "1", "Update now", "Long notice text", "0", ""},
                   Failure::None,
                   0,
                   "",
                   true,
                   false},
        AnswerCase{
            "ShortNotice", {"119", "0", "", "123456", "0", "", "share"}, Failure::None, 0, "", true, false},
        AnswerCase{"Notice", kNotice, Failure::None, 3, "Welcome back, general!", false, false},
        AnswerCase{"OptionalUpdate",
                   {"120", "0", "A new version is out", "", "0", "", "share"},
                   Failure::None,
                   2,
                   "A new version is out",
                   false,
                   false},
        AnswerCase{"OptionalUpdateKind2",
                   {"125", "2", "Try 1.25", "", "0", "", "share"},
                   Failure::None,
                   2,
                   "Try 1.25",
                   false,
                   false},
        AnswerCase{"MandatoryUpdate",
                   {"120", "1", "Please update", "Welcome back, general!", "0", "", "share"},
                   Failure::None,
                   12,
                   "Please update",
                   false,
                   true},
        AnswerCase{"UnknownKind",
                   {"120", "7", "Huh", "Welcome back, general!", "0", "", "share"},
                   Failure::None,
                   0,
                   "",
                   false,
                   false}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(StartSceneTest, TheDailyBackupGoesOncePerDay) {
    makeSavedArmy();
    koVxEvn.readSaveData();
    // Without an army name no save texts are sent, so the backup needs one. The saved values are
    // read in first, and the name is then saved together with them.
    koVxEvn.setStringForKey("ARMY_NAME", "Wei");
    koVxEvn.saveEnvData();
    // One day before the date that a completed backup stores below, 20231114, so the backup is
    // due.
    VxFunc::setStringForKey("VX_LASD", "20231113");

    // Due, but the answer fails: sent, and still due next time.
    restart();
    ASSERT_EQ(sentLines().size(), 1u);
    std::vector<std::string> fields = FieldSplit::split(sentLines()[0], '^');
    ASSERT_EQ(fields.size(), 19u);
    // Field 16 must match the environment text and field 17 the text of all roles, both built
    // again from the save now in memory.
    EXPECT_EQ(fields[16], VxFunc::getVirDataTxt());
    EXPECT_EQ(fields[17], VxFunc::getAllRoleDataTxt());
    EXPECT_FALSE(fields[17].empty());
    // The date moves only once the server has answered; setting it on sending would lose the day's
    // backup whenever the connection fails.
    EXPECT_EQ(storedString("VX_LASD"), "20231113");

    // A well-formed answer is what completes the backup. Its notice message is left open here,
    // which does not matter for the date.
    answer(kNotice);
    restart();
    EXPECT_FALSE(FieldSplit::split(sentLines()[0], '^')[17].empty());
    EXPECT_EQ(storedString("VX_LASD"), "20231114");
    EXPECT_EQ(VxFunc::getGInt(GInt::Backup), BackupState::kDone);

    // Done today: the same day's start sends no save texts.
    answer(kNotice);
    restart();
    fields = FieldSplit::split(sentLines()[0], '^');
    ASSERT_EQ(fields.size(), 19u);
    // The name is still sent, so the empty texts below come from the date and not from a missing
    // army name.
    EXPECT_EQ(fields[12], "Wei");
    EXPECT_TRUE(fields[16].empty());
    EXPECT_TRUE(fields[17].empty());
}

TEST_F(StartSceneTest, ASavedArmyIsReadBackWithItsSettings) {
    makeSavedArmy();
    VxFunc::setIntegerForKey("VX_AGREE_POLICY", 1);
    VxFunc::setIntegerForKey("VX_DISPLAY_SPEED", 3);
    VxFunc::setIntegerForKey("VxKorro_OnlineTipsShowed", 5);
    VxFunc::setBoolForKey("VxKorroMusic", false);
    // Id and save are noted before the restart to show that reading a save neither draws a new id
    // nor writes the record anew.
    const std::string id = storedString("VX_ID");
    const std::string save = storedString("VX_LINE_FIX");

    StartScene* title = restart();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(G_aRoleData.size(), 3u);
    EXPECT_EQ(VxFunc::getGString(GString::InstallId), id);
    EXPECT_EQ(VxFunc::getGInt(GInt::PolicyAgreed), 1);
    EXPECT_EQ(VxFunc::getGInt(GInt::DisplaySpeed), 3);
    EXPECT_EQ(VxFunc::getGInt(GInt::InfoNoticeCount), 5);
    EXPECT_FALSE(VxFunc::IsMusicOn());
    // The stored music switch has to be read before the title would play its theme; on a first
    // start, with music on, the theme is played.
    EXPECT_FALSE(playedBaseTheme());
    EXPECT_EQ(storedString("VX_LINE_FIX"), save);
    EXPECT_EQ(storedString("VX_ID"), id);

    // Agreed before: only the start button, with its own caption.
    EXPECT_EQ(offeredButtons(title), (std::vector<int>{101}));
    auto* caption =
        title->getMenu()->getChildByTag(101)->getChildByTag<engine::Label>(StartScene::kStartCaptionTag);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), VxFunc::getDataEnv(115));
}

TEST_F(StartSceneTest, DataOfANewerClientStopTheStartUntouched) {
    makeSavedArmy();
    VxFunc::setIntegerForKey("VX_MAX_VERSION_NO", 120);
    // A copy of the whole store, so a write to any key shows. It is compared twice, as closing the
    // message and ending the game could write too.
    const auto before = host.store;

    StartScene* title = restart();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStartState(), StartScene::kStateNewerData);
    // The data texts write a line break as ^, so the expected text is converted in the same way as
    // the shown one.
    EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::getDataEnv(567), '^', '\n'));
    EXPECT_TRUE(memory->sent().empty());
    EXPECT_FALSE(title->getLoadingLabel()->isVisible());
    EXPECT_EQ(host.store, before);
    closeMessage();
    EXPECT_TRUE(ended());
    EXPECT_EQ(host.store, before);
}

// Damages a good save in two ways and expects the same refusal. A single missing role counts as
// damage because the other two are still there to lose; a save with all three gone is remade
// instead, as a later test shows.
TEST_F(StartSceneTest, AnUnreadableSaveStopsTheStartAndIsNeverWrittenOver) {
    struct Case {
        const char* name;
        // Gets the host passed in, since a lambda without captures is needed to convert to a plain
        // function pointer.
        void (*damage)(coretest::FakeHost&);
    };
    const Case cases[] = {
        {"environment", [](coretest::FakeHost& h) { h.store["VX_LINE_FIX"] = engine::HostValue("garbage"); }},
        {"second role", [](coretest::FakeHost& h) { h.store.erase("VXRD2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the damage of the previous case, so that each starts from a whole save with
        // one fault.
        host.store.clear();
        makeSavedArmy();
        c.damage(host);
        const auto before = host.store;

        StartScene* title = restart();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getStartState(), StartScene::kStateBadSave);
        EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::getDataEnv(678), '^', '\n'));
        EXPECT_TRUE(memory->sent().empty());
        EXPECT_EQ(host.store, before);
        // The Back key closes the message as its button does.
        frames(40);
        back();
        frames(1);
        EXPECT_TRUE(dialogs().empty());
        EXPECT_TRUE(ended());
        EXPECT_EQ(host.store, before);
    }
}

TEST_F(StartSceneTest, AStoreThatCannotBeUsedStopsTheStartBeforeAnyWrite) {
    struct Case {
        // What the host reports about its store, the state the title must stop in, and the number
        // of the data text it must show.
        int32_t storeState;
        int state;
        int text;
    };
    const Case cases[] = {{VxFunc::kStoreInUse, StartScene::kStateInUse, 1261},
                          {VxFunc::kStoreUnwritable, StartScene::kStateUnwritable, 1262}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from an empty store makes the last check simple: a single key written by the
        // stopped start would be found.
        host.store.clear();
        host.storeState = c.storeState;
        StartScene* title = restart();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getStartState(), c.state);
        EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::getDataEnv(c.text), '^', '\n'));
        EXPECT_TRUE(memory->sent().empty());
        EXPECT_TRUE(G_aRoleData.empty()) << "no army in memory stands in for the save";
        closeMessage();
        EXPECT_TRUE(ended());
        EXPECT_TRUE(host.store.empty());
    }
}

TEST_F(StartSceneTest, ADamagedStoreIsNamedFirstAndQuittingLeavesItAlone) {
    host.storeState = VxFunc::kStoreDamaged;
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getStartState(), StartScene::kStateDamagedStore);
    // The player is told the name the damaged file will get before anything is moved.
    EXPECT_NE(dialogText().find(host.asidePath), std::string::npos) << dialogText();
    EXPECT_TRUE(memory->sent().empty());
    frames(40);
    ASSERT_TRUE(tap(StartScene::kQuitTag));
    frames(1);
    EXPECT_TRUE(ended());
    // Quitting must not move the file; only the choice of a new army may do that.
    EXPECT_EQ(host.setAsideCalls, 0);
    EXPECT_TRUE(host.store.empty());

    // Asked again, the player takes a new army: the file goes aside first.
    host.storeState = VxFunc::kStoreDamaged;
    // This start begins with no requests on record, so the count of one at the end belongs to it.
    title = restart();
    ASSERT_NE(title, nullptr);
    frames(40);
    ASSERT_TRUE(tap(StartScene::kNewArmyTag));
    frames(2);
    EXPECT_FALSE(ended());
    // Moved once, before the new army is written. The order matters: a save written first would go
    // into the damaged file or be moved away with it.
    EXPECT_EQ(host.setAsideCalls, 1);
    EXPECT_EQ(G_aRoleData.size(), 3u);
    EXPECT_TRUE(host.store.at("isHaveSaveFileXml").asBool());
    ASSERT_EQ(memory->sent().size(), 1u) << "the start goes on to the version check";
}

// Two saves hold no general at all: one has its flag and environment but no role records, the
// other is an empty file. Neither stops the start; three new generals are made and a note tells
// the player, with a different text for each case.
TEST_F(StartSceneTest, ASaveWithoutAnyGeneralIsReportedAndRemade) {
    struct Case {
        const char* what;
        int text;
    };
    const Case cases[] = {{"the flag without its records", 1260}, {"an empty file", 1266}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.store.clear();
        host.storeState = VxFunc::kStoreReady;
        // The text number also tells the cases apart: 1260 builds an army and takes its roles
        // away, while the other leaves the cleared store as it is and has the host report an empty
        // file.
        if (c.text == 1260) {
            makeSavedArmy();
            VxFunc::readAllSaveData();
            koVxEvn.setStringForKey("ARMY_NAME", "Wei");
            koVxEvn.saveEnvData();
            // All three have to go. With one or two left, the save would be unreadable and the
            // start would stop.
            for (const char* key : {"VXRD1", "VXRD2", "VXRD3"}) host.store.erase(key);
        } else {
            host.storeState = VxFunc::kStoreWasEmpty;
        }
        StartScene* title = restart();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getStartState(), StartScene::kStateSaveNote);
        EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::getDataEnv(c.text), '^', '\n'));
        ASSERT_EQ(G_aRoleData.size(), 3u);
        EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 3);
        // The new generals are stored before the note is closed, so quitting at this point does
        // not leave the save without them.
        for (const char* key : {"VXRD1", "VXRD2", "VXRD3"}) EXPECT_TRUE(hasStored(key)) << key;
        if (c.text == 1260) {
            EXPECT_EQ(koVxEvn.getStringForKey("ARMY_NAME"), "Wei") << "the account is kept";
        }
        EXPECT_TRUE(memory->sent().empty()) << "the note comes first";
        closeMessage();
        EXPECT_FALSE(ended());
        // Closing the note resumes the start where it paused, and the version request goes out
        // then.
        EXPECT_EQ(memory->sent().size(), 1u);
    }
}

TEST_F(StartSceneTest, ADamagedDataFileStopsTheStartBeforeAnySave) {
    // The title map among them: it is not read before the check.
    DamagedPack pack("m00.vxt");
    ASSERT_FALSE(pack.path().empty());
    // The folder is switched before the game is reset and set up again, so that this setup already
    // works on the damaged pack.
    engine::FileSystem::getInstance()->setDataFolder(pack.path());
    resetGame();
    VxFunc::initStatic();

    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    // Looks through the direct children of the title for a tile map; the data check has to come
    // before one is built.
    for (engine::Node* child : title->getChildren())
        EXPECT_EQ(dynamic_cast<engine::TileMap*>(child), nullptr) << "no map read from a damaged pack";
    EXPECT_EQ(title->getStartState(), StartScene::kStateBadData);
    EXPECT_EQ(dialogText(), VxFunc::replaceChar(VxFunc::getDataEnv(162), '^', '\n'));
    EXPECT_TRUE(memory->sent().empty());
    // Checked while the message is open and again after the end: no first save may be made from
    // damaged data.
    EXPECT_TRUE(host.store.empty());
    EXPECT_FALSE(title->getLoadingLabel()->isVisible());
    closeMessage();
    EXPECT_TRUE(ended());
    EXPECT_TRUE(host.store.empty());
}

TEST_F(StartSceneTest, AgreeingToThePolicyStartsTheCampaign) {
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(tap(StartScene::kPolicyTag));
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], VxFunc::getDataEnv(679));
    // Opening the page is not agreeing. That happens only with the start button, which also writes
    // it to the store at once.
    EXPECT_EQ(VxFunc::getGInt(GInt::PolicyAgreed), 0);

    ASSERT_TRUE(tap(StartScene::kStartTag));
    EXPECT_EQ(VxFunc::getGInt(GInt::PolicyAgreed), 1);
    EXPECT_EQ(storedInt("VX_AGREE_POLICY"), 1);
    // The change of scene takes effect with the next frame, while the agreement is already stored
    // right after the tap.
    frames(1);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);

    // The agreement survives: next time only the start button is offered.
    title = restart();
    EXPECT_EQ(offeredButtons(title), (std::vector<int>{101}));
}

// A desktop without a browser says so, with the address to type; the menu comes back after.
TEST_F(StartSceneTest, ThePolicyPageThatCannotOpenIsNamed) {
    // Registers an answer of its own for this host call, so the title is told that the page did
    // not open. It must be in place before the policy button is tapped.
    engine::HostBridge::registerStaticMethod(
        "com/orvelka/ostrevale/ostrevale", "getHostReportVX", "()I",
        [](const engine::HostArgs&) { return engine::HostValue(int32_t{VxFunc::kHostReportNotOpened}); });
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(tap(StartScene::kPolicyTag));
    frames(1);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0]->getContentString(),
              VxFunc::replaceChar(VxFunc::formatEnv(1204, VxFunc::getDataEnv(679)), '^', '\n'));
    // The menu is withheld while the dialog is open, so a tap meant for the dialog cannot start
    // the game.
    EXPECT_TRUE(offeredButtons(title).empty());
    ASSERT_TRUE(tap(VxDialogs::kOkTag));
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(offeredButtons(title), (std::vector<int>{101, 102, 103}));
}

TEST_F(StartSceneTest, TheExitButtonEndsTheGame) {
    startTitle();
    // This button ends the game straight away, without the question that the Back key asks and
    // without another frame.
    ASSERT_TRUE(tap(StartScene::kExitTag));
    EXPECT_TRUE(ended());
}

// Goes through the question three times on one title: closed by Back, answered with Stay under tag
// 0, and answered with leaving under tag 1. The first two must bring back a working title, or the
// next round could not begin.
TEST_F(StartSceneTest, BackAsksBeforeLeavingAndNeverStacksQuestions) {
    StartScene* title = startTitle();
    ASSERT_NE(title, nullptr);
    back();
    frames(1);
    ASSERT_EQ(dialogs().size(), 1u);
    // Back again closes the question instead of asking twice.
    back();
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(ended());

    back();
    frames(120);  // typed out, then the buttons appear
    ASSERT_EQ(dialogs().size(), 1u);
    // The answers say what they do.
    EXPECT_TRUE(host::ScriptDriver::sceneShowsText("Stay"));
    ASSERT_TRUE(tap(0));
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(ended());
    EXPECT_EQ(offeredButtons(title).size(), 3u);

    back();
    frames(120);
    ASSERT_TRUE(tap(1));
    EXPECT_TRUE(ended());
}

TEST_F(StartSceneTest, BackOnAStartMessageClosesItWithoutAQuestion) {
    answer(kNotice);
    StartScene* title = startTitle();
    // The notice is the one open dialog. If Back asked its question here, one dialog would still
    // be open after the next frame instead of none.
    ASSERT_EQ(dialogs().size(), 1u);
    frames(40);
    back();
    frames(1);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(ended());
    EXPECT_EQ(offeredButtons(title).size(), 3u);
}

}  // namespace
}  // namespace starttest
