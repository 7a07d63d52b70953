// Helpers of the node tests: a backend that keeps every quad it is given, a
// scratch data folder, and small textures made in memory.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/FileSystem.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace formats_test {

class RecordingBackend : public engine::Backend {
public:
    engine::Size getFrameSize() const override { return {480, 320}; }
    void beginFrame(const engine::Color4B&) override { quads.clear(); }
    void drawQuad(const engine::Quad& quad) override { quads.push_back(quad); }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    bool readPixels(engine::Image&) override { return false; }
    bool pollEvent(engine::InputEvent&) override { return false; }

    std::vector<engine::Quad> quads;
};

// Draws the node as the root of a frame, design units straight to output.
inline std::vector<engine::Quad> drawNode(engine::Node* node) {
    RecordingBackend backend;
    engine::Renderer renderer(backend, engine::AffineTransform::identity());
    node->visit(renderer, engine::AffineTransform::identity(), 255);
    return backend.quads;
}

// A texture whose every texel is distinct, so a texture rectangle can be
// recognised from its texture coordinates.
inline engine::RefPtr<engine::Texture> makeTexture(int width, int height) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 0, 255});
    engine::RefPtr<engine::Texture> texture(engine::Texture::create());
    texture->initWithRgba(width, height, std::move(rgba));
    return texture;
}

// A fresh data folder for one test; the previous one is restored afterwards.
class ScratchDataFolder {
public:
    explicit ScratchDataFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("ov_formats_" + name + "_" + std::to_string(::getpid()))),
          previous_(engine::FileSystem::getInstance()->getDataFolder()) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        engine::FileSystem::getInstance()->setDataFolder(path_.string());
    }
    ~ScratchDataFolder() {
        engine::FileSystem::getInstance()->setDataFolder(previous_);
        std::filesystem::remove_all(path_);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

    void write(const std::string& name, const std::string& content) const {
        const auto file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
    std::string previous_;
};

}  // namespace formats_test
