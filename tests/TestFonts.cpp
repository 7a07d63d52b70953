// Every test program measures and draws labels with the real font library,
// installed before the first test just as the host installs it at start.
#include <gtest/gtest.h>

#include "engine/FontCache.h"
#include "ttf/TtfFontProvider.h"

namespace {

class Fonts : public ::testing::Environment {
public:
    void SetUp() override {
        auto fonts = engine::ttf::TtfFontProvider::create();
        ASSERT_NE(fonts, nullptr) << "the font library did not start";
        engine::FontCache::getInstance()->setProvider(std::move(fonts));
    }
};

[[maybe_unused]] ::testing::Environment* const kFonts = ::testing::AddGlobalTestEnvironment(new Fonts);

}  // namespace
