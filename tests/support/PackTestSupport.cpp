// Running vxtool and reading packs for the pack tests.
#include "support/PackTestSupport.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>

#include "engine/Image.h"
#include "engine/PlistGeometry.h"
#include "engine/PropertyList.h"
#include "game/net/CodecSettings.h"
#include "game/net/VxCodec.h"
#include "support/ProgramSupport.h"

namespace packtest {
namespace fs = std::filesystem;

// Runs the pack tool and reads back what a pack folder holds, so that tests can compare the two.
// picturesIn and rolePicturesIn list the names a pack offers, while pictureList and expand turn
// the generator's text list into names of the same form. pictureIn decodes one stored picture to
// pixels, and frameIn builds on it to cut a single frame out of a sheet. A missing file reads as
// an empty string and ends as an empty result, so callers have to check for emptiness.
std::string sourceDir() { return OSTREVALE_SOURCE_DIR; }
std::string vxtoolPath() { return std::string(OSTREVALE_BINARY_DIR) + "/tools/vxtool"; }

// The exit code stays -1 when the tool did not exit by itself, and is 127 when it could not be
// started at all.
ToolRun runVxtool(const std::vector<std::string>& args) {
    testsupport::ProgramRun run = testsupport::runCommand(vxtoolPath(), args);
    return {run.status, std::move(run.output)};
}

// The process id and a random number keep test programs that run at the same time apart, even when
// they use the same tag.
ScratchDir::ScratchDir(const std::string& tag) {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("ostrevale-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
}

// The error_code form keeps a failed removal from throwing out of the destructor, which would end
// the test program.
ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// A file that cannot be opened gives the same empty string as an empty file. Binary mode keeps the
// bytes unchanged.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The set counts a name once, even when it is both a picture of its own and a frame of a sheet.
std::set<std::string> picturesIn(const fs::path& pack) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(pack)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".vxk") names.insert(e.path().stem().string() + ".png");
        if (e.path().extension() != ".vxp") continue;
        auto plist = engine::parsePropertyList(readFile(e.path()));
        const engine::PlistValue* frames = plist ? plist->find("frames") : nullptr;
        // A sheet that does not parse, or has no frames dictionary, adds no names and raises no
        // error.
        if (frames == nullptr || !frames->isDict()) continue;
        for (const auto& [frame, value] : *frames->asDict()) names.insert(frame);
    }
    return names;
}

// The whole file name has to match, so role07.vxp gives 7 while role07.vxk is passed over.
std::vector<int> rolePicturesIn(const fs::path& pack) {
    std::vector<int> out;
    const std::regex role("role([0-9]+)\\.vxp");
    std::smatch m;
    for (const auto& e : fs::directory_iterator(pack)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, m, role)) out.push_back(std::stoi(m[1]));
    }
    // Folder iteration has no fixed order; sorting makes the result the same on every run.
    std::sort(out.begin(), out.end());
    return out;
}

// On each line the first word is the pattern and the rest are its ranges, in the order of the
// pattern's conversions.
std::vector<ListedPicture> pictureList() {
    std::istringstream in(readFile(sourceDir() + "/tools/artgen/picture-names.txt"));
    std::vector<ListedPicture> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ListedPicture entry;
        words >> entry.pattern;
        for (std::string w; words >> w;) entry.ranges.push_back(w);
        out.push_back(entry);
    }
    return out;
}

// Builds every combination, with the last conversion changing fastest: k%02d_%02d.png with the
// ranges 1-2 and 1-3 gives six names, from k01_01.png to k02_03.png. A pattern without conversions
// comes back as one name.
std::vector<std::string> expand(const ListedPicture& entry, const std::vector<int>& rolePictures) {
    std::vector<std::string> names = {""};
    // Split the pattern at its conversions and fill each with its numbers.
    const std::regex conversion("%(0?)([0-9]?)d");
    std::string rest = entry.pattern;
    size_t range = 0;
    std::smatch m;
    while (std::regex_search(rest, m, conversion)) {
        const std::string literal = m.prefix();
        std::vector<int> values;
        // A conversion with no range left gets no values, and neither does a range without a dash.
        // The list of names then becomes empty and stays so, which means a single number has to be
        // written as 5-5.
        const std::string r = range < entry.ranges.size() ? entry.ranges[range++] : "";
        if (r == "@pictures") {
            values = rolePictures;
        } else if (const size_t dash = r.find('-'); dash != std::string::npos) {
            for (int v = std::stoi(r.substr(0, dash)); v <= std::stoi(r.substr(dash + 1)); ++v) values.push_back(v);
        }
        const int width = m[2].length() ? std::stoi(m[2]) : 0;
        std::vector<std::string> next;
        for (const std::string& n : names)
            for (int v : values) {
                std::string digits = std::to_string(v);
                // With width 2, 7 becomes 07, while 12 and 123 stay as they are.
                if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
                next.push_back(n + literal + digits);
            }
        names = std::move(next);
        rest = m.suffix();
    }
    for (std::string& n : names) n += rest;
    return names;
}

Rgba pictureIn(const fs::path& pack, const std::string& name) {
    // Only the last three letters are swapped, so mg006.png is read from mg006.vxk.
    const std::string stored = readFile(pack / (name.substr(0, name.size() - 3) + "vxk"));
    if (stored.empty()) return {};
    const std::vector<uint8_t> png = VxCodec::Decode(std::vector<uint8_t>(stored.begin(), stored.end()), CodecSettings::kPictureKey);
    engine::Image image;
    if (!image.initWithPngData(png.data(), png.size())) return {};
    return {image.width(), image.height(), image.pixels()};
}

Rgba frameIn(const fs::path& pack, const std::string& sheet, const std::string& frame) {
    const Rgba page = pictureIn(pack, sheet + ".png");
    auto root = engine::parsePropertyList(readFile(pack / (sheet + ".vxp")));
    // Each lookup passes a null on to the next, so the one test further down covers a missing
    // sheet, frame or rectangle.
    const engine::PlistValue* frames = root ? root->find("frames") : nullptr;
    const engine::PlistValue* entry = frames ? frames->find(frame) : nullptr;
    const engine::PlistValue* box = entry ? entry->find("frame") : nullptr;
    auto r = box ? engine::parsePlistRect(box->asString()) : std::nullopt;
    if (page.pixels.empty() || !r) return {};
    Rgba out{static_cast<int>(r->width), static_cast<int>(r->height), {}};
    for (int y = 0; y < out.height; ++y) {
        // Four bytes a pixel: on a page 64 wide, a frame at x 8, y 2 has its first row at byte (2
        // * 64 + 8) * 4 = 544.
        const auto row = page.pixels.begin() + ((static_cast<size_t>(r->y) + y) * page.width + static_cast<size_t>(r->x)) * 4;
        out.pixels.insert(out.pixels.end(), row, row + out.width * 4);
    }
    return out;
}

}  // namespace packtest
