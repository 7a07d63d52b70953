// The number each full-screen scene writes into nSceneNumNow when it starts.
// The foreground music choice and a few rules read it.
#pragma once

namespace SceneNum {

constexpr int kBattleOver = 0;  // a duel or team war that has ended
constexpr int kStart = 10;
constexpr int kSelectBattle = 20;
constexpr int kSelectTeam = 30;  // SelectScene and VxSelectRole
constexpr int kSettings = 40;
constexpr int kBaseArea = 60;
constexpr int kCreateArmy = 70;
constexpr int kShopsAndLobby = 80;  // information, open lobby and the three shops share it
constexpr int kTeamBattle = 120;
constexpr int kTeamWar = 130;
constexpr int kBattleCenter = 140;
constexpr int kZhou = 150;
constexpr int kLobbyZhou = 160;
constexpr int kArmyInfo = 170;
constexpr int kLeague = 200;  // VxLg and VxLgManage
constexpr int kCreateLeague = 210;
constexpr int kLeagueList = 220;
constexpr int kMyOre = 230;

}  // namespace SceneNum
