// The shared texture cache: textures by key. Keys are the names the game
// gives ("btn_empty5030.png"); nothing is derived from file paths.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture under key; a new one from the image when the key is free.
    // An existing key keeps its texture (the image is not used).
    Texture* addImage(const std::string& key, const Image& image);
    // Puts a texture under key, replacing what was there.
    void addTexture(const std::string& key, Texture* texture);
    // Loads a PNG from the data folder under its name; null with a log line
    // when it is missing or does not decode.
    Texture* addImageFromFile(const std::string& name);

    Texture* textureForKey(std::string_view key) const;
    bool hasKey(std::string_view key) const { return textureForKey(key) != nullptr; }
    void removeTextureForKey(std::string_view key);
    void removeTexture(Texture* texture);
    void removeAllTextures();

    size_t getTextureCount() const { return textures_.size(); }
    std::vector<std::string> getKeys() const;

private:
    std::map<std::string, RefPtr<Texture>, std::less<>> textures_;
};

}  // namespace engine
