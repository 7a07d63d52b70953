// The navigation table and the one not-available policy.
#include "game/scenes/Navigation.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"
#include "game/ui/VxDialogs.h"

// Keeps a map from scene keys to factories in the global state and switches scenes through it.
// create looks a key up and runs its factory; replaceScene hands the result to the director or,
// without one, leaves the running scene in place.
void Navigation::registerScene(SceneId id, Factory factory) {
    auto& scenes = VxFunc::state().scenes;
    if (factory) {
        scenes[static_cast<int>(id)] = std::move(factory);
    } else {
        scenes.erase(static_cast<int>(id));
    }
}

bool Navigation::isAvailable(SceneId id) {
    return VxFunc::state().scenes.count(static_cast<int>(id)) != 0;
}

engine::Scene* Navigation::create(SceneId id) {
    const auto& scenes = VxFunc::state().scenes;
    const auto it = scenes.find(static_cast<int>(id));
    if (it == scenes.end()) return nullptr;
    // The copy keeps the callable alive if the factory replaces or removes its own entry while it
    // runs.
    const Factory factory = it->second;  // a factory may register scenes itself
    return factory();
}

bool Navigation::replaceScene(SceneId id, engine::Node* from, std::function<void()> onStay) {
    if (engine::Scene* next = create(id)) {
        engine::Director::getInstance()->replaceScene(next);
        return true;
    }
    engine::log("scene ", std::to_string(static_cast<int>(id)), " is not available");
    // Asked again while the notice shows (Back after a battle): nothing more.
    if (!from || VxDialogs::isNoticeOpen(from)) return false;
    // If the notice cannot be put up, no closing will follow, so onStay runs at once.
    if (!VxDialogs::showNotice(from, VxFunc::getDataEnv(kNotAvailableText), onStay) && onStay) onStay();
    return false;
}
