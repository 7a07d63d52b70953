// The SDL copies of engine textures for one renderer. A texture is uploaded the
// first time it is drawn and again whenever its version changes; every copy
// can be dropped at once when the renderer loses them (device reset).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Texture;
}

namespace engine::sdl {

class SdlTextureStore : public std::enable_shared_from_this<SdlTextureStore> {
public:
    // Held by a shared pointer: the handles left in engine textures only keep
    // a weak one, so a texture that outlives the renderer frees nothing twice.
    static std::shared_ptr<SdlTextureStore> create(SDL_Renderer* renderer);
    // Destroys every copy; the renderer must still exist.
    ~SdlTextureStore();
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The SDL texture showing the texture's current pixels and sampling; null
    // for an empty texture or when the renderer refused it (logged once per version).
    SDL_Texture* textureFor(Texture& texture);
    // Forgets every copy; each is made again when next drawn.
    void dropAll();

    size_t getTextureCount() const { return handles_.size(); }
    // How many times pixels were sent to the renderer, for tests.
    uint64_t getUploadCount() const { return uploads_; }

private:
    class Handle;
    explicit SdlTextureStore(SDL_Renderer* renderer) : renderer_(renderer) {}
    bool upload(Texture& texture, Handle& handle);

    SDL_Renderer* renderer_;
    std::unordered_set<Handle*> handles_;
    uint64_t uploads_ = 0;
};

}  // namespace engine::sdl
