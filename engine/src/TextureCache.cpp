// The shared texture cache.
#include "engine/TextureCache.h"

#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

// Shares textures by key, so that a picture is decoded once and then reused. addImageFromFile
// looks up the name, reads and decodes the file, and stores the result through addImage. The map
// holds a reference to each texture until its key is removed or replaced, while lookups return
// plain pointers.
TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

Texture* TextureCache::addImage(const std::string& key, const Image& image) {
    // The first picture under a key stays, and a later image is ignored; addTexture is the way to
    // replace it.
    if (Texture* existing = textureForKey(key)) return existing;
    Texture* texture = Texture::createWithImage(image);
    if (texture->isEmpty()) log("empty picture cached: ", key);
    textures_[key] = texture;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (!texture) {
        // Adding null removes the key, so the map holds no null entries.
        removeTextureForKey(key);
        return;
    }
    textures_[key] = texture;
}

Texture* TextureCache::addImageFromFile(const std::string& name) {
    if (Texture* existing = textureForKey(name)) return existing;
    std::vector<uint8_t> bytes;
    // Failures aren't cached, so a later call tries the file again.
    if (!FileSystem::getInstance()->readFile(name, bytes)) return nullptr;
    Image image;
    if (!image.initWithPngData(bytes.data(), bytes.size())) {
        log("cannot decode picture: ", name);
        return nullptr;
    }
    return addImage(name, image);
}

Texture* TextureCache::textureForKey(std::string_view key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(std::string_view key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) textures_.erase(it);
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One texture may be stored under several keys, so the search goes on after a match.
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

std::vector<std::string> TextureCache::getKeys() const {
    std::vector<std::string> keys;
    keys.reserve(textures_.size());
    for (const auto& entry : textures_) keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
