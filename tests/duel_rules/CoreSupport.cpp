// The core tests' fake host, data folder and fixture, built into this test
// binary as well: shared rather than copied.
#include "core/CoreTestSupport.cpp"
