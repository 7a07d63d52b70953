// Every scene switch of the game goes through this table: a scene key to the
// factory that builds it. The composition root (GameScenes) fills it once;
// a screen that is not in it yet gets one answer everywhere, a notice that it
// is not available, and the player stays where they were.
#pragma once

#include <functional>

#include "game/core/SceneNumbers.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// One key per scene class. Where a scene number belongs to one class the key
// is that number; the classes that share a number take the next free values
// after it, so sceneNumberOf() is the key rounded down to its ten.
enum class SceneId : int {
    Start = SceneNum::kStart,
    SelectBattle = SceneNum::kSelectBattle,
    SelectScene = SceneNum::kSelectTeam,
    Settings = SceneNum::kSettings,
    BaseArea = SceneNum::kBaseArea,
    CreateArmy = SceneNum::kCreateArmy,
    Info = SceneNum::kShopsAndLobby,
    Lobby = SceneNum::kShopsAndLobby + 1,
    Shop = SceneNum::kShopsAndLobby + 2,
    EquShop = SceneNum::kShopsAndLobby + 3,
    OreShop = SceneNum::kShopsAndLobby + 4,
    TeamBattle = SceneNum::kTeamBattle,
    TeamWar = SceneNum::kTeamWar,
    BattleCenter = SceneNum::kBattleCenter,
    Zhou = SceneNum::kZhou,
    LobbyZhou = SceneNum::kLobbyZhou,
    ArmyInfo = SceneNum::kArmyInfo,
    League = SceneNum::kLeague,
    LeagueManage = SceneNum::kLeague + 1,
    CreateLeague = SceneNum::kCreateLeague,
    LeagueList = SceneNum::kLeagueList,
    MyOre = SceneNum::kMyOre,
};

// The number the scene writes into nSceneNumNow.
constexpr int sceneNumberOf(SceneId id) {
    return static_cast<int>(id) / 10 * 10;
}

class Navigation {
public:
    using Factory = std::function<engine::Scene*()>;
    static constexpr int kNotAvailableText = 1200;

    // Registers (or replaces) the factory of a scene; an empty one removes it.
    static void registerScene(SceneId id, Factory factory);
    static bool isAvailable(SceneId id);
    // A new scene of that kind; nullptr when none is registered or building failed.
    static engine::Scene* create(SceneId id);

    // Replaces the running scene with a new one of that kind and returns true.
    // Otherwise a one-button notice goes onto `from` (VxDialogs::showNotice,
    // never a second one) and `onStay` runs when it closes, so the scene can
    // give its menus back.
    static bool replaceScene(SceneId id, engine::Node* from, std::function<void()> onStay = {});
};
