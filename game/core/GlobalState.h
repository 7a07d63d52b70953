// Every piece of global state of the library in one struct, so that a test can
// put the whole game back to its first moment with VxFunc::resetForTests().
// The global names every scene uses (nSceneNumNow, koVxEvn, G_aRoleData, ...) are
// references into the one instance.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "game/core/GlobalSlots.h"
#include "game/data/CsvUtil.h"
#include "game/data/VxEnv.h"
#include "game/data/VxEquData.h"
#include "game/data/VxEquDataM.h"
#include "game/data/VxExpRecord.h"
#include "game/data/VxRoleData.h"

namespace engine {
class Scene;
}  // namespace engine

struct GlobalState {
    static constexpr int kOreKinds = 8;
    static constexpr int kDataFiles = 11;

    GlobalState();

    std::array<int32_t, GlobalSlots::kInts> G_temp_Int{};
    std::array<std::string, GlobalSlots::kStrings> G_temp_str;
    std::array<int32_t, kOreKinds> G_ORE_NUM{};
    bool bMusic = true;
    bool bEff = true;
    int nSceneNumNow = 0;
    // The class-wide integers through which scenes hand a mode over
    // (VxTeamBattle, VxTeamWar, SelectScene, VxSelectRole bind to them).
    int teamBattleOnline = 0;
    int teamBattleState = 0;
    int teamWarOnline = 0;
    int teamWarState = 0;
    int selectSceneUseKind = 0;
    int selectRoleUseKind = 0;
    // VxBaseArea::m_time_last: the last army sync; 0 makes the home base sync again.
    int baseAreaTimeLast = 0;

    // The navigation table: scene key to factory (see Navigation).
    std::map<int, std::function<engine::Scene*()>> scenes;

    // The server base address given at start; empty: the pack's own.
    std::string serverBase;

    // initStatic has run.
    bool staticReady = false;
    // The player has been told that a settings write was refused.
    bool saveFailureShown = false;
    // Screen positions, fixed by initStatic; a zero visible size means "not yet".
    engine::Rect visibleRect;
    engine::Vec2 winCenter;
    engine::Vec2 designCenter;
    engine::Vec2 designZero;

    // Data-file names by number (index 0 is file 1) and the one table cache.
    std::array<std::string, kDataFiles> envFileNames;
    std::unique_ptr<CsvUtil> csv;

    VxEnv env;
    VxExpRecord exp;
    VxRoleDataList roleData;
    VxEquDataList equData;
    VxEquDataMList equDataM;
};

// The global names, bound to the one instance (koVxEvn and G_aRoleData are
// declared with their classes).
extern int& nSceneNumNow;
extern VxEquDataList& G_aEquData;
extern VxEquDataMList& G_aEquDataM;
