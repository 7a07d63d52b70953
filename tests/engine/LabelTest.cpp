// System-font labels measured and drawn with the real font library, and
// through stand-in font providers: none at all, and faces that misbehave.
#include "EngineTest.h"
#include "ttf/TtfFontProvider.h"

using namespace engine;
using namespace enginetest;

namespace {

const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSan = "\xe4\xb8\x89";  // a three-byte character (DejaVu draws it 12 wide at 20)

// Labels take their faces from the shared FontCache, measure and wrap their text with them, and
// paint a texture only when asked for one. The tests read the measured size and lines, and find
// the painted ink by scanning that texture. Where exact pixels matter, ProviderSwap replaces the
// real library with faces of fixed measure. What a test changes in a shared object it must put
// back.
class LabelTest : public EngineTest {};

// Columns of the label's texture that hold any ink.
std::pair<int, int> inkColumns(Label* label) {
    // Asking for the texture is what paints the label, so this has to come before any pixel is
    // read.
    Texture* t = label->getTextureForDrawing();
    // The starting values lie outside the texture on both sides, so a label without ink gives
    // (width, -1).
    int lo = t->getPixelsWide(), hi = -1;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->pixelAt(x, y).a > 0) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
}

// Every character 10 wide, lines 12 apart; renders its line with a chosen
// overhang (ink beyond the measured width) or a coverage of the wrong size.
class BlockFace : public FontFace {
public:
    BlockFace(int overhang, bool malformed) : overhang_(overhang), malformed_(malformed) {}
    // Counts bytes, not characters, so it fits plain ASCII text only.
    int measureWidth(std::string_view line) const override { return 10 * int(line.size()); }
    int getLineHeight() const override { return 12; }
    // The overhang is added here but not in measureWidth, so the label lays the line out by a
    // smaller width than it gets to paint.
    TextCoverage renderLine(std::string_view line) const override {
        TextCoverage out;
        out.width = measureWidth(line) + overhang_;
        out.height = 12;
        // A malformed line is one byte short of width x height: 359 instead of 360 for "abc". A
        // label that trusted the stated size would read past the end.
        out.coverage.assign(size_t(out.width) * 12 - (malformed_ ? 1 : 0), 255);
        return out;
    }

private:
    int overhang_;
    bool malformed_;
};

class BlockProvider : public FontProvider {
public:
    BlockProvider(int overhang, bool malformed) : overhang_(overhang), malformed_(malformed) {}
    // Path and size are ignored, so every label gets the same kind of face whatever font it names.
    std::unique_ptr<FontFace> open(const std::string&, int) override {
        return std::make_unique<BlockFace>(overhang_, malformed_);
    }

private:
    int overhang_;
    bool malformed_;
};

// Puts a provider in for one test and the real one back afterwards.
class ProviderSwap {
public:
    // setProvider hands back the provider it replaces, and this object owns it until the
    // destructor returns it. A null provider is allowed and leaves labels without any font.
    explicit ProviderSwap(std::unique_ptr<FontProvider> provider)
        : real_(FontCache::getInstance()->setProvider(std::move(provider))) {}
    ~ProviderSwap() { FontCache::getInstance()->setProvider(std::move(real_)); }

private:
    std::unique_ptr<FontProvider> real_;
};

}  // namespace

TEST_F(LabelTest, LabelsMeasureAndPaintThroughTheInstalledProvider) {
    struct Case {
        const char* what;
        int overhang;
        bool malformed;
        TextHAlignment alignment;
        std::pair<int, int> ink;  // first and last inked column; (width, -1): none
    };
    // "abc" measures 30 in a box of 50, so it covers columns 0 to 29 on the left and 20 to 49 on
    // the right. With an overhang of 15 the right-aligned line would run on to column 64, and is
    // cut at 49.
    const Case cases[] = {
        {"as measured", 0, false, TextHAlignment::Left, {0, 29}},
        {"right aligned", 0, false, TextHAlignment::Right, {20, 49}},
        {"overhang is cut at the edge", 15, false, TextHAlignment::Right, {20, 49}},
        {"a malformed line is left out", 0, true, TextHAlignment::Left, {50, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round of the loop, so the real provider is back before the next case
        // installs its own.
        ProviderSwap swap(std::make_unique<BlockProvider>(c.overhang, c.malformed));
        Label* label = Label::create("abc", kFont, 20, Size(50, 0), c.alignment);
        // The size comes from measuring alone, so it is the same even when the malformed line
        // isn't painted.
        EXPECT_EQ(label->getContentSize(), Size(50, 12));
        EXPECT_EQ(inkColumns(label), c.ink);
        // Without ink the first column is 50, which lies outside the texture and can't be read.
        if (!c.malformed) {
            EXPECT_EQ(label->getTexture()->pixelAt(c.ink.first, 5), Color4B(255, 255, 255, 255));
        }
    }
}

TEST_F(LabelTest, WithoutAProviderLabelsAreEmptyAndThatIsLoggedOnce) {
    LogCapture capture;
    LogSilencer quiet;
    ProviderSwap none(nullptr);
    Label* a = Label::create("text", kFont, 20);
    // A different size and a fixed width change nothing: this label is empty too and must not log
    // a second line.
    Label* b = Label::create("more", kFont, 12, Size(100, 0), TextHAlignment::Left);
    EXPECT_FALSE(a->hasFont());
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTextureForDrawing(), nullptr);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"no font provider installed: labels stay empty"}));
}

TEST_F(LabelTest, TheFontLibraryOpensOnlyFontsAtAPositiveSize) {
    auto fonts = ttf::TtfFontProvider::create();
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(fonts->open(kFont, 20), nullptr);
    EXPECT_EQ(fonts->open(kFont, 0), nullptr);
    // An existing file that isn't a font gives null, just like a missing one.
    EXPECT_EQ(fonts->open("/etc/passwd", 20), nullptr);
    EXPECT_EQ(fonts->open("/no/such/font.ttf", 20), nullptr);
    // A face keeps the library started after its provider is gone.
    std::unique_ptr<FontFace> face = fonts->open(kFont, 20);
    // From here on the face alone keeps the library running; it must still measure and render as
    // before.
    fonts.reset();
    EXPECT_EQ(face->measureWidth("Hello"), 51);
    EXPECT_GT(face->renderLine("Hello").width, 0);
}

TEST_F(LabelTest, SizeIsMeasuredWithTheFont) {
    Label* label = Label::create("Hello", kFont, 20);
    // The width is that of the widest line and the height 24 per line, so a second, shorter line
    // changes only the height. Dimensions that are set replace both.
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
    // Lines break at spaces, and the space at the break is dropped. The three-byte characters may
    // break anywhere between them: at 12 each, two fit into 30 and a third doesn't. An empty line
    // between two newlines is kept and counts towards the height.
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
    // Joining the pieces shows that breaking a word neither loses a letter nor adds a hyphen.
    for (const std::string& l : word->getLines()) joined += l;
    EXPECT_EQ(joined, "abcdefghijkl");
}

TEST_F(LabelTest, AlignmentPlacesTheInk) {
    Label* left = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Left);
    Label* right = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Right);
    Label* centre = Label::create("Hello", kFont, 20, Size(200, 30), TextHAlignment::Center);
    // "Hello" is about 51 wide, so it should end before column 60 on the left and start near 149
    // on the right. The limits leave room because ink doesn't fill the measured width exactly.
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
    // The ink is painted white, so a colour can be applied when the texture is drawn.
    label->setColor(Color3B::RED);  // colour tints, no new texture
    EXPECT_EQ(label->getTextureForDrawing(), first);
    label->setString("Hi!");
    EXPECT_NE(label->getTextureForDrawing(), first);
}

TEST_F(LabelTest, FontsAreFoundInTheDataFolderAndBadNamesFallBack) {
    FontCache* fonts = FontCache::getInstance();
    FileSystem::getInstance()->setDataFolder("/usr/share/fonts/truetype/dejavu");
    // A bare name gets the data folder in front and the extension behind.
    EXPECT_EQ(fonts->resolvePath("DejaVuSerif"), "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
    // A file that exists but isn't a font is not accepted, whether named by its full path or by
    // climbing out of the data folder.
    EXPECT_EQ(fonts->resolvePath("/etc/passwd"), kFont);
    EXPECT_EQ(fonts->resolvePath("../../../../etc/passwd"), kFont);
    FileSystem::getInstance()->setDataFolder("");
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabelAndOneLogLine) {
    FontCache* fonts = FontCache::getInstance();
    LogCapture capture;
    LogSilencer quiet;
    // With the usual fallback in place the missing name would still find a font. The cache is
    // shared, so the default is put back as soon as both labels exist.
    fonts->setFallbackFontPath("");
    Label* a = Label::create("text", "no_such_font.ttf", 20);
    Label* b = Label::create("more", "no_such_font.ttf", 12);
    fonts->setFallbackFontPath(FontCache::defaultFallbackFontPath());
    EXPECT_FALSE(a->hasFont());
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTextureForDrawing(), nullptr);
    // The failure is logged once per font name, not once per label or size.
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"font not found: no_such_font.ttf"}));
}

TEST_F(LabelTest, AShrinkingLabelKeepsEachTextInsideItsBox) {
    // "Guangzong" is wider than 60 at 16: a smaller size keeps the word whole.
    Label* label = Label::create("Guangzong", kFont, 16, Size(60, 40), TextHAlignment::Center);
    EXPECT_GT(label->getTextSize().width, 60);
    // The argument is the smallest size allowed; setting it fits the present text at once, and
    // each later setString fits again.
    label->setShrinkToFit(8);
    EXPECT_LT(label->getFontSize(), 16);
    EXPECT_LE(label->getTextSize().width, 60);
    EXPECT_EQ(label->getLines(), std::vector<std::string>{"Guangzong"});

    // A later short text is back at the size asked for; the minimum is a floor.
    label->setString("Wu");
    // Each fit starts from the requested 16, not from the size the previous text was shrunk to.
    EXPECT_EQ(label->getFontSize(), 16);
    label->setString("Guangzong Guangzong Guangzong");
    EXPECT_GE(label->getFontSize(), 8);
    EXPECT_LE(label->getTextSize().height, 40);
    // At a minimum of 15 the three words can't fit the height of 40. The minimum wins and the text
    // overflows the box.
    label->setShrinkToFit(15);
    EXPECT_EQ(label->getFontSize(), 15);
    EXPECT_GT(label->getTextSize().height, 40);
}
