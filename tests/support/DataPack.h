// The data pack every build makes in <build>/data, for the tests that play on
// it. A test that needs it and does not find it fails: a skipped test would
// hide a broken build.
#pragma once

#include <string>

namespace testsupport {

// The folder the build writes its data pack to.
std::string packFolder();

// Fails the running test, naming the folder, when the pack is not there.
// Call it as ASSERT_NO_FATAL_FAILURE(testsupport::requirePack()) so the
// caller stops too.
void requirePack();

}  // namespace testsupport
