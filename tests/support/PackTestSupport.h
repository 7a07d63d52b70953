// Helpers of the pack tests: running vxtool, scratch folders, reading a built
// pack (its files, its sheets' frame names, its unscrambled pictures).
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace packtest {

struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

std::string sourceDir();
std::string vxtoolPath();
// Runs vxtool with these arguments (no shell).
ToolRun runVxtool(const std::vector<std::string>& args);

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

// An unscrambled picture of a pack: RGBA8, top row first; empty when missing.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t alpha(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};
// A picture shipped as a file of its own ("mg006.png").
Rgba pictureIn(const std::filesystem::path& pack, const std::string& name);
// One frame of a sheet ("effectimg", "k01_01.png"), cut by its property list.
Rgba frameIn(const std::filesystem::path& pack, const std::string& sheet, const std::string& frame);

// Every picture name a pack offers: its own .vxk pictures (as x.png) and
// every frame of every .vxp sheet.
std::set<std::string> picturesIn(const std::filesystem::path& pack);
// The role picture numbers a pack has sheets for (role%02d.vxp).
std::vector<int> rolePicturesIn(const std::filesystem::path& pack);

// The picture-name list of the generator: patterns with their number ranges
// ("@pictures" for the role pictures); expanded to names.
struct ListedPicture {
    std::string pattern;
    std::vector<std::string> ranges;
};
std::vector<ListedPicture> pictureList();
std::vector<std::string> expand(const ListedPicture& entry, const std::vector<int>& rolePictures);

}  // namespace packtest
