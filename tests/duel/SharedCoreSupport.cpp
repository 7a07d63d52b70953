// The core tests' fake host, data folder and fixture, built into this binary
// as well so that the duel tests stand on the same ground.
#include "core/CoreTestSupport.cpp"
