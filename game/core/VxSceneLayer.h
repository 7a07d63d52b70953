// The pattern every full-screen scene follows: scene() wraps the layer in an
// engine scene, create() runs init(), init() writes the scene number and builds
// the map, the background, the menus and the labels in that order. A scene
// derives from VxScene<Self> and fills in the hooks it needs.
#pragma once

#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

// The normal, pressed and disabled pictures of a button.
struct ButtonPictures {
    const char* normal;
    const char* pressed;
    const char* disabled;
};

class VxSceneLayer : public engine::Layer {
public:
    // The tag of the layer inside its scene.
    static constexpr int kLayerTag = 1;
    // Dialogs go above everything a scene builds.
    static constexpr int kDialogZOrder = 10;
    static constexpr int kMenuZOrder = 3;

    bool init() override;
    // Most scenes go back to their parent scene; the Back key is theirs to handle.
    void keyBackClicked() override {}
    // The menu key is ignored by every scene.
    void keyMenuClicked() override {}
    // Scales a caption down, never up, until it is no wider than width: a
    // longer word in another language still sits on its button.
    static void fitToWidth(engine::Label* label, float width);

protected:
    VxSceneLayer() = default;
    // Removes the background texture under the name it was loaded by.
    ~VxSceneLayer() override;

    virtual int sceneNumber() const = 0;
    // Resets the scene's own fields before anything is built.
    virtual void resetFields() {}
    // The tile map "m00.vxt" at (0, −24); z 0, or 1 when the background sits at 2.
    virtual void initMap();
    virtual void initBG() {}
    virtual void createMenu() {}
    virtual void createTtfMsg() {}
    // z-order of the background (1; some scenes 2, which lifts the map to 1).
    virtual int backgroundZOrder() const { return 1; }

    // Loads a scrambled background picture, caches it under its file name, puts
    // it at the design centre and remembers it for removal on destruction (a
    // scene may lay several).
    engine::Sprite* addBackground(const std::string& pngName, bool byLanguage);
    // Scales a map anchored at its lower-left corner up (never down) until it
    // covers the whole visible area from where it stands: a window of any
    // shape shows no band of nothing beside or above it.
    static void coverVisibleArea(engine::Node* map);
    // A label in the font of environment text 0 at the language's font size.
    engine::Label* makeLabel(const std::string& text, int size, int sizeDelta = 0);
    // A button of its three pictures added to menu, with environment text
    // `text` (none for 0) centred on it in white at that size, fitted.
    engine::MenuItem* addCaptionedButton(engine::Menu* menu, int tag, const ButtonPictures& pictures, int text,
                                         int size, engine::MenuCallback callback);

private:
    std::vector<std::string> backgroundKeys_;
};

// Base is VxSceneLayer, or a layer several scenes share that derives from it.
template <typename Self, typename Base = VxSceneLayer>
class VxScene : public Base {
public:
    static Self* create() { return engine::createAutoreleased<Self>(); }

    static engine::Scene* scene() {
        engine::Scene* scene = engine::Scene::create();
        Self* layer = create();
        if (!scene || !layer) return nullptr;
        scene->addChild(layer, 0, VxSceneLayer::kLayerTag);
        return scene;
    }

protected:
    using Base::Base;
};
