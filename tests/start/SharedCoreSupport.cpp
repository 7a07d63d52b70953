// The core tests' fake host, data folder and fixture, shared rather than copied.
#include "core/CoreTestSupport.cpp"
