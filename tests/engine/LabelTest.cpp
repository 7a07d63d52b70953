// System-font labels measured and drawn with the real font library.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSan = "\xe4\xb8\x89";  // a three-byte character (DejaVu draws it 12 wide at 20)

class LabelTest : public EngineTest {};

// Columns of the label's texture that hold any ink.
std::pair<int, int> inkColumns(Label* label) {
    Texture* t = label->getTextureForDrawing();
    int lo = t->getPixelsWide(), hi = -1;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->pixelAt(x, y).a > 0) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
}

}  // namespace

TEST_F(LabelTest, SizeIsMeasuredWithTheFont) {
    Label* label = Label::create("Hello", kFont, 20);
    EXPECT_EQ(label->getContentSize(), Size(51, 24));
    label->setString("Hello\nbb");
    EXPECT_EQ(label->getContentSize(), Size(51, 48));
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"Hello", "bb"}));
    label->setDimensions(Size(200, 100));
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
}

TEST_F(LabelTest, TextWrapsToTheDimensionsWidth) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the quick brown fox", 100, {"the quick", "brown fox"}},
        {"the quick brown fox", 170, {"the quick brown", "fox"}},
        {kSan + kSan + kSan + kSan + kSan + kSan, 30, {kSan + kSan, kSan + kSan, kSan + kSan}},
        {"ab " + kSan + kSan, 50, {"ab " + kSan, kSan}},
        {"ab " + kSan + kSan, 40, {"ab", kSan + kSan}},
        {"one\n\ntwo", 300, {"one", "", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Label::create(c.text, kFont, 20, Size(c.width, 0), TextHAlignment::Left);
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getContentSize(), Size(c.width, 24.0f * float(c.lines.size())));
    }
    // A word wider than the line is broken between its letters.
    Label* word = Label::create("abcdefghijkl", kFont, 20, Size(40, 0), TextHAlignment::Left);
    EXPECT_GT(word->getLines().size(), 1u);
    std::string joined;
    for (const std::string& l : word->getLines()) joined += l;
    EXPECT_EQ(joined, "abcdefghijkl");
}

TEST_F(LabelTest, AlignmentPlacesTheInk) {
    Label* left = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Left);
    Label* right = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Right);
    Label* centre = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Center);
    EXPECT_LT(inkColumns(left).first, 5);
    EXPECT_LT(inkColumns(left).second, 60);
    EXPECT_GT(inkColumns(right).second, 195);
    EXPECT_GT(inkColumns(right).first, 140);
    auto [lo, hi] = inkColumns(centre);
    EXPECT_NEAR((lo + hi) / 2.0, 100, 4);
    EXPECT_EQ(left->getTexture()->getPixelsWide(), 200);
}

TEST_F(LabelTest, TheTextureIsRedrawnOnlyAfterAChange) {
    Label* label = Label::create("Hi", kFont, 16);
    Texture* first = label->getTextureForDrawing();
    EXPECT_EQ(label->getTextureForDrawing(), first);
    label->setColor(Color3B::RED);  // colour tints, no new texture
    EXPECT_EQ(label->getTextureForDrawing(), first);
    label->setString("Hi!");
    EXPECT_NE(label->getTextureForDrawing(), first);
}

TEST_F(LabelTest, FontsAreFoundInTheDataFolderAndBadNamesFallBack) {
    FontCache* fonts = FontCache::getInstance();
    FileSystem::getInstance()->setDataFolder("/usr/share/fonts/truetype/dejavu");
    EXPECT_EQ(fonts->resolvePath("DejaVuSerif"), "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    EXPECT_EQ(fonts->resolvePath("/etc/passwd"), kFont);
    EXPECT_EQ(fonts->resolvePath("../../../../etc/passwd"), kFont);
    FileSystem::getInstance()->setDataFolder("");
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabelAndOneLogLine) {
    FontCache* fonts = FontCache::getInstance();
    LogCapture capture;
    LogSilencer quiet;
    fonts->setFallbackFontPath("");
    Label* a = Label::create("text", "no_such_font.ttf", 20);
    Label* b = Label::create("more", "no_such_font.ttf", 12);
    fonts->setFallbackFontPath(FontCache::defaultFallbackFontPath());
    EXPECT_FALSE(a->hasFont());
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTextureForDrawing(), nullptr);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"font not found: no_such_font.ttf"}));
}
