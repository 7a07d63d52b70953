// VxFunc: scrambled pictures into textures, sprite sheets turned into one
// cached texture per frame, role sheets as sprite frames, and menu enabling.
#include <cstdio>

#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TileMap.h"
#include "game/core/VxFunc.h"
#include "game/net/CodecSettings.h"

namespace {

// "role%02d" with the extension.
std::string roleSheetName(int n, const char* extension) {
    char name[48];
    std::snprintf(name, sizeof name, "role%02d%s", n, extension);
    return name;
}

// The range includes both ends, so four tags count: 7777, 7778, 7779 and 7780.
bool isPageButton(int tag) {
    return tag >= 7777 && tag <= 7780;
}

}  // namespace

std::string VxFunc::pictureFileName(std::string_view pngName) {
    // The last three characters are swapped without looking at them and the dot stays, so
    // "map.png" becomes "map.vxk". A shorter name gives an empty result, which getImageFromFile
    // reports as a missing picture.
    if (pngName.size() < 3) return {};
    std::string name(pngName.substr(0, pngName.size() - 3));
    return name + "vxk";
}

// Fills a texture the caller has already created. On a null texture, missing file or bad PNG data
// it returns false before the texture is touched.
bool VxFunc::getImageFromFile(engine::Texture* texture, std::string_view pngName) {
    if (texture == nullptr) return false;
    std::vector<uint8_t> bytes;
    const std::string file = pictureFileName(pngName);
    if (file.empty() || !engine::FileSystem::getInstance()->readFile(file, bytes)) {
        engine::log("picture not found: " + std::string(pngName));
        return false;
    }
    // Decodes in place, with the same buffer as source and target; the bytes are PNG data only
    // after this step.
    Decode(bytes.data(), bytes.data(), bytes.size(), CodecSettings::kPictureKey);
    engine::Image image;
    if (!image.initWithPngData(bytes.data(), bytes.size())) {
        engine::log("picture does not decode: " + std::string(pngName));
        return false;
    }
    return texture->initWithImage(image);
}

// The image is taken by drawing the texture through a sprite, and is empty when the picture cannot
// be loaded.
engine::Image VxFunc::CreateImageFromFileByName(std::string_view pngName) {
    engine::Texture* texture = engine::Texture::create();
    if (!getImageFromFile(texture, pngName)) return {};
    return sprite2Image(engine::Sprite::createWithTexture(texture));
}

engine::Texture* VxFunc::addToSharedTextureCacheVX1(std::string_view pngName) {
    auto* cache = engine::TextureCache::getInstance();
    const std::string key(pngName);
    // The key is the PNG name as passed in, not the .vxk file name, so a repeated call returns
    // here without reading or decoding again.
    if (engine::Texture* cached = cache->textureForKey(key)) return cached;
    const engine::Image image = CreateImageFromFileByName(pngName);
    // A picture that cannot be read is not cached, so a later call can still find it.
    if (image.empty()) return engine::Texture::create();
    return cache->addImage(key, image);
}

// The sheet's frames are registered only long enough to draw each one into its own texture, cached
// under the frame name. Afterwards the frames are found in the texture cache, not in the sprite
// frame cache. The result is true as soon as the plist yields a name, even if single frames were
// skipped.
bool VxFunc::addToSharedTextureCacheVX56(std::string_view plistName, std::string_view pngName) {
    engine::Texture* texture = engine::Texture::create();
    if (!getImageFromFile(texture, pngName)) return false;
    auto* frames = engine::SpriteFrameCache::getInstance();
    const std::vector<std::string> names = frames->addSpriteFramesWithFile(std::string(plistName), texture);
    auto* cache = engine::TextureCache::getInstance();
    for (const std::string& name : names) {
        engine::SpriteFrame* frame = frames->spriteFrameByName(name);
        if (frame == nullptr) continue;
        const engine::Image image = sprite2Image(engine::Sprite::createWithSpriteFrame(frame));
        if (!image.empty()) cache->addImage(name, image);
    }
    // Must follow the loop above, which looks each frame up by name.
    for (const std::string& name : names) frames->removeSpriteFrameByName(name);
    return !names.empty();
}

// The names are read from the plist again because the frames themselves were unregistered after
// loading. If the plist cannot be read, the textures stay cached.
void VxFunc::removeFromSharedTextureCacheVX56(std::string_view plistName) {
    std::string text;
    if (!engine::FileSystem::getInstance()->readTextFile(plistName, text)) return;
    auto* cache = engine::TextureCache::getInstance();
    for (const std::string& name : engine::SpriteFrameCache::frameNamesInPlist(text)) {
        cache->removeTextureForKey(name);
    }
}

// Unlike addToSharedTextureCacheVX56, this leaves the frames registered, so
// CreateImageFromCacheByName can find them until removeSpriteFromCache is called with the same
// number. Number 7 loads the picture for "role07.png" and the frame list "role07.vxp".
bool VxFunc::addSpriteToCache(int n) {
    engine::Texture* texture = engine::Texture::create();
    if (!getImageFromFile(texture, roleSheetName(n, ".png"))) return false;
    return !engine::SpriteFrameCache::getInstance()
                ->addSpriteFramesWithFile(roleSheetName(n, ".vxp"), texture)
                .empty();
}

void VxFunc::removeSpriteFromCache(int n) {
    std::string text;
    if (engine::FileSystem::getInstance()->readTextFile(roleSheetName(n, ".vxp"), text)) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromPlist(text);
    }
}

engine::Image VxFunc::sprite2Image(engine::Sprite* sprite) {
    return sprite == nullptr ? engine::Image() : engine::RenderTexture::spriteToImage(sprite);
}

// Looks only at registered sprite frames; an unknown name gives an empty image.
engine::Image VxFunc::CreateImageFromCacheByName(std::string_view frameName) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (frame == nullptr) return {};
    return sprite2Image(engine::Sprite::createWithSpriteFrame(frame));
}

// The map asks this callback for each tileset texture by source name. A null pointer tells it that
// the texture could not be loaded.
engine::TileMap* VxFunc::loadTileMap(const std::string& name) {
    return engine::TileMap::create(name, [](const std::string& source) {
        engine::RefPtr<engine::Texture> texture(engine::Texture::create());
        const engine::FileSystem* files = engine::FileSystem::getInstance();
        // A scrambled file takes precedence over a plain one. If it exists but does not decode,
        // the result is null and the plain PNG is not tried.
        if (files->fileExists(pictureFileName(source))) {
            if (getImageFromFile(texture.get(), source)) return texture;
            return engine::RefPtr<engine::Texture>();
        }
        std::vector<uint8_t> bytes;
        engine::Image image;
        // The steps depend on each other from left to right: the image needs the bytes and the
        // texture needs the image.
        if (files->readFile(source, bytes) && image.initWithPngData(bytes.data(), bytes.size()) &&
            texture->initWithImage(image)) {
            return texture;
        }
        return engine::RefPtr<engine::Texture>();
    });
}

void VxFunc::setMenuChildrenEnable(engine::Menu* menu, bool on) {
    if (menu == nullptr) return;
    for (engine::Node* child : menu->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        // Children that are not menu items fail the cast and are passed over. Page buttons keep
        // whatever enabled state they had.
        if (item != nullptr && !isPageButton(item->getTag())) item->setEnabled(on);
    }
    menu->setEnabled(on);
}
