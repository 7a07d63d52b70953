// The core and team-selection test ground, shared rather than copied.
#include "core/CoreTestSupport.cpp"
#include "select/SelectTestSupport.cpp"
