// Putting the generated art together: sheets, pictures, maps, font, sounds.
// Work is spread over a few threads; results keep a fixed order.
#include "artgen/ArtGenerator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <set>
#include <thread>

#include "artgen/BackgroundArt.h"
#include "artgen/EffectArt.h"
#include "artgen/FigureArt.h"
#include "artgen/FontArt.h"
#include "artgen/InterfaceArt.h"
#include "artgen/ItemArt.h"
#include "artgen/MapArt.h"
#include "artgen/SheetPacker.h"
#include "artgen/SoundArt.h"
#include "engine/PropertyList.h"
#include "engine/TmxMap.h"

namespace artgen {
namespace {

// Builds the complete set of art and sound files in memory and returns them as a list of names and
// bytes. The title comes first, then sheets and single pictures are drawn; packing, encoding and
// sound synthesis run as jobs on several threads. Each job fills a slot set aside for it, and the
// slots are collected after all threads have joined, so the order of the list does not depend on
// timing. Maps, fonts and encoded sounds follow on the calling thread. The steps that can fail set
// the error text, and the whole result is then empty.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Runs the jobs on a few threads; each job writes only its own slot.
void runAll(std::vector<std::function<void()>>& jobs) {
    // hardware_concurrency() may return 0 when the count is unknown, so the lower bound keeps at
    // least one thread to do the work.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    // Shared by all threads: each increment hands out an index once, so no job runs twice and a
    // quick thread simply takes more of them.
    std::atomic_size_t next{0};
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            // A job must not let an exception out, since one leaving a thread function ends the
            // program.
            for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]();
        });
    // Once all threads have joined, the caller can read the slots without a lock, and the locals
    // that the jobs refer to may go.
    for (std::thread& t : pool) t.join();
}

// The game's name drawn at twice its size and brought down, for smooth edges;
// a long name is narrowed to fit the title picture.
bool titleMask(const ArtInputs& in, Canvas& out, std::string& error) {
    if (in.title.empty()) {
        error = "the title picture needs the game's name";
        return false;
    }
    Canvas big;
    if (!FontArt::line(in.fontPath, in.title, 96, big, error)) return false;
    // Half the drawn width, but 380 at most. The height follows in proportion: 1000 by 120 becomes
    // 380 by 45. Very flat results are kept at 1 pixel.
    const int w = std::min(big.width() / 2, 380);
    out = big.scaled(w, std::max(1, big.height() * w / big.width()));
    return true;
}

}  // namespace

std::vector<Picture> ArtGenerator::standalonePictures(const Canvas& title) {
    std::vector<Picture> out = BackgroundArt::pictures(title);
    // The interface pictures come out as single files here and are also the frames of the vxp01
    // sheet.
    for (Picture& p : InterfaceArt::pictures()) out.push_back(std::move(p));
    return out;
}

// The order of the sheets here becomes the order of their files in the result. Frames are drawn
// here on the calling thread; packing is left to the jobs.
std::vector<Sheet> ArtGenerator::sheets(const ArtInputs& in) {
    std::vector<Sheet> out;
    out.push_back({"vxp01", InterfaceArt::pictures()});

    const std::map<int, RoleLore> lore = RoleLoreReader::read(in.roles, in.skills);
    // A role without an entry gets an empty RoleLore, so it is still drawn instead of failing.
    auto loreOf = [&lore](int n) {
        auto it = lore.find(n);
        return it != lore.end() ? it->second : RoleLore{};
    };
    // One sheet collects the heads of all roles, while the larger role pictures get a sheet per
    // role at the end.
    Sheet faces{"allface", {}};
    for (const RolePicture& r : in.rolePictures)
        for (Picture& p : FigureArt::heads(r.number, r.kind, loreOf(r.number))) faces.frames.push_back(std::move(p));
    out.push_back(std::move(faces));

    Sheet equ{"equ", {}};
    for (size_t i = 0; i < in.equipment.size(); ++i)
        equ.frames.push_back({in.equipment[i].name, ItemArt::equipment(in.equipment[i].kind, in.equipment[i].tier,
                                                                        static_cast<unsigned>(in.equipment[i].shape))});
    out.push_back(std::move(equ));

    Sheet ore{"ore", {}};
    // Ore numbers start at 1, so the first frame is o001.png.
    for (int n = 1; n <= ItemArt::kOreKinds; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "o%03d.png", n);
        ore.frames.push_back({name, ItemArt::ore(n)});
    }
    out.push_back(std::move(ore));

    // The form is derived from the tool's label, and its position in the list is passed along as
    // well, so reordering the tools can change their pictures.
    Sheet tools{"tools", {}};
    for (size_t i = 0; i < in.tools.size(); ++i)
        tools.frames.push_back({in.tools[i].name, ItemArt::tool(ItemArt::toolForm(in.tools[i].label), static_cast<unsigned>(i))});
    out.push_back(std::move(tools));

    out.push_back(EffectArt::sheet());
    for (const RolePicture& r : in.rolePictures) out.push_back(FigureArt::roleSheet(r.number, r.kind, loreOf(r.number)));
    return out;
}

std::vector<GeneratedFile> ArtGenerator::generate(const ArtInputs& in, std::string& error) {
    std::vector<GeneratedFile> files;
    Canvas title;
    // Done before the costly drawing, so that a missing name or a failed title rendering ends the
    // run early.
    if (!titleMask(in, title, error)) return {};

    // Sheets (the role sheets are most of the work).
    std::vector<Sheet> all = sheets(in);
    // Sized before any job runs. The jobs write to their own elements at the same time, which
    // would not work if the vector still had to grow.
    std::vector<std::vector<GeneratedFile>> sheetFiles(all.size());
    std::vector<Picture> standalone = standalonePictures(title);
    std::vector<GeneratedFile> standaloneFiles(standalone.size());
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < all.size(); ++i)
        jobs.push_back([&, i] {
            // Each sheet gives two files, the picture and its description, which share the sheet's
            // name. The index is captured by value because the loop variable is gone when the job
            // runs; the rest is captured by reference and must live until runAll() returns.
            PackedSheet packed = SheetPacker::pack(all[i]);
            std::vector<std::string> names;
            // The frame names are copied, not moved, and travel with the picture's entry.
            for (const Picture& f : all[i].frames) names.push_back(f.name);
            sheetFiles[i].push_back({all[i].name + ".png", packed.picture.png(), true, std::move(names)});
            sheetFiles[i].push_back({all[i].name + ".vxp", bytesOf(engine::writePropertyList(packed.description)), false, {}});
        });
    for (size_t i = 0; i < standalone.size(); ++i)
        jobs.push_back([&, i] { standaloneFiles[i] = {standalone[i].name, standalone[i].canvas.png(), true, {}}; });

    // Sounds are synthesised alongside.
    std::vector<Sound> sounds;
    // The names are all entered before the jobs are made, so the vector has its final size when
    // threads fill in the samples.
    if (in.sounds) {
        for (int t = 0; t < SoundArt::kMusicTracks; ++t) {
            char name[16];
            std::snprintf(name, sizeof name, "mu%02d.mp3", t);
            sounds.push_back({name, {}});
        }
        for (int n : in.soundNumbers) {
            char name[16];
            std::snprintf(name, sizeof name, "ef%02d.mp3", n);
            sounds.push_back({name, {}});
        }
        for (size_t i = 0; i < sounds.size(); ++i)
            jobs.push_back([&, i] {
                // Music tracks come first in the list. For an effect, taking off their count leads
                // back to its number: index kMusicTracks is soundNumbers[0].
                sounds[i].samples = i < SoundArt::kMusicTracks ? SoundArt::music(static_cast<int>(i))
                                                               : SoundArt::effect(in.soundNumbers[i - SoundArt::kMusicTracks]);
            });
    }
    // Everything below reads what the jobs have written, so it has to stay after this call.
    runAll(jobs);

    // Collected in sheet order, each picture directly before its description, whichever thread
    // finished first.
    for (auto& group : sheetFiles)
        for (GeneratedFile& f : group) files.push_back(std::move(f));
    for (GeneratedFile& f : standaloneFiles) files.push_back(std::move(f));

    // Tile maps on their plain tileset picture.
    files.push_back({MapArt::kTilesetName, MapArt::tileset().png(), false, {}});
    // Both ends are included, so there is one map more than kBattleMaps, starting with m00.vxt.
    for (int m = 0; m <= MapArt::kBattleMaps; ++m) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.vxt", m);
        files.push_back({name, bytesOf(engine::writeTmx(MapArt::map(m))), false, {}});
    }

    // The label font as it is, and the bitmap font made from it.
    std::ifstream ttf(in.fontPath, std::ios::binary);
    // A file that cannot be opened gives no bytes, so a missing font and an empty one end in the
    // same error below.
    std::vector<uint8_t> fontBytes{std::istreambuf_iterator<char>(ttf), std::istreambuf_iterator<char>()};
    if (fontBytes.empty()) {
        error = "cannot read the label font " + in.fontPath;
        return {};
    }
    files.push_back({in.fontName, std::move(fontBytes), false, {}});
    BitmapFont bitmap;
    // Reads the font from its path again, so it does not matter that the bytes were moved into the
    // list above.
    if (!FontArt::render(in.fontPath, bitmap, error)) return {};
    files.push_back({FontArt::kFontFile, bytesOf(bitmap.description), false, {}});
    files.push_back({FontArt::kPageFile, bitmap.page.png(), false, {}});

    if (in.sounds) {
        // Needs the samples that the jobs have made. Failure is told by the error text alone, so
        // the caller must pass in an empty string, or old text would count as a failure.
        std::vector<std::vector<uint8_t>> encoded = SoundArt::encodeAll(sounds, in.workDir, error);
        if (!error.empty()) return {};
        // The encoded data is matched to its name by position, so encodeAll() has to keep the
        // order of the sounds.
        for (size_t i = 0; i < sounds.size(); ++i) files.push_back({sounds[i].name, std::move(encoded[i]), false, {}});
    }
    return files;
}

}  // namespace artgen
