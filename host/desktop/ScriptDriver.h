// The scripted driver: plays the game from a text file, one command a line,
// through the same input paths a player uses (touches go through the touch
// dispatch, never straight to a callback). Used by end-to-end tests and demos.
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace engine {
class Node;
class MenuItem;
}  // namespace engine

namespace host {

class SettingsStore;

// What the driver needs from the program around it.
struct DriverContext {
    // Runs one frame of the game (input already pushed, then Director::step).
    std::function<void()> runFrame;
    // Requests still in flight.
    std::function<size_t()> pendingRequests;
    // The scene number on screen.
    std::function<int()> sceneNumber;
    // Writes a PNG of the screen; false when it could not.
    std::function<bool(const std::string& path)> screenshot;
    // Fixes the clock at an epoch second.
    std::function<void(long long epoch)> setTime;
    SettingsStore* settings = nullptr;
};

class ScriptDriver {
public:
    explicit ScriptDriver(DriverContext context);

    // Runs every line; true when the script ended with every expectation met.
    // On failure error() names the line ("line 7: expect-scene 20: scene is 10").
    bool run(std::istream& script);
    bool runFile(const std::string& path);
    // Runs one command line (blank lines and lines starting with # do nothing).
    bool runLine(const std::string& line);

    const std::string& error() const { return error_; }
    // What dump wrote (also sent to standard output).
    const std::string& lastDump() const { return lastDump_; }

    // The tree of the running scene: class, tag, position, visible, enabled, text.
    static std::string dumpTree(const engine::Node* root);
    // The topmost visible menu item with the tag in the running scene, or null.
    static engine::MenuItem* findMenuItem(int tag);
    // The topmost visible menu item of the running scene that passes the
    // test, and every other one that passes it on the same touch-swallowing
    // layer (dialog, panel or the scene itself): what a tap would hit and
    // what it could be mistaken for. In drawing order, the topmost last.
    static std::vector<engine::MenuItem*> topMenuItems(const std::function<bool(const engine::MenuItem&)>& test);
    // The texts an item shows: its own and its visible labels' texts.
    static std::vector<std::string> captionsOf(const engine::Node* item);
    // The layout faults of the running scene against the visible screen, one
    // a line; empty when it is laid out well.
    static std::string layoutFaults();
    // True when some visible label in the running scene contains the text.
    static bool sceneShowsText(const std::string& text);

private:
    bool fail(const std::string& message);
    bool tapAt(float x, float y);
    // Taps the one item; fails naming every item when there are several.
    bool tapOnly(const std::vector<engine::MenuItem*>& items, const std::string& what);
    bool setSetting(const std::string& key, const std::string& value);

    DriverContext context_;
    std::string error_;
    std::string lastDump_;
    int lineNumber_ = 0;
    std::string currentLine_;
    int nextTouchId_ = 1;
};

}  // namespace host
