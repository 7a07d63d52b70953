// Offline duels on the data pack, played through the scripted driver: a whole
// stage from the story to the stage list with its rewards and saves, a
// replayed stage, the end of turn 30, changing the fighting role, persuasion,
// leaving, and the skill buttons.
#include <gtest/gtest.h>

#include <numeric>

#include "support/DuelSceneSupport.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "game/battle/duel/DuelSurrender.h"
#include "game/battle/duel/VxTeamBattle.h"
#include "game/core/GlobalState.h"
#include "game/core/SceneNumbers.h"
#include "game/core/VxFunc.h"
#include "game/data/VxEnv.h"
#include "game/data/VxRoleData.h"
#include "game/roles/Player.h"
#include "game/ui/VxProperty.h"

namespace dueltest {
namespace {

// What the settings store holds for owned role n.
engine::RefPtr<VxRoleData> storedRole(int n) {
    // A fresh object is filled from the store, so a comparison with it tells saved values from
    // those merely held in memory. Stored roles count from 1 and G_aRoleData from 0: storedRole(2)
    // belongs to G_aRoleData[1]. A failed read is reported by EXPECT_EQ, and the test goes on with
    // the object.
    engine::RefPtr<VxRoleData> role(VxRoleData::create());
    EXPECT_EQ(role->readSaveData111(n), 0) << "role " << n;
    return role;
}

// Reads the store anew at each call. Comparing its values with koVxEvn shows whether a change was
// written out or sits only in the running state.
VxEnv storedEnv() {
    VxEnv env;
    EXPECT_EQ(env.readSaveData111(), 0);
    return env;
}

// Looks through the direct children only, in their order, and gives the first one of type T. A
// null result means no such child, which the panel test uses as proof that the panel has closed.
template <typename T>
T* findChild(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

using OfflineBattle = DuelSceneTest;

// Follows one won stage from story to stage list and checks at each stop what is visible then. The
// stops must stay in this order, since a text can be checked only while its state is on screen.
TEST_F(OfflineBattle, AWholeStageFromTheStoryToTheStageList) {
    makeArmy(30);
    // Taken before the battle opens, so the difference at the end holds the strikes, the won pairs
    // and the stage reward together.
    const std::array<int32_t, 3> expBefore = {G_aRoleData[0]->getValueByName("m_nExp"),
                                              G_aRoleData[1]->getValueByName("m_nExp"),
                                              G_aRoleData[2]->getValueByName("m_nExp")};
    ASSERT_NE(openBattle(1), nullptr);
    run("expect-scene 120");
    EXPECT_EQ(battle()->getBattle()->getEnemyCount(), 2);
    EXPECT_EQ(battle()->getLoadedPictures().size(), 4u);  // three generals, one sheet for both rebels
    // A stage not yet won opens with its story.
    ASSERT_TRUE(waitUntil([] { return state() == 1 && dialogReady(); }));
    run("expect-text Zhuo county");

    EXPECT_EQ(battle()->getMapNumber(), 1);
    // The profiles name both fighters with their numbers.
    ASSERT_TRUE(playUntil([] { return state() == 10 && battle()->areCommandsShown(); }));
    const Player* liuBei = battle()->getPlayerRole(0);
    run("expect-text HP:" + std::to_string(liuBei->m_nHp) + "/" + std::to_string(liuBei->m_nMaxHp));
    run("expect-text Lv.30");
    run("expect-text Deng Mao");

    // Stopping in state 31 keeps the result message open. Result and text have to be read here,
    // before playToEnd goes on to the stage list.
    ASSERT_TRUE(playUntil([] { return state() == 31; }));
    EXPECT_EQ(battle()->getBattle()->getBattleResult(), DuelBattle::kBattleVictory);
    run("expect-scene 0");  // the battle is over while its last message shows
    run("expect-text Jian Yong joins your army!");
    ASSERT_TRUE(playToEnd());
    run("expect-scene 20");

    // Progress, the reward general, the wins and the experience are all stored.
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 1);
    EXPECT_EQ(storedEnv().getIntegerForKey("VxKorro_PassNum"), 1);
    // Three generals from makeArmy plus the one the stage gives make four; the newcomer is stored
    // as role 4.
    EXPECT_EQ(storedEnv().getIntegerForKey("VxKorro_PlayerNum"), 4);
    ASSERT_EQ(G_aRoleData.size(), 4u);
    EXPECT_EQ(storedRole(4)->getValueByName("m_nOldID"), 86);
    // Summed over the three generals, because it does not matter here who beat which rebel: two
    // rebels beaten must give two wins in total.
    int wins = 0;
    int64_t gained = 0;
    for (int n = 1; n <= 3; ++n) {
        const auto stored = storedRole(n);
        EXPECT_EQ(stored->getValueByName("m_nExp"),
                  G_aRoleData[static_cast<size_t>(n - 1)]->getValueByName("m_nExp"));
        wins += stored->getValueByName("m_nWin");
        gained += stored->getValueByName("m_nExp") - expBefore[static_cast<size_t>(n - 1)];
    }
    EXPECT_EQ(wins, 2);
    // The stage's 70 (shared, so perhaps 69) on top of what the pairs and strikes gave.
    EXPECT_GE(gained, 69);
    EXPECT_GT(VxFunc::G_lnExpOneBattle, 0);
    // After this single battle the two counters hold the same amount.
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, VxFunc::G_lnExpOneBattle);
    EXPECT_EQ(nSceneNumNow, SceneNum::kSelectBattle);
}

TEST_F(OfflineBattle, ALevelUpAfterAWinIsToldSavedAndTeachesASkill) {
    makeArmy(5);
    koVxEvn.setStringForKey("VxBattleList", "2");  // Guan Yu, who learns Shield Wall at level 6
    VxRoleData* guanYu = G_aRoleData[1].get();
    // One point short of the level 6 threshold: if GetLevelExp gives N, the role starts with N - 1
    // and any gain at all lifts it. The test thus does not depend on how much experience a beaten
    // rebel is worth.
    guanYu->setValueByName("m_nExp", static_cast<int32_t>(RoleStats::GetLevelExp(2, 6, false) - 1));
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    EXPECT_EQ(scene->getBattle()->getPlayerSkills().size(), 3u);
    // State 27 shows the message at the end of a pair. The check comes here and not at the end of
    // the battle, so that the level, the new skill and the save are seen while a second rebel is
    // still to be fought.
    ASSERT_TRUE(playUntil([] { return state() == 27 && dialogReady(); }));
    ASSERT_EQ(scene->getBattle()->getPairResult(), DuelBattle::kPairEnemyBeaten);
    run("expect-text Guan Yu rises from level 5 to 6!");
    run("expect-text New skill learned: Shield Wall!");
    run("expect-text more experience to the next level");
    EXPECT_EQ(scene->getBattle()->getPlayerSkills().size(), 4u);
    // Saved at once, before the battle ends.
    EXPECT_EQ(storedRole(2)->getValueByName("m_nLevel"), 6);
    // The next pair's commands must offer the new skill. Four skills fill the four buttons of a
    // single page, so its name can be expected without turning pages.
    ASSERT_TRUE(playUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    run("expect-text Shield Wall");
}

TEST_F(OfflineBattle, AReplayedStageShowsItsNumberAndGivesNoGeneralTwice) {
    makeArmy(30);
    // Progress 3 lies beyond stage 1, which makes this a replay: the opening shows the stage's
    // title and a note in place of the story.
    koVxEvn.setIntegerForKey("VxKorro_PassNum", 3);
    // Puts the stage's reward general, old ID 86, into the army beforehand. The army then has four
    // roles, and the count of 4 at the end shows that he was not added again.
    ASSERT_NE(VxFunc::createNewSaveData(86, false, 0, false, true), nullptr);
    ASSERT_NE(openBattle(1), nullptr);
    ASSERT_TRUE(waitUntil([] { return state() == 1 && dialogReady(); }));
    run("expect-text Stage 1 - Peach Garden");
    run("expect-text You have won this field before");
    ASSERT_TRUE(playUntil([] { return state() == 31; }));
    ASSERT_EQ(battle()->getBattle()->getBattleResult(), DuelBattle::kBattleVictory);
    // Waits until the message can be answered. The next check is for a text that must be absent,
    // and it would prove little if it ran before the message was up.
    ASSERT_TRUE(waitUntil([] { return canTap(1); }));
    EXPECT_FALSE(host::ScriptDriver::sceneShowsText("joins your army"));
    // Either wording is right: one names a single receiver of the 70 experience, the other
    // generals who share it. Which one appears depends on how the fight went.
    EXPECT_TRUE(host::ScriptDriver::sceneShowsText("The stage grants 70 experience") ||
                host::ScriptDriver::sceneShowsText("share 70 experience"));
    ASSERT_TRUE(playToEnd());
    // Winning stage 1 again must not pull the progress back from 3 to 1.
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 3);
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PlayerNum"), 4);
    EXPECT_EQ(G_aRoleData.size(), 4u);
}

TEST_F(OfflineBattle, EveryStrikeEndsWithItsDamageFloatAMissWithMinusZero) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    // No luck on either side: the hit chance is the skill's own, so some strikes miss; enemies
    // that last all thirty turns give both sides many strikes.
    for (const bool side : {true, false}) forEachRole(side, [](Player& role) { role.m_nLuckyPower = 0; });
    // With this many hit points no rebel falls early, so the battle goes on to its turn limit and
    // yields enough strikes to contain both hits and misses.
    forEachRole(false, [](Player& role) { role.m_nHp = role.m_nMaxHp = 999999; });
    const std::string miss = VxFunc::getDataEnv(DuelDamage::kTextMiss);
    int strikes = 0;
    int misses = 0;
    bool floating = false;
    // The condition doubles as an observer: it looks at the scene on each call and returns false
    // to keep the play going, and true only once the battle is gone. States 24 and 26 are those in
    // which a damage number floats.
    ASSERT_TRUE(playUntil([&] {
        if (battle() == nullptr) return true;
        const bool now = state() == 24 || state() == 26;
        // Counts a strike only on entering a floating state, as the same float is seen on several
        // calls. A sequence of 24, 24, another state, 26 therefore gives two strikes, not three.
        if (now && !floating) {
            ++strikes;
            std::vector<std::string> damage;
            bool missed = false;
            for (engine::Node* child : battle()->getChildren()) {
                const auto* label = dynamic_cast<const engine::Label*>(child);
                if (label == nullptr) continue;
                const std::string& text = label->getString();
                if (text == miss) missed = true;
                // Accepts a minus sign followed by digits alone: "-0" and "-125" pass, while "-"
                // and "-12a" do not. Other labels in the scene are thereby left out of the count.
                if (text.size() > 1 && text[0] == '-' &&
                    text.find_first_not_of("0123456789", 1) == std::string::npos)
                    damage.push_back(text);
            }
            EXPECT_EQ(damage.size(), 1u) << "strike " << strikes;
            if (missed) {
                ++misses;
                EXPECT_EQ(damage, std::vector<std::string>{"-0"}) << "strike " << strikes;
            }
        }
        floating = now;
        return false;
    }));
    EXPECT_GT(misses, 0) << "no strike missed in " << strikes;
    // At least one strike must also hit; otherwise the check for a single damage number would have
    // been tried on misses only.
    EXPECT_GT(strikes, misses);
}

TEST_F(OfflineBattle, TheEndOfTurnThirtyIsADefeatEvenAfterAWin) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    // The second rebel cannot be hurt, nor can he hurt anyone.
    Player* wall = battle()->getEnemyRole(1);
    ASSERT_NE(wall, nullptr);
    wall->m_nMaxHp = wall->m_nHp = 9999;
    // All three defence values are raised, and all three attack values lowered below, so that no
    // kind of skill gets round the stalemate.
    wall->m_nDefencePower = wall->m_nFarDefencePower = wall->m_nCeDefencePower = 9999;
    wall->m_nAttackPower = wall->m_nFarAttackPower = wall->m_nCeAttackPower = 1;
    ASSERT_TRUE(playUntil([] { return state() == 31; }));
    const DuelBattle* duel = battle()->getBattle();
    EXPECT_EQ(duel->getBattleResult(), DuelBattle::kBattleDefeat);
    EXPECT_EQ(duel->getTurnCount(), DuelBattle::kLastTurn);
    // Slot 1 shows that the first rebel was beaten and the second was still standing when the
    // turns ran out.
    EXPECT_EQ(duel->getEnemySlot(), 1);
    EXPECT_GT(wall->m_nHp, 0);
    run("expect-text Defeat...");
    ASSERT_TRUE(playToEnd());
    run("expect-scene 20");
    // A defeat gives neither progress nor the reward general, so the army stays at three.
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 0);
    EXPECT_EQ(G_aRoleData.size(), 3u);
    // The first rebel's defeat is kept all the same.
    EXPECT_EQ(storedRole(1)->getValueByName("m_nWin"), 1);
}

TEST_F(OfflineBattle, ChangingTheFightingRole) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    const DuelBattle* duel = scene->getBattle();
    Player* first = scene->getPlayerRole(0);
    Player* second = scene->getPlayerRole(1);
    // Remembered before anything moves. The later checks use it both as the place a newcomer
    // appears on turn 1 and as the place a leaving role must walk back to.
    const engine::Vec2 start = first->getPosition();
    ASSERT_TRUE(playUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    ASSERT_EQ(duel->getTurnCount(), 1);

    // The list, then cancel: the commands come back.
    run("tap " + std::to_string(VxTeamBattle::kChangeTag));
    EXPECT_FALSE(scene->areCommandsShown());
    // Tag 9 is the list's cancel button. The entries themselves have the tag 6000 plus the role's
    // slot, so 6001 below picks slot 1 and 6000 brings slot 0 back.
    run("tap 9");
    EXPECT_TRUE(scene->areCommandsShown());

    // On turn 1 the leaving role goes at once, without a step.
    run("tap " + std::to_string(VxTeamBattle::kChangeTag));
    run("tap 6001");
    bool moved = false;
    ASSERT_TRUE(waitUntil([&] {
        // Collected over all calls of the wait, since a step away and back would go unnoticed if
        // the position were compared only at the end.
        moved = moved || first->getPosition() != start;
        return state() == 10 && scene->areCommandsShown();
    }));
    EXPECT_FALSE(moved);
    EXPECT_EQ(duel->getPlayerSlot(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->getPosition(), start);
    EXPECT_EQ(duel->getTurnCount(), 1);  // a change does not use up the turn

    // After the first strike the leaving role walks back to the start.
    ASSERT_TRUE(
        playUntil([&] { return duel->getTurnCount() == 2 && state() == 10 && scene->areCommandsShown(); }));
    ASSERT_GT(second->m_nHp, 0);
    // By turn 2 the fighter has left the start. The place is kept because the role that comes in
    // must take over exactly this position.
    const engine::Vec2 battlePosition = second->getPosition();
    EXPECT_NE(battlePosition, start);
    run("tap " + std::to_string(VxTeamBattle::kChangeTag));
    run("tap 6000");
    // In state 15 the leaving role has reached the start, and the newcomer has not yet been given
    // the commands. Waiting straight for state 10 would miss this moment.
    ASSERT_TRUE(waitUntil([] { return state() == 15; }));
    EXPECT_EQ(second->getPosition(), start);
    ASSERT_TRUE(waitUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    EXPECT_EQ(duel->getPlayerSlot(), 0);
    EXPECT_EQ(first->getPosition(), battlePosition);
    EXPECT_EQ(duel->getTurnCount(), 2);
}

TEST_F(OfflineBattle, TheFifthPersuasionAlwaysFails) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    const DuelBattle* duel = scene->getBattle();
    ASSERT_TRUE(playUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    scene->getPlayerRole(0)->m_nMingSheng = 0;  // less fame than the rebel: refused on fame
    for (int attempt = 1; attempt <= 5; ++attempt) {
        run("tap " + std::to_string(VxTeamBattle::kPersuadeTag));
        EXPECT_EQ(state(), 11);
        ASSERT_TRUE(waitUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
        // Attempts 1 to 4 are refused on fame. Fame is still too low on the fifth, yet the code
        // changes to kTooManyAttempts, so the limit on attempts outranks the reason of fame.
        EXPECT_EQ(duel->getSurrenderCode(),
                  attempt < 5 ? DuelSurrender::kLessFame : DuelSurrender::kTooManyAttempts);
    }
    EXPECT_EQ(duel->getPersuasionAttempts(), 5);
    // Refusals leave the pair open: the same rebel is still facing the role, with no result and no
    // recruit.
    EXPECT_EQ(duel->getEnemySlot(), 0);
    EXPECT_EQ(duel->getPairResult(), DuelBattle::kPairNone);
    EXPECT_EQ(G_aRoleData.size(), 3u);
}

TEST_F(OfflineBattle, PersuadingEveryEnemyBeforeAnyStrikeGivesTheActiveRoleTheRewards) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    const DuelBattle* duel = scene->getBattle();
    std::array<int32_t, 3> expBefore{};
    for (size_t i = 0; i < 3; ++i) expBefore[i] = G_aRoleData[i]->getValueByName("m_nExp");
    for (int enemy = 0; enemy < 2; ++enemy) {
        // Waiting for this rebel's own slot matters in the second round, as the loop below must
        // start from the new pair's result and not from the recruitment just made.
        ASSERT_TRUE(playUntil(
            [&] { return state() == 10 && scene->areCommandsShown() && duel->getEnemySlot() == enemy; }));
        // Worn down to 1 HP the rebel yields on a draw of 1 from 0…2.
        scene->getEnemyRole(enemy)->m_nHp = 1;
        int tries = 0;
        // Four tries at most, because the fifth persuasion of a rebel fails whatever the draw.
        while (duel->getPairResult() != DuelBattle::kPairRecruited && tries < 4) {
            ++tries;
            run("tap " + std::to_string(VxTeamBattle::kPersuadeTag));
            // A try ends in one of two ways: state 27 when the rebel is won over, or state 10 with
            // the commands back when he refuses.
            ASSERT_TRUE(
                waitUntil([&] { return state() == 27 || (state() == 10 && scene->areCommandsShown()); }));
        }
        ASSERT_EQ(duel->getPairResult(), DuelBattle::kPairRecruited) << "enemy " << enemy;
        ASSERT_TRUE(waitUntil([] { return state() == 27 && canTap(1); }));
        run("expect-text wins " + scene->getEnemyRole(enemy)->m_strName + " over to our cause on turn " +
            std::to_string(duel->getTurnCount()) + "!");
    }
    ASSERT_TRUE(playUntil([] { return state() == 31; }));
    EXPECT_EQ(duel->getBattleResult(), DuelBattle::kBattleVictory);
    // No strike was made, so there are no shares to divide the stage reward by. The fighting role
    // gets the whole 70 experience and 14 fame.
    EXPECT_EQ(duel->getAttackCount(0), 0);
    run("expect-text The stage grants 70 experience and 14 fame.");
    ASSERT_TRUE(playToEnd());
    // Two rebels and the reward general joined; only the fighting role gained.
    EXPECT_EQ(storedEnv().getIntegerForKey("VxKorro_PlayerNum"), 6);
    // At least 70 and not exactly 70, which leaves room for experience gained from the
    // recruitments themselves.
    EXPECT_GE(storedRole(1)->getValueByName("m_nExp") - expBefore[0], 70);
    EXPECT_EQ(storedRole(2)->getValueByName("m_nExp"), expBefore[1]);
    EXPECT_EQ(storedRole(3)->getValueByName("m_nExp"), expBefore[2]);
    // Recruits are stored in the order they were won, as roles 4 and 5. The reward general comes
    // after them as role 6, since he joins only when the stage is won.
    EXPECT_EQ(storedRole(4)->getValueByName("m_nOldID"), 10);
    EXPECT_EQ(storedRole(5)->getValueByName("m_nOldID"), 9);
}

TEST_F(OfflineBattle, ABattleListTakesItsFirstFiveEntriesThatAreRoles) {
    makeArmy(30);
    koVxEvn.setStringForKey("VxBattleList", "0-2-99-2-x-3");
    ASSERT_NE(openBattle(1), nullptr);
    // Only 0, 2, 99, 2 and x are looked at. Once the non-roles and the repeated 2 are dropped, a
    // single fighter is left. The 3 is a real role but stands sixth, so a count above 1 would mean
    // that the limit was applied after the filtering.
    EXPECT_EQ(battle()->getBattle()->getPlayerCount(), 1);
    EXPECT_EQ(battle()->getPlayerRole(0)->m_nRoleNo, 2);

    // Nothing to fight with: a clear message, then back to the stage list.
    koVxEvn.setStringForKey("VxBattleList", "");
    ASSERT_NE(openBattle(1), nullptr);
    EXPECT_EQ(battle()->getBattle()->getPlayerCount(), 0);
    // The second openBattle has replaced the first battle, so battle() and the message now belong
    // to the new scene.
    ASSERT_TRUE(waitUntil([] { return canTap(1); }));
    run("expect-text Your team is empty.");
    ASSERT_TRUE(playToEnd());
    run("expect-scene 20");
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 0);
}

TEST_F(OfflineBattle, SidePanelsHoldTheFlowAndLeavingAsksFirst) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    ASSERT_TRUE(playUntil([&] {
        return scene->getBattle()->getTurnCount() == 2 && state() == 10 && scene->areCommandsShown();
    }));
    // The two role panels stop the flow until they close; Back closes them, not the battle.
    for (int command : {VxTeamBattle::kEnemyInfoTag, VxTeamBattle::kPlayerInfoTag}) {
        run("tap " + std::to_string(command));
        EXPECT_FALSE(scene->areCommandsShown());
        ASSERT_NE(findChild<VxProperty>(scene), nullptr);
        const Player* shown = findChild<VxProperty>(scene)->getRole();
        EXPECT_EQ(shown,
                  command == VxTeamBattle::kEnemyInfoTag ? scene->getEnemyRole(0) : scene->getPlayerRole(0));
        // Forty frames pass with the panel open; state 10 is still expected afterwards, which
        // shows that the battle has stood still behind it.
        frames(40);
        run("back");
        frames(1);
        EXPECT_EQ(findChild<VxProperty>(scene), nullptr);
        EXPECT_TRUE(scene->areCommandsShown());
        EXPECT_EQ(state(), 10);
    }

    run("back");
    EXPECT_FALSE(scene->areCommandsShown());
    ASSERT_TRUE(waitUntil([] { return canTap(0); }));
    run("expect-text Withdraw from this battle?");
    run("back");  // a second Back only closes the question
    EXPECT_TRUE(scene->areCommandsShown());
    run("tap " + std::to_string(VxTeamBattle::kLeaveTag));
    ASSERT_TRUE(waitUntil([] { return canTap(0); }));
    // In the question, tag 0 stays and tag 1 leaves. Staying must keep the very same scene, hence
    // the comparison of pointers.
    run("tap 0");
    EXPECT_TRUE(scene->areCommandsShown());
    EXPECT_EQ(battle(), scene);

    run("tap " + std::to_string(VxTeamBattle::kLeaveTag));
    ASSERT_TRUE(waitUntil([] { return canTap(1); }));
    run("tap 1");
    frames(2);
    run("expect-scene 20");
    EXPECT_EQ(koVxEvn.getIntegerForKey("VxKorro_PassNum"), 0);
    // Strikes were made before turn 2, so leaving has experience to save. Stored and live values
    // must agree for all three roles, although the stage itself counts as not won.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(storedRole(n)->getValueByName("m_nExp"),
                  G_aRoleData[static_cast<size_t>(n - 1)]->getValueByName("m_nExp"));
    EXPECT_EQ(VxFunc::G_S_lnMaxExp, VxFunc::G_lnExpOneBattle);
}

TEST_F(OfflineBattle, SkillButtonsShowTheLastPageAndOnlyWhatTheRoleCanPay) {
    makeArmy(30);
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    ASSERT_TRUE(playUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    // Liu Bei at level 30 has eight skills: the second page comes first.
    ASSERT_EQ(scene->getBattle()->getPlayerSkills().size(), 8u);
    // Eight skills at four to a page make two pages, and the commands open on the last one.
    EXPECT_EQ(scene->getSkillPage(), 2);
    EXPECT_TRUE(canTap(VxTeamBattle::kPageTag));
    run("expect-text Benevolence");
    run("expect-text Courage");

    // Emptied before the page is turned, so that the buttons shown next are judged against 0 MP.
    scene->getPlayerRole(0)->m_nMp = 0;
    run("tap " + std::to_string(VxTeamBattle::kPageTag));
    EXPECT_EQ(scene->getSkillPage(), 1);
    run("expect-text Subdue");
    run("expect-text Strike 22");  // a kind-6 skill shows its power as a strike
    run("expect-text Spd +4 MP 0");
    const std::array<bool, 4> payable = {true, true, false, false};  // Subdue, Strike, Twin Swords, Rally
    // A skill the role cannot pay for stays visible and is only disabled. With 0 MP the first two
    // buttons remain usable because their skills cost nothing.
    for (int b = 0; b < VxTeamBattle::kSkillButtons; ++b) {
        EXPECT_TRUE(scene->getSkillButton(b)->isVisible());
        EXPECT_EQ(scene->getSkillButton(b)->isEnabled(), payable[static_cast<size_t>(b)]) << "button " << b;
    }
    // Turning the page goes round: 2, 1, and 2 again.
    run("tap " + std::to_string(VxTeamBattle::kPageTag));
    EXPECT_EQ(scene->getSkillPage(), 2);
    for (int b = 0; b < VxTeamBattle::kSkillButtons; ++b) EXPECT_FALSE(scene->getSkillButton(b)->isEnabled());
}

TEST_F(OfflineBattle, AShortSkillListHidesTheSpareButtonsAndThePageButton) {
    makeArmy(1);
    koVxEvn.setStringForKey("VxBattleList", "2");  // Guan Yu knows three skills at level 1
    ASSERT_NE(openBattle(1), nullptr);
    VxTeamBattle* scene = battle();
    ASSERT_TRUE(playUntil([&] { return state() == 10 && scene->areCommandsShown(); }));
    ASSERT_EQ(scene->getBattle()->getPlayerSkills().size(), 3u);
    EXPECT_EQ(scene->getSkillPage(), 1);
    // Three skills fit on one page, so the page button is not merely disabled: no such menu item
    // is found at all. The fourth button, index 3, has no skill and is both hidden and disabled.
    EXPECT_EQ(host::ScriptDriver::findMenuItem(VxTeamBattle::kPageTag), nullptr);
    EXPECT_FALSE(scene->getSkillButton(3)->isVisible());
    EXPECT_FALSE(scene->getSkillButton(3)->isEnabled());
    EXPECT_TRUE(scene->getSkillButton(2)->isVisible());
}

}  // namespace
}  // namespace dueltest
