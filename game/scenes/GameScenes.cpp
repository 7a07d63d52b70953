// Every scene the game has, by key. A screen joins the game by one line here.
#include "game/scenes/GameScenes.h"

#include "game/battle/duel/VxTeamBattle.h"
#include "game/battle/war/VxTeamWar.h"
#include "game/scenes/Navigation.h"
#include "game/scenes/base/VxBaseArea.h"
#include "game/scenes/base/VxInfoScene.h"
#include "game/scenes/lobby/VxLobbi.h"
#include "game/scenes/league/VxCreateLg.h"
#include "game/scenes/league/VxLg.h"
#include "game/scenes/league/VxLgList.h"
#include "game/scenes/league/VxLgManage.h"
#include "game/scenes/select/SelectBattle.h"
#include "game/scenes/select/SelectScene.h"
#include "game/scenes/shop/VxMyOre.h"
#include "game/scenes/shop/VxShop.h"
#include "game/scenes/start/SetScene.h"
#include "game/scenes/start/StartScene.h"
#include "game/scenes/start/VxCreateArmy.h"
#include "game/scenes/war/VxArmyInfo.h"
#include "game/scenes/war/VxBattleCenter.h"
#include "game/scenes/war/VxZhouScene.h"

// Fills the navigation table with one factory per scene key, so that a screen can be opened by its
// key alone. A factory runs only when Navigation::create asks for its key, so registering builds
// no scene and the order of the lines does not matter. Calling this again puts equal factories
// under the same keys. A key left out here makes Navigation::replaceScene answer with the
// not-available notice.
void GameScenes::registerAll() {
    Navigation::registerScene(SceneId::Start, [] { return StartScene::scene(); });
    Navigation::registerScene(SceneId::SelectBattle, [] { return SelectBattle::scene(); });
    // The key does not say which list opens: the factories take no argument, so a caller sets
    // SelectScene::sm_nUseKind before it switches here.
    Navigation::registerScene(SceneId::SelectScene, [] { return SelectScene::scene(); });
    Navigation::registerScene(SceneId::Settings, [] { return SetScene::scene(); });
    Navigation::registerScene(SceneId::CreateArmy, [] { return VxCreateArmy::scene(); });
    Navigation::registerScene(SceneId::TeamBattle, [] { return VxTeamBattle::scene(); });
    Navigation::registerScene(SceneId::TeamWar, [] { return VxTeamWar::scene(); });
    Navigation::registerScene(SceneId::BaseArea, [] { return VxBaseArea::scene(); });
    Navigation::registerScene(SceneId::Info, [] { return VxInfoScene::scene(); });
    Navigation::registerScene(SceneId::Shop, [] { return VxShop::scene(); });
    // EquShop is kShopsAndLobby + 3, which sceneNumberOf rounds down to the number that Info,
    // Lobby, Shop and OreShop also have. The table therefore has to be keyed by SceneId and not by
    // scene number.
    Navigation::registerScene(SceneId::EquShop, [] { return VxEquShop::scene(); });
    Navigation::registerScene(SceneId::OreShop, [] { return VxOreShop::scene(); });
    Navigation::registerScene(SceneId::MyOre, [] { return VxMyOre::scene(); });
    Navigation::registerScene(SceneId::Lobby, [] { return VxLobbi::scene(); });
    Navigation::registerScene(SceneId::LobbyZhou, [] { return VxLobbyZhou::scene(); });
    Navigation::registerScene(SceneId::BattleCenter, [] { return VxBattleCenter::scene(); });
    Navigation::registerScene(SceneId::Zhou, [] { return VxZhouScene::scene(); });
    Navigation::registerScene(SceneId::ArmyInfo, [] { return VxArmyInfo::scene(); });
    Navigation::registerScene(SceneId::League, [] { return VxLg::scene(); });
    Navigation::registerScene(SceneId::LeagueManage, [] { return VxLgManage::scene(); });
    Navigation::registerScene(SceneId::CreateLeague, [] { return VxCreateLg::scene(); });
    Navigation::registerScene(SceneId::LeagueList, [] { return VxLgList::scene(); });
}
