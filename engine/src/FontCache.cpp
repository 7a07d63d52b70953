// Font lookup and the open fonts.
#include "engine/FontCache.h"

#include <fstream>

#include "engine/FileSystem.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Finds the font file for a name and keeps each opened face by path and size, so a repeated
// request gets the same face. fontFor() sends the name through resolvePath() and asks the provider
// only when the face is not stored yet. Failures are logged once per name through reported_. Faces
// belong to the cache: a pointer from fontFor() is valid only until clear() or setProvider() is
// called.
bool exists(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// System folders a bare font name may be found in.
constexpr const char* kSystemFontFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/"};
constexpr std::string_view kSystemFontRoot = "/usr/share/fonts/";

}  // namespace

FontCache* FontCache::getInstance() {
    // Never destroyed, so nothing torn down at exit finds it gone.
    static FontCache* instance = new FontCache();
    return instance;
}

FontCache::FontCache() : fallback_(defaultFallbackFontPath()) {}

FontCache::~FontCache() { clear(); }

const char* FontCache::defaultFallbackFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

void FontCache::setFallbackFontPath(std::string path) {
    fallback_ = std::move(path);
    // Names already reported may turn out differently with the new fallback, so they can be logged
    // again.
    reported_.clear();
}

std::unique_ptr<FontProvider> FontCache::setProvider(std::unique_ptr<FontProvider> provider) {
    // Faces go before the library that opened them.
    clear();
    reportedNoProvider_ = false;
    // After the swap the parameter holds the previous provider, which passes to the caller.
    std::swap(provider_, provider);
    return provider;
}

void FontCache::clear() {
    fonts_.clear();
    reported_.clear();
}

// The search goes from the data folder to the system folders and then to the fallback. An absolute
// path that is not accepted also ends at the fallback.
std::string FontCache::resolvePath(std::string_view name) const {
    if (!name.empty() && name.front() == '/') {
        // Absolute paths only into the system font folders.
        std::string path(name);
        // The leading slash is cut off because isSafeName() refuses it. The prefix alone is not
        // enough: "/usr/share/fonts/../x" has it, but fails on the "..".
        if (name.substr(0, kSystemFontRoot.size()) == kSystemFontRoot && FileSystem::isSafeName(name.substr(1)) &&
            exists(path))
            return path;
    } else if (!name.empty() && FileSystem::isSafeName(name)) {
        FileSystem* fs = FileSystem::getInstance();
        std::string plain(name);
        if (fs->fileExists(plain)) return fs->fullPathForName(plain);
        // "Body" is tried as "Body" and then as "Body.ttf"; a name that already ends in ".ttf" is
        // tried only once.
        if (!endsWith(name, ".ttf") && fs->fileExists(plain + ".ttf")) return fs->fullPathForName(plain + ".ttf");
        if (name.find('/') == std::string_view::npos) {
            for (const char* folder : kSystemFontFolders) {
                std::string path = std::string(folder) + plain;
                if (exists(path)) return path;
                if (!endsWith(name, ".ttf") && exists(path + ".ttf")) return path + ".ttf";
            }
        }
    }
    if (!fallback_.empty() && exists(fallback_)) return fallback_;
    return {};
}

FontFace* FontCache::fontFor(std::string_view name, int size) {
    if (!provider_) {
        if (!reportedNoProvider_) {
            reportedNoProvider_ = true;
            log("no font provider installed: labels stay empty");
        }
        return nullptr;
    }
    if (size < 1) size = 1;
    std::string path = resolvePath(name);
    if (path.empty()) {
        if (!reported_.count(name)) {
            reported_[std::string(name)] = true;
            log("font not found: ", name);
        }
        return nullptr;
    }
    // Asking for the fallback by its own path is not a miss and is not logged.
    if (path == fallback_ && name != fallback_ && !reported_.count(name)) {
        reported_[std::string(name)] = true;
        log("font not found, using the fallback: ", name);
    }
    // The key uses the path found, so several names that lead to the same file share one face per
    // size.
    auto key = std::make_pair(path, size);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::unique_ptr<FontFace> font = provider_->open(path, size);
    // A failed open is not stored, so the next request tries again, but without a second log
    // entry.
    if (!font) {
        if (!reported_.count(path)) {
            reported_[path] = true;
            log("font cannot be opened: ", path);
        }
        return nullptr;
    }
    // Taken before the move below empties font.
    FontFace* face = font.get();
    fonts_.emplace(std::move(key), std::move(font));
    return face;
}

}  // namespace engine
