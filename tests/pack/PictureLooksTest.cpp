// The pictures as a player sees them: each general picture number a figure and
// face of its own, heroes shaped unlike the levy they fight, effects that are
// light on a clear ground, and the title picture carrying the game's name
// clear of its menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "support/DataPack.h"
#include "support/PackTestSupport.h"

namespace packtest {
namespace fs = std::filesystem;
namespace {

fs::path pack() { return testsupport::packFolder(); }

class PictureLooks : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::exists(pack() / "vx99.vxk")) << "the build makes the data pack in " << pack(); }
};

std::string name(const char* pattern, int a, int b, int c = 0) {
    char out[32];
    std::snprintf(out, sizeof out, pattern, a, b, c);
    return out;
}

// Picture number of the role with this name in the roles table (column 1, name column 2).
int pictureOf(const std::string& role) {
    std::istringstream in(readFile(sourceDir() + "/assets/tables/002-roles.csv"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        if (cells.size() > 2 && cells[2] == role) return std::stoi(cells[1]);
    }
    return -1;
}

// Pixels where one outline covers and the other does not.
int silhouetteDifference(const Rgba& a, const Rgba& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) n += (a.alpha(x, y) > 128) != (b.alpha(x, y) > 128);
    return n;
}

// Pixels a player can tell apart: covered in one and not the other, or covered
// in both with a clearly other colour (a shade of the same tunic is not).
int visibleDifference(const Rgba& a, const Rgba& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const bool inA = a.alpha(x, y) > 128, inB = b.alpha(x, y) > 128;
            if (inA != inB) {
                ++n;
            } else if (inA) {
                const size_t i = (static_cast<size_t>(y) * a.width + x) * 4, j = (static_cast<size_t>(y) * b.width + x) * 4;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(a.pixels[i + c] - b.pixels[j + c]) > 40) {
                        ++n;
                        break;
                    }
            }
        }
    return n;
}

TEST_F(PictureLooks, EveryPictureNumberHasAFaceAndFigureOfItsOwn) {
    const std::vector<int> numbers = rolePicturesIn(pack());
    ASSERT_GT(numbers.size(), 20u);
    for (int stage = 1; stage <= 3; ++stage) {
        std::vector<Rgba> faces, figures;
        for (int n : numbers) {
            faces.push_back(frameIn(pack(), "allface", name("hd%02d%02d_01.png", n, stage)));
            figures.push_back(frameIn(pack(), name("role%02d", n, 0), name("%02d%02d_%02d.png", n, stage, 1)));
            ASSERT_FALSE(faces.back().pixels.empty() || figures.back().pixels.empty()) << n;
        }
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j) {
                const std::string pair = "pictures " + std::to_string(numbers[i]) + " and " + std::to_string(numbers[j]);
                EXPECT_NE(faces[i].pixels, faces[j].pixels) << pair << " share a face at stage " << stage;
                EXPECT_NE(figures[i].pixels, figures[j].pixels) << pair << " share a figure at stage " << stage;
                // Below level 10, as every general of a new player is, a shade of
                // the same tunic is not a look of its own.
                if (stage == 1) {
                    EXPECT_GE(visibleDifference(figures[i], figures[j]), 20) << pair << " look alike";
                }
            }
    }
}

TEST_F(PictureLooks, HeroesAreShapedUnlikeTheLevyOfTheirTroopKind) {
    // Same troop kind, so the same mount and pose: only the hero's own
    // headgear, weapon, beard and cape can change the outline.
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"Liu Bei", "Militiaman"}, {"Guan Yu", "Spearman"}, {"Lu Bu", "Horseman"}, {"Huang Zhong", "Bowman"}, {"Dian Wei", "Halberdier"}};
    for (const auto& [hero, levy] : pairs) {
        const int h = pictureOf(hero), l = pictureOf(levy);
        ASSERT_GT(h, 0) << hero;
        ASSERT_GT(l, 0) << levy;
        for (int stage = 1; stage <= 3; ++stage)
            for (int frame : {1, 5, 15}) {
                const Rgba a = frameIn(pack(), name("role%02d", h, 0), name("%02d%02d_%02d.png", h, stage, frame));
                const Rgba b = frameIn(pack(), name("role%02d", l, 0), name("%02d%02d_%02d.png", l, stage, frame));
                EXPECT_GE(silhouetteDifference(a, b), 40) << hero << " and " << levy << ", stage " << stage << ", frame " << frame;
            }
        const Rgba a = frameIn(pack(), "allface", name("hd%02d%02d_01.png", h, 1));
        const Rgba b = frameIn(pack(), "allface", name("hd%02d%02d_01.png", l, 1));
        EXPECT_GE(silhouetteDifference(a, b), 40) << hero << " and " << levy << " faces";
    }
}

TEST_F(PictureLooks, EffectsAreLightOnAClearGround) {
    for (int effect = 1; effect <= 14; ++effect)
        for (int f = 1; f <= 4; ++f) {
            SCOPED_TRACE(name("k%02d_%02d.png", effect, f));
            const Rgba frame = frameIn(pack(), "effectimg", name("k%02d_%02d.png", effect, f));
            ASSERT_FALSE(frame.pixels.empty());
            const int w = frame.width, h = frame.height;
            // The figure under it shows at every corner and through every row and column.
            for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_EQ(frame.alpha(x, y), 0) << x << "," << y;
            // The last frame fades out, so it only has to be there at all.
            const uint8_t visible = f < 4 ? 128 : 32;
            int shown = 0, soft = 0;
            for (int y = 0; y < h; ++y) {
                int solidInRow = 0;
                for (int x = 0; x < w; ++x) {
                    const uint8_t a = frame.alpha(x, y);
                    solidInRow += a > 200;
                    shown += a > visible;
                    soft += a > 0 && a < 200;
                }
                EXPECT_LT(solidInRow, w * 3 / 4) << "row " << y;
            }
            for (int x = 0; x < w; ++x) {
                int solidInColumn = 0;
                for (int y = 0; y < h; ++y) solidInColumn += frame.alpha(x, y) > 200;
                EXPECT_LT(solidInColumn, h * 3 / 4) << "column " << x;
            }
            // Something bright with soft edges, not a hard cut-out.
            EXPECT_GE(shown, 15);
            EXPECT_GE(soft, shown / 4);
        }
}

TEST_F(PictureLooks, TitleCarriesTheGameNameAboveItsMenu) {
    const Rgba title = pictureIn(pack(), "mg006.png");
    ASSERT_EQ(title.width, 480);
    for (const char* form : {"rmg006.png", "fmg006.png"}) EXPECT_EQ(pictureIn(pack(), form).pixels, title.pixels) << form;

    // Another name changes the sky where the logo is and nothing where the
    // title's buttons and version line stand (the lower half).
    ScratchDir dir("title");
    fs::copy(sourceDir() + "/assets", dir.path() / "assets", fs::copy_options::recursive);
    const fs::path env = dir.path() / "assets/tables/env.csv";
    std::string text = readFile(env);
    const size_t at = text.find("\n557,");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('\n', at + 1) - at, "\n557,Wuzhang");
    writeFile(env, text);
    const ToolRun run = runVxtool({"pack", "build", (dir.path() / "assets").string(), (dir.path() / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Rgba other = pictureIn(dir.path() / "out", "rmg006.png");
    ASSERT_EQ(other.width, title.width);
    ASSERT_EQ(other.height, title.height);
    auto changed = [&](int y0, int y1) {
        int n = 0;
        for (size_t i = static_cast<size_t>(y0) * title.width * 4; i < static_cast<size_t>(y1) * title.width * 4; ++i)
            n += title.pixels[i] != other.pixels[i];
        return n;
    };
    EXPECT_GT(changed(0, title.height * 2 / 5), 2000);
    EXPECT_EQ(changed(title.height / 2, title.height), 0);
}

}  // namespace
}  // namespace packtest
