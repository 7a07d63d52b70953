// The host's entry into the library: launch, background and foreground, and the
// end of the application, in the order the game relies on.
#pragma once

#include <functional>
#include <optional>

namespace engine {
class Scene;
}

class AppDelegate {
public:
    // Builds the first scene; the start scene unless a host or test says otherwise.
    using SceneFactory = std::function<engine::Scene*()>;

    explicit AppDelegate(SceneFactory firstScene = {});
    // End of the application: frees the data-table cache, the sound engine and
    // every texture, then the global strings, then the three record lists.
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Frame interval, design resolution fitted to the frame, every scene into
    // the navigation table, the first scene anchored at (0, 0), the generator
    // seeded from the clock (or with seed).
    bool applicationDidFinishLaunching(std::optional<unsigned> seed = std::nullopt);
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The music the foreground brings back for a scene number: −1 for a random
    // battle track, 0 for the base theme, nullopt for silence.
    static std::optional<int> foregroundMusicFor(int sceneNumber);

private:
    SceneFactory firstScene_;
    bool inBackground_ = false;
};
