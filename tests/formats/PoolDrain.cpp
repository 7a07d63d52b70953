// Drains the deferred-release pool after every test, as the director does
// after every frame, so that nodes made by create() are freed.
#include <gtest/gtest.h>

#include "engine/Ref.h"

namespace {

class DrainPoolAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { engine::AutoreleasePool::shared().drain(); }
};

// gtest owns the listener once appended.
const bool kRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new DrainPoolAfterEachTest);
    return true;
}();

}  // namespace
