// Back and menu keys to every keypad-enabled layer of the running scene.
#include "engine/KeypadDispatcher.h"

#include <algorithm>

#include "engine/Layer.h"

namespace engine {

void KeypadDispatcher::addLayer(Layer* layer) {
    if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

void KeypadDispatcher::removeLayer(Layer* layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), layer), layers_.end());
}

void KeypadDispatcher::dispatch(KeyCode key) {
    // A layer may close itself, or another, while handling the key: walk a
    // retained copy and skip layers that left meanwhile.
    std::vector<RefPtr<Layer>> layers(layers_.begin(), layers_.end());
    for (const RefPtr<Layer>& layer : layers) {
        if (std::find(layers_.begin(), layers_.end(), layer.get()) == layers_.end()) continue;
        if (key == KeyCode::Back)
            layer->keyBackClicked();
        else
            layer->keyMenuClicked();
    }
}

}  // namespace engine
