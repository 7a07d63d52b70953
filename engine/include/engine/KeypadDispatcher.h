// The Back and menu keys: every keypad-enabled layer in the running scene gets
// them, in the order the layers entered the scene.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Layer;

enum class KeyCode { Back, Menu };

class KeypadDispatcher {
public:
    void addLayer(Layer* layer);
    void removeLayer(Layer* layer);
    void removeAll() { layers_.clear(); }
    size_t getLayerCount() const { return layers_.size(); }

    void dispatch(KeyCode key);

private:
    std::vector<Layer*> layers_;
};

}  // namespace engine
