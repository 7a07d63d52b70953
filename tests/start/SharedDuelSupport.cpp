// The duel tests' scripted player, built into this binary as well so that
// the whole offline game is played the same way.
#include "duel/DuelSceneSupport.cpp"
