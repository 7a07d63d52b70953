// The pack tests' helpers for running vxtool, built into this test binary as
// well: shared rather than copied.
#include "pack/PackTestSupport.cpp"
