// Composing preview screens from the pack: pictures are unscrambled and
// decoded, sheets cut by their property lists, the map drawn from its tiles.
#include "tools/vxtool/PackPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "artgen/Canvas.h"
#include "engine/Image.h"
#include "engine/PlistGeometry.h"
#include "engine/PropertyList.h"
#include "engine/TmxMap.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

using artgen::Canvas;

// Draws four 480 by 320 screens from the files of a built pack and writes them as one 960 by 640
// PNG. Sheets are loaded first, because a picture is looked up among the cut frames before a file
// of its own is tried. Pictures and maps come back as optional canvases, and the placing helper
// passes over an absent one. So a lone missing picture leaves a gap, while a missing common sheet,
// battle map or pair of role sheets ends the run with a message.
class PackPictures {
public:
    explicit PackPictures(std::string dir) : dir_(std::move(dir)) {}

    // Gives no canvas both when the file cannot be read and when its bytes are no PNG. The flag
    // must match how the file was stored: sheets and pictures need the picture key, the tile image
    // a map names is read plain.
    std::optional<Canvas> decode(const std::string& file, bool scrambled) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!readBytes(dir_ + "/" + file, bytes, error)) return std::nullopt;
        if (scrambled) bytes = VxCodec::Decode(bytes, CodecSettings::kPictureKey);
        engine::Image image;
        if (!image.initWithPngData(bytes.data(), bytes.size())) return std::nullopt;
        return Canvas::fromRgba(image.width(), image.height(), image.pixels());
    }

    // A picture by name: its own file, or a frame of a sheet loaded before.
    std::optional<Canvas> picture(const std::string& name) {
        if (auto it = frames_.find(name); it != frames_.end()) return it->second;
        // Swaps the last three letters, so mg014.png is read from mg014.vxk; a name must therefore
        // end in a three-letter extension.
        return decode(name.substr(0, name.size() - 3) + "vxk", true);
    }

    // Needs both the page (.vxk) and its property list (.vxp). Every failure returns before the
    // loop, so a sheet that is refused adds no frames.
    bool loadSheet(const std::string& sheet) {
        std::optional<Canvas> page = decode(sheet + ".vxk", true);
        std::vector<uint8_t> plist;
        std::string error;
        if (!page || !readBytes(dir_ + "/" + sheet + ".vxp", plist, error)) return false;
        auto root = engine::parsePropertyList(std::string(plist.begin(), plist.end()));
        const engine::PlistValue* frames = root ? root->find("frames") : nullptr;
        if (frames == nullptr || !frames->isDict()) return false;
        for (const auto& [name, entry] : *frames->asDict()) {
            const engine::PlistValue* rect = entry.find("frame");
            auto r = rect ? engine::parsePlistRect(rect->asString()) : std::nullopt;
            // An entry whose rectangle is missing or does not parse is passed over without failing
            // the sheet. A frame name already loaded from another sheet is replaced.
            if (r) frames_[name] = page->cropped(int(r->x), int(r->y), int(r->width), int(r->height));
        }
        return true;
    }

    // The names come out in sorted order, since the map keeps its keys that way, so the same pack
    // gives the same row of icons on each run.
    std::vector<std::string> frameNames() const {
        std::vector<std::string> out;
        for (const auto& [name, canvas] : frames_) out.push_back(name);
        return out;
    }

    // Map 3 is read from m03.vxt. Only the first tileset is used, and later layers are painted
    // over earlier ones.
    std::optional<Canvas> map(int number) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.vxt", number);
        std::vector<uint8_t> xml;
        std::string error;
        if (!readBytes(dir_ + "/" + name, xml, error)) return std::nullopt;
        auto parsed = engine::parseTmx(std::string(xml.begin(), xml.end()), &error);
        if (!parsed || parsed->tilesets.empty()) return std::nullopt;
        const engine::TmxTileset& ts = parsed->tilesets[0];
        std::optional<Canvas> tiles = decode(ts.imageSource, false);
        if (!tiles) return std::nullopt;
        const int columns = tiles->width() / ts.tileWidth;
        Canvas out(parsed->width * parsed->tileWidth, parsed->height * parsed->tileHeight);
        for (const engine::TmxLayer& layer : parsed->layers)
            for (int y = 0; y < layer.height; ++y)
                for (int x = 0; x < layer.width; ++x) {
                    const uint32_t gid = layer.gidAt(x, y);
                    // Tile number 0 marks an empty cell in a TMX map, so numbers below the
                    // tileset's first have nothing to draw.
                    if (gid < ts.firstGid) continue;
                    // With a first number of 1 and 10 columns, tile 25 has index 24 and is cut
                    // from column 4, row 2 of the tile image.
                    const int index = static_cast<int>(gid - ts.firstGid);
                    out.draw(tiles->cropped((index % columns) * ts.tileWidth, (index / columns) * ts.tileHeight,
                                            ts.tileWidth, ts.tileHeight),
                             x * parsed->tileWidth, y * parsed->tileHeight);
                }
        return out;
    }

private:
    std::string dir_;
    // Cut frames under the names the property lists give them; filled by loadSheet, and asked
    // first by picture.
    std::map<std::string, Canvas> frames_;
};

// Places a picture by its centre, as the scenes mostly do; y counts down from the top.
void centred(Canvas& screen, const std::optional<Canvas>& p, float cx, float cy) {
    // A picture 45 wide centred on 60 starts at 37.5, which is cut to 37.
    if (p) screen.draw(*p, static_cast<int>(cx - p->width() / 2.0f), static_cast<int>(cy - p->height() / 2.0f));
}

}  // namespace

// Builds the screens one after another, each on its own canvas, and copies each into its quarter
// of the output once it is complete. Nothing is written until all four are done, so an early
// failure leaves an existing file at the target path alone.
int PackPreview::preview(const std::string& packDir, const std::string& pngPath, int mapNumber) {
    PackPictures pack(packDir);
    for (const char* sheet : {"vxp01", "allface", "effectimg", "ore", "equ", "tools"})
        if (!pack.loadSheet(sheet)) return fail(std::string("pack preview: the sheet ") + sheet + " cannot be read");
    // The first two role sheets of the pack stand in the duel.
    std::vector<int> roles;
    // With an error code given, a directory that cannot be opened yields no entries instead of
    // throwing, and the run ends at the check for two roles.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(packDir, ec)) {
        const std::string n = e.path().filename().string();
        // "role" and ".vxp" make 8 letters, so a longer name has something between them;
        // role07.vxp gives 7.
        if (n.size() > 8 && n.compare(0, 4, "role") == 0 && e.path().extension() == ".vxp") roles.push_back(std::atoi(n.c_str() + 4));
    }
    std::sort(roles.begin(), roles.end());
    if (roles.size() < 2) return fail("pack preview: the pack has fewer than two role sheets");
    // The lowest number meets the one at the middle of the list: of 1, 5, 9 and 12 these are 1 and
    // 9. With two or more entries the middle index is at least 1, so it is a different entry.
    const int a = roles[0], b = roles[roles.size() / 2];
    char roleA[16], roleB[16];
    std::snprintf(roleA, sizeof roleA, "role%02d", a);
    std::snprintf(roleB, sizeof roleB, "role%02d", b);
    // The results are not checked: a role sheet that fails to load does not stop the preview.
    pack.loadSheet(roleA);
    pack.loadSheet(roleB);
    // Role 7, stage 3, frame 23 becomes 0703_23.png.
    auto frame = [&](int picture, int stage, int n) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d%02d_%02d.png", picture, stage, n);
        return pack.picture(name);
    };

    Canvas out(960, 640);
    // 1. A duel: the battle map placed 24 below the bottom edge, the two roles
    // on their battle places 148 above the bottom, profiles in the corners.
    Canvas duel(480, 320);
    std::optional<Canvas> map = pack.map(mapNumber);
    if (!map) return fail("pack preview: the battle map cannot be read");
    // A map 400 high starts at -56, so its top is cut off and its last 24 rows fall below the
    // screen.
    duel.draw(*map, 0, 320 + 24 - map->height());
    // Subtracting the height puts the lower edge of each figure at 172, whatever its size; one 90
    // high starts at 82.
    if (auto p = frame(a, 3, 23)) duel.draw(p->flippedX(), 168, 320 - 148 - p->height());
    if (auto p = frame(b, 2, 11)) duel.draw(*p, 240, 320 - 148 - p->height());
    if (auto p = pack.picture("k05_02.png")) duel.draw(*p, 240, 320 - 148 - p->height());
    if (auto p = pack.picture("mg001.png")) {
        duel.draw(*p, 0, 0);
        duel.draw(*p, 480 - p->width(), 0);
    }
    centred(duel, pack.picture("skillname.png"), 240, 20);
    for (int i = 0; i < 4; ++i) centred(duel, pack.picture(i == 3 ? "btn_empty9090d.png" : "btn_empty9090.png"), 60 + i * 96, 262);
    for (int i = 0; i < 6; ++i) centred(duel, pack.picture("btn5432.png"), 45 + i * 78, 304);
    out.draw(duel, 0, 0);

    // 2. The stage list: ten stage cards on the parchment, the bottom menu.
    Canvas stages(480, 320);
    // Unlike the battle map, map 0 may be missing here; the cards are then drawn without it.
    if (auto m0 = pack.map(0)) stages.draw(*m0, 0, 320 + 24 - m0->height());
    centred(stages, pack.picture("mg014.png"), 240, 160);
    for (int i = 0; i < 10; ++i) {
        const char* card = i < 4 ? "btnbattle.png" : (i == 4 ? "btnbattlep.png" : "btnbattled.png");
        // Five cards to a row, centred at x 59, 152, 245, 338 and 431, with the rows at y 96 and
        // 197.
        centred(stages, pack.picture(card), (i % 5) * 93 + 45 + 14, i < 5 ? 320 - (50 + 174) : 320 - (50 + 73));
    }
    for (int i = 0; i < 4; ++i) centred(stages, pack.picture(i == 2 ? "btn_10045p.png" : "btn_10045.png"), 60 + i * 120, 297);
    centred(stages, pack.picture("btnpre.png"), 380, 25);
    centred(stages, pack.picture("btnnext.png"), 440, 25);
    out.draw(stages, 480, 0);

    // 3. The title screen with a dialog.
    Canvas dialog(480, 320);
    centred(dialog, pack.picture("rmg006.png"), 240, 160);
    centred(dialog, pack.picture("popback.png"), 240, 160);
    centred(dialog, pack.picture("btn_empty5030.png"), 240 + 150 - 35, 160 + 75 - 17);
    centred(dialog, pack.picture("btn_empty5030p.png"), 240 + 150 - 95, 160 + 75 - 17);
    for (int i = 0; i < 3; ++i) centred(dialog, pack.picture(i == 1 ? "btn_10045d.png" : "btn_10045.png"), 120 + i * 120, 280);
    out.draw(dialog, 0, 320);

    // 4. The team selection: heads in slots, and the item icons.
    Canvas team(480, 320);
    centred(team, pack.picture("mg005.png"), 240, 160);
    for (int i = 0; i < 5; ++i) {
        const float x = 50 + i * 95;
        centred(team, pack.picture(i == 4 ? "btn_selectd.png" : "btn_select.png"), x, 110);
        char head[32];
        // Stepping by 7 and wrapping spreads the heads over the list: with 10 roles the four slots
        // take entries 0, 7, 4 and 1. The fifth slot shows the other button picture and gets no
        // head.
        std::snprintf(head, sizeof head, "hd%02d%02d_01.png", roles[(i * 7) % roles.size()], i % 3 + 1);
        if (i < 4) centred(team, pack.picture(head), x, 98);
    }
    for (int i = 0; i < 8; ++i) {
        char ore[16];
        std::snprintf(ore, sizeof ore, "o%03d.png", i + 1);
        centred(team, pack.picture(ore), 40 + i * 40, 190);
    }
    // Item icons of the equipment and tools sheets, whatever they are named.
    int shown = 0;
    for (const std::string& name : pack.frameNames())
        if ((name.rfind("eq", 0) == 0 || name.rfind("tl", 0) == 0) && shown < 22) {
            // Eleven icons to a row and 22 at most give two rows; the icon with count 12 lands in
            // column 1 of the second, at x 72, y 282.
            centred(team, pack.picture(name), 30 + (shown % 11) * 42, 238 + (shown / 11) * 44);
            ++shown;
        }
    for (int i = 0; i < 4; ++i) {
        centred(team, pack.picture("targetmark" + std::string(i == 1 ? "_2" : (i == 2 ? "_4" : "")) + ".png"), 330 + i * 36, 190);
    }
    centred(team, pack.picture("duihao.png"), 470 - 24, 190);
    out.draw(team, 480, 320);

    const std::vector<uint8_t> png = out.png();
    std::string error;
    // An image that could not be encoded comes back empty and is reported like a failed write.
    if (png.empty() || !writeBytes(pngPath, png, error)) return fail("pack preview: cannot write " + pngPath);
    std::cout << "preview written to " << pngPath << "\n";
    return kExitOk;
}

}  // namespace vxtool
