// Uploads engine textures to an SDL renderer lazily, once per texture version.
#include "sdl/SdlTextureStore.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine::sdl {

// Lives in the engine texture; unregisters itself and frees its copy when the
// texture goes, as long as the store (and so the renderer) is still there.
class SdlTextureStore::Handle : public TextureHandle {
public:
    explicit Handle(std::weak_ptr<SdlTextureStore> store) : store_(std::move(store)) {}
    // While the store is being destroyed its weak pointers have already expired, so lock() fails
    // here and the copy is left to dropAll(), which destroys it in the store's destructor.
    ~Handle() override {
        if (auto store = store_.lock()) {
            store->handles_.erase(this);
            if (sdl) SDL_DestroyTexture(sdl);
        }
    }
    // An expired store locks to null, which never equals a live store, so a handle left over from
    // an earlier renderer is replaced in textureFor().
    bool belongsTo(const SdlTextureStore* store) const { return store_.lock().get() == store; }

    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
    uint64_t version = 0;        // of the pixels in sdl
    uint64_t failedVersion = 0;  // the version the renderer refused

private:
    std::weak_ptr<SdlTextureStore> store_;
};

std::shared_ptr<SdlTextureStore> SdlTextureStore::create(SDL_Renderer* renderer) {
    // The constructor is private, which rules out make_shared; shared ownership is needed because
    // textureFor() calls weak_from_this().
    return std::shared_ptr<SdlTextureStore>(new SdlTextureStore(renderer));
}

SdlTextureStore::~SdlTextureStore() {
    dropAll();
}

// The handles stay registered and only lose their copies, so getTextureCount() does not change.
// The reset numbers also forget an earlier refusal.
void SdlTextureStore::dropAll() {
    for (Handle* handle : handles_) {
        if (handle->sdl) SDL_DestroyTexture(handle->sdl);
        handle->sdl = nullptr;
        handle->version = 0;
        handle->failedVersion = 0;
    }
}

SDL_Texture* SdlTextureStore::textureFor(Texture& texture) {
    if (texture.isEmpty()) return nullptr;
    auto* handle = dynamic_cast<Handle*>(texture.getBackendHandle());
    if (!handle || !handle->belongsTo(this)) {
        auto fresh = std::make_unique<Handle>(weak_from_this());
        handle = fresh.get();
        handles_.insert(handle);
        texture.setBackendHandle(std::move(fresh));
    }
    if (handle->sdl && handle->version == texture.getVersion()) return handle->sdl;
    // A refused version is not tried again on each draw; a new version gets past this check.
    if (handle->failedVersion == texture.getVersion()) return nullptr;
    if (!upload(texture, *handle)) {
        handle->failedVersion = texture.getVersion();
        return nullptr;
    }
    return handle->sdl;
}

bool SdlTextureStore::upload(Texture& texture, Handle& handle) {
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    // An SDL texture cannot be resized, so a new size needs a new one; at the same size the old
    // one is refilled.
    if (handle.sdl && (handle.width != w || handle.height != h)) {
        SDL_DestroyTexture(handle.sdl);
        handle.sdl = nullptr;
    }
    if (!handle.sdl) {
        handle.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!handle.sdl) {
            log("texture upload failed (", w, "x", h, "): ", SDL_GetError());
            return false;
        }
        handle.width = w;
        handle.height = h;
        SDL_SetTextureBlendMode(handle.sdl, SDL_BLENDMODE_BLEND);
    }
    // The pitch is the bytes in a row, four per pixel: a 100 pixel wide texture passes 400.
    if (SDL_UpdateTexture(handle.sdl, nullptr, texture.getPixels().data(), w * 4) != 0) {
        log("texture upload failed (", w, "x", h, "): ", SDL_GetError());
        // Dropping the copy keeps textureFor() from returning outdated pixels.
        SDL_DestroyTexture(handle.sdl);
        handle.sdl = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(handle.sdl,
                            texture.isNearestNeighbour() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    handle.version = texture.getVersion();
    ++uploads_;
    return true;
}

}  // namespace engine::sdl
