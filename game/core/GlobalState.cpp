// The one instance of the global state and the global names bound to it.
// The references are bound at compile time (the instance has a fixed
// address), so they are usable from any translation unit at any time.
#include "game/core/GlobalState.h"

#include "game/core/Clock.h"
#include "game/core/Random.h"
#include "game/core/VxFunc.h"
#include "game/data/FileLoadUtil.h"

namespace {
GlobalState g_state;
}  // namespace

GlobalState::GlobalState() {
    G_ORE_NUM.fill(-1);
}

GlobalState& VxFunc::state() {
    return g_state;
}

int& nSceneNumNow = g_state.nSceneNumNow;
VxEnv& koVxEvn = g_state.env;
VxRoleDataList& G_aRoleData = g_state.roleData;
VxEquDataList& G_aEquData = g_state.equData;
VxEquDataMList& G_aEquDataM = g_state.equDataM;

int64_t& VxFunc::G_lnTotalExp = g_state.exp.totalExp;
int64_t& VxFunc::G_S_lnTotalExpPlus = g_state.exp.totalExpPlus;
int64_t& VxFunc::G_lnTotalAb = g_state.exp.totalAb;
int64_t& VxFunc::G_S_lnTotalAbPlus = g_state.exp.totalAbPlus;
int64_t& VxFunc::G_lnExpOneBattle = g_state.exp.expOneBattle;
int64_t& VxFunc::G_S_lnMaxExp = g_state.exp.maxExp;

void VxFunc::resetForTests() {
    g_state = GlobalState();
    // The sources the state is read through start over too: the system
    // clock, the generator's first seed, the data folder's reader.
    game::Clock::setFixed(-1);
    game::seedRandom(game::kFirstSeed);
    FileLoadUtil::sharedFileLoadUtil()->setFileReader(nullptr);
    FileLoadUtil::sharedFileLoadUtil()->setDataFolder({});
}
