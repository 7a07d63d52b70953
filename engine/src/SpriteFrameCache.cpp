// Sprite sheets described by property lists. Three generations of field
// names are read: x/y/width/height (format 0), frame/offset/rotated/sourceSize
// (formats 1 and 2) and textureRect/spriteOffset/textureRotated/spriteSourceSize
// (format 3).
#include "engine/SpriteFrameCache.h"

#include <optional>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/PlistGeometry.h"
#include "engine/PropertyList.h"

namespace engine {
namespace {

// Turns the text of a sprite sheet into named frames and keeps them in one shared map.
// addSpriteFramesWithPlist parses the text, readFrame brings each entry of whichever format into a
// FrameData, fitsTexture checks it against the picture, and only then is a frame stored. Lookups
// and removals go by name alone, and the map doesn't record which sheet a frame came from. This
// helper's result points into root, so root must outlive it.
const PlistValue::Dict* framesOf(const std::optional<PlistValue>& root) {
    if (!root) return nullptr;
    const PlistValue* frames = root->find("frames");
    return frames ? frames->asDict() : nullptr;
}

std::optional<Rect> rectField(const PlistValue::Dict& d, std::string_view key) {
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    auto r = parsePlistRect(it->second.asString());
    // A missing field and an unreadable one look the same to readFrame, which then tries the next
    // format.
    if (!r) return std::nullopt;
    return Rect(r->x, r->y, r->width, r->height);
}

std::optional<Vec2> pointField(const PlistValue::Dict& d, std::string_view key) {
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    auto p = parsePlistPoint(it->second.asString());
    if (!p) return std::nullopt;
    return Vec2(p->x, p->y);
}

float number(const PlistValue::Dict& d, std::string_view key) {
    auto it = d.find(key);
    // An absent number reads as 0, so x, y and the offsets may be left out in format 0.
    return it == d.end() ? 0.0f : float(it->second.asReal());
}

bool flag(const PlistValue::Dict& d, std::string_view key) {
    auto it = d.find(key);
    return it != d.end() && it->second.asBool();
}

// The common form of all formats, with rect.size giving the picture's upright size even when
// rotated is set.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

std::optional<FrameData> readFrame(const PlistValue::Dict& d) {
    FrameData f;
    if (auto r = rectField(d, "frame")) {
        f.rect = *r;
        f.rotated = flag(d, "rotated");
        f.offset = pointField(d, "offset").value_or(Vec2());
        if (auto s = pointField(d, "sourceSize")) f.original = Size(s->x, s->y);
    } else if (auto t = rectField(d, "textureRect")) {
        f.rect = *t;
        f.rotated = flag(d, "textureRotated");
        f.offset = pointField(d, "spriteOffset").value_or(Vec2());
        if (auto s = pointField(d, "spriteSourceSize")) f.original = Size(s->x, s->y);
    } else if (d.find("width") != d.end() && d.find("height") != d.end()) {
        f.rect = Rect(number(d, "x"), number(d, "y"), number(d, "width"), number(d, "height"));
        f.offset = Vec2(number(d, "offsetX"), number(d, "offsetY"));
        f.original = Size(number(d, "originalWidth"), number(d, "originalHeight"));
    } else {
        return std::nullopt;
    }
    // A missing or non-positive original size means untrimmed, and the rectangle's size takes its
    // place.
    if (f.original.width <= 0 || f.original.height <= 0) f.original = f.rect.size;
    return f;
}

bool fitsTexture(const FrameData& f, const Texture& texture) {
    // A rotated picture lies on its side in the sheet, so its sides are swapped: 30 x 50 at (10,
    // 20) covers 50 x 30 and needs a texture of at least 60 x 50.
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return f.rect.size.width > 0 && f.rect.size.height > 0 && f.rect.origin.x >= 0 && f.rect.origin.y >= 0 &&
           f.rect.origin.x + w <= float(texture.getPixelsWide()) &&
           f.rect.origin.y + h <= float(texture.getPixelsHigh());
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

std::vector<std::string> SpriteFrameCache::addSpriteFramesWithPlist(std::string_view plistText, Texture* texture) {
    std::vector<std::string> names;
    std::string error;
    // root owns the dictionary that frames points into, so it has to live until the loop ends.
    auto root = parsePropertyList(plistText, &error);
    const PlistValue::Dict* frames = framesOf(root);
    if (!frames) {
        // Text may parse well and still lack a frames dictionary; error is then empty and "no
        // frames" is logged.
        log("not a sprite sheet description: ", error.empty() ? std::string("no frames") : error);
        return names;
    }
    if (!texture || texture->isEmpty()) {
        log("sprite sheet without a picture");
        return names;
    }
    for (const auto& [name, value] : *frames) {
        const PlistValue::Dict* d = value.asDict();
        std::optional<FrameData> f = d ? readFrame(*d) : std::nullopt;
        // One bad entry is skipped without giving up the rest of the sheet.
        if (!f || !fitsTexture(*f, *texture)) {
            log("bad sprite frame skipped: ", name);
            continue;
        }
        // An existing frame of the same name is replaced. Sprites that hold the old one keep it.
        frames_[name] = SpriteFrame::create(texture, f->rect, f->rotated, f->offset, f->original);
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, Texture* texture) {
    std::string text;
    // An unreadable file gives the same empty list as a sheet without usable frames.
    if (!FileSystem::getInstance()->readTextFile(plistName, text)) return {};
    return addSpriteFramesWithPlist(text, texture);
}

std::vector<std::string> SpriteFrameCache::frameNamesInPlist(std::string_view plistText) {
    std::vector<std::string> names;
    auto root = parsePropertyList(plistText);
    const PlistValue::Dict* frames = framesOf(root);
    if (!frames) return names;
    // Names are listed without checking their entries, so the list may include ones that adding
    // would skip.
    for (const auto& entry : *frames) names.push_back(entry.first);
    return names;
}

void SpriteFrameCache::removeSpriteFramesFromPlist(std::string_view plistText) {
    // A frame stored under one of these names goes even if another sheet or addSpriteFrame put it
    // there.
    for (const std::string& name : frameNamesInPlist(plistText)) removeSpriteFrameByName(name);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(std::string_view name) const {
    auto it = frames_.find(name);
    // The cache keeps its reference; a caller that needs the frame after its removal must retain
    // it.
    return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(std::string_view name) {
    auto it = frames_.find(name);
    if (it != frames_.end()) frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() { frames_.clear(); }

}  // namespace engine
