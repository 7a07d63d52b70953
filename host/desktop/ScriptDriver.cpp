// Script commands and the scene-tree queries they use.
#include "host/desktop/ScriptDriver.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/LayoutCheck.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "host/desktop/SettingsStore.h"

namespace host {

namespace {

// First word, and the rest of the line after one space (texts keep their spaces).
void splitCommand(const std::string& line, std::string& command, std::string& rest) {
    // Blanks before the command are dropped, but just one separator after it is. "type  hi" with
    // two spaces gives the command "type" and the rest " hi". A blank line gives two empty
    // strings.
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) {
        command.clear();
        rest.clear();
        return;
    }
    const size_t end = line.find_first_of(" \t", start);
    command = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    rest = end == std::string::npos ? std::string() : line.substr(end + 1);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
}

// Runs of white space count as one separator, so the original spacing is lost. Commands that take
// a text use the unsplit rest of the line instead.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole text must be one number that fits T: "12" passes, while "12a", "+12", an empty text
// and an overflowing value fail. On failure out may already hold a partial result (12 for "12a"),
// so callers must look at the return value first.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// std::stod throws on a text that is no number or is out of range, which the catch turns into
// false. The used count rejects trailing characters: "1.5x" stops after 3 of 4 characters.
template <typename T>
bool parseReal(const std::string& text, T& out) {
    try {
        size_t used = 0;
        out = static_cast<T>(std::stod(text, &used));
        return !text.empty() && used == text.size();
    } catch (...) {
        return false;
    }
}

// Accepts these four spellings alone; anything else returns false and leaves out untouched.
bool parseBool(const std::string& text, bool& out) {
    if (text == "1" || text == "true") out = true;
    else if (text == "0" || text == "false") out = false;
    else return false;
    return true;
}

// Parent first, then the children in z order: a later visit is drawn on top
// (children below z 0 aside, which nothing tappable uses).
template <typename F>
void walkDrawOrder(engine::Node* node, bool visible, F&& visit) {
    // Visibility is inherited: below a hidden parent, a node counts as hidden even if its own flag
    // is set. Hidden nodes are still visited, with visible false, so each visitor has to test the
    // flag itself.
    visible = visible && node->isVisible();
    visit(node, visible);
    for (engine::Node* child : node->getChildren()) walkDrawOrder(child, visible, visit);
}

// An empty result means either a node type without text or an empty text; callers treat both as
// nothing to show.
std::string textOf(const engine::Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* label = dynamic_cast<const engine::BitmapLabel*>(node)) return label->getString();
    if (const auto* box = dynamic_cast<const engine::EditBox*>(node)) return box->getText();
    return {};
}

// Writes one line for each node, indented by two spaces per level, then its subtree. Hidden nodes
// are written too and marked, so a dump shows why a tap or a text check did not find them.
void dumpNode(const engine::Node* node, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node->getClassName();
    if (node->getTag() != engine::Node::kInvalidTag) out << " tag=" << node->getTag();
    out << " pos=(" << node->getPositionX() << "," << node->getPositionY() << ")";
    if (!node->isVisible()) out << " hidden";
    if (const auto* item = dynamic_cast<const engine::MenuItem*>(node); item && !item->isEnabled())
        out << " disabled";
    const std::string text = textOf(node);
    if (!text.empty()) out << " text=\"" << text << "\"";
    out << "\n";
    for (const engine::Node* child : node->getChildren()) dumpNode(child, depth + 1, out);
}

}  // namespace

ScriptDriver::ScriptDriver(DriverContext context) : context_(std::move(context)) {}

// A file that cannot be opened sets the error directly instead of through fail(), because there is
// no script line to name yet.
bool ScriptDriver::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        error_ = "cannot open script " + path;
        return false;
    }
    return run(in);
}

// Stops at the first failing line, leaving its message in error_. Line numbers start at 1 and
// count blank and comment lines, so they match a text editor.
bool ScriptDriver::run(std::istream& script) {
    lineNumber_ = 0;
    for (std::string line; std::getline(script, line);) {
        ++lineNumber_;
        if (!runLine(line)) return false;
    }
    return true;
}

bool ScriptDriver::fail(const std::string& message) {
    std::ostringstream out;
    out << "line " << lineNumber_ << ": " << currentLine_ << ": " << message;
    error_ = out.str();
    return false;
}

// Sends a press and a release at one point under a new touch id, then runs a frame so the game can
// react before the next command. It returns true whether or not anything took the touch.
bool ScriptDriver::tapAt(float x, float y) {
    engine::Director* director = engine::Director::getInstance();
    const int id = nextTouchId_++;
    director->handleTouch(engine::TouchPhase::Began, id, {x, y});
    director->handleTouch(engine::TouchPhase::Ended, id, {x, y});
    if (context_.runFrame) context_.runFrame();
    return true;
}

// Taps an item only when the match is unambiguous. With none or several it fails, and for several
// it lists class, tag, centre and captions so the script's writer can tell them apart. The tap
// goes through the director's touch handling instead of activating the item directly, so success
// means the touch was sent, not that the item acted on it.
bool ScriptDriver::tapOnly(const std::vector<engine::MenuItem*>& items, const std::string& what) {
    if (items.empty()) return fail("no visible menu item " + what);
    if (items.size() > 1) {
        std::ostringstream names;
        for (const engine::MenuItem* item : items) {
            const engine::Size size = item->getContentSize();
            const engine::Vec2 centre = item->convertToWorldSpace({size.width / 2, size.height / 2});
            names << "; " << item->getClassName() << " tag=" << item->getTag() << " at (" << centre.x << ","
                  << centre.y << ")";
            for (const std::string& caption : captionsOf(item)) names << " \"" << caption << "\"";
        }
        return fail(std::to_string(items.size()) + " visible menu items " + what + names.str());
    }
    // The centre is taken in the item's own coordinates and then converted: an item of 100 by 40
    // is touched at its local point (50, 20), wherever its parents place it on the screen.
    const engine::Size size = items[0]->getContentSize();
    const engine::Vec2 centre = items[0]->convertToWorldSpace({size.width / 2, size.height / 2});
    return tapAt(centre.x, centre.y);
}

// An existing key keeps its type, and a value that does not parse as that type is refused. A new
// key becomes a whole number if the text parses as a 32-bit one, otherwise a string: "42" is
// stored as Int, "4.5" and "true" as String.
bool ScriptDriver::setSetting(const std::string& key, const std::string& value) {
    SettingsStore& store = *context_.settings;
    const auto type = store.typeOf(key);
    bool ok = false;
    if (!type || type == SettingsStore::Type::Int) {
        int32_t number = 0;
        if (parseNumber(value, number)) ok = store.setInt(key, number);
        else if (!type) ok = store.setString(key, value);  // a new key takes a text as it is
        else return fail(key + " holds a whole number, not \"" + value + "\"");
    } else if (type == SettingsStore::Type::Double) {
        double number = 0;
        if (!parseReal(value, number)) return fail(key + " holds a number, not \"" + value + "\"");
        ok = store.setDouble(key, number);
    } else if (type == SettingsStore::Type::Bool) {
        bool flag = false;
        if (!parseBool(value, flag)) return fail(key + " holds 0 or 1, not \"" + value + "\"");
        ok = store.setBool(key, flag);
    } else {
        ok = store.setString(key, value);
    }
    return ok || fail("could not store the value");
}

bool ScriptDriver::runLine(const std::string& rawLine) {
    std::string command;
    std::string rest;
    splitCommand(rawLine, command, rest);
    // Set before anything can fail, since fail() quotes it.
    currentLine_ = rawLine;
    if (command.empty() || command[0] == '#') return true;
    const std::vector<std::string> args = words(rest);
    engine::Director* director = engine::Director::getInstance();

    // A count of 0 is allowed and does nothing.
    if (command == "frames") {
        int n = 0;
        if (args.size() != 1 || !parseNumber(args[0], n) || n < 0) return fail("expects a frame count");
        for (int i = 0; i < n; ++i) context_.runFrame();
        return true;
    }
    // Runs frames until no request is pending. The default of 600 frames at 16 ms or more each
    // gives the server at least 9.6 seconds. Without a pendingRequests callback the command
    // succeeds at once.
    if (command == "wait-idle") {
        int limit = 600;
        if (args.size() > 1 || (args.size() == 1 && (!parseNumber(args[0], limit) || limit < 0)))
            return fail("expects an optional frame limit");
        // A waiting frame lasts at least a real frame's time, as in a window:
        // the limit is then a time the server has, however fast frames step.
        for (int i = 0; i < limit && context_.pendingRequests && context_.pendingRequests() > 0; ++i) {
            context_.runFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        // Asked again because the loop also ends at the limit, and the last frame may have
        // finished the last request. With a limit of 0 this is the only check.
        if (context_.pendingRequests && context_.pendingRequests() > 0)
            return fail("requests still in flight after " + std::to_string(limit) + " frames");
        return true;
    }
    if (command == "tap") {
        int tag = 0;
        if (args.size() != 1 || !parseNumber(args[0], tag)) return fail("expects a tag");
        // Disabled items count as matches here, unlike in tap-if.
        return tapOnly(topMenuItems([tag](const engine::MenuItem& item) { return item.getTag() == tag; }),
                       "with tag " + args[0]);
    }
    if (command == "tap-if") {
        // For loops that play on through dialogs that may or may not be up:
        // a missing or disabled item is no fault, a frame passes instead.
        int tag = 0;
        if (args.size() != 1 || !parseNumber(args[0], tag)) return fail("expects a tag");
        const std::vector<engine::MenuItem*> items = topMenuItems(
            [tag](const engine::MenuItem& item) { return item.getTag() == tag && item.isEnabled(); });
        // Several enabled matches are still a fault, which tapOnly reports below.
        if (items.empty()) {
            if (context_.runFrame) context_.runFrame();
            return true;
        }
        return tapOnly(items, "with tag " + args[0]);
    }
    if (command == "tap-text") {
        if (rest.empty()) return fail("expects a text");
        // Compares the unsplit rest with whole captions, so inner spaces count and a part of a
        // caption does not match; expect-text, by contrast, accepts a part.
        return tapOnly(topMenuItems([&rest](const engine::MenuItem& item) {
                           const std::vector<std::string> captions = captionsOf(&item);
                           return std::find(captions.begin(), captions.end(), rest) != captions.end();
                       }),
                       "showing \"" + rest + "\"");
    }
    // Touches a raw point without looking for an item there, so it also reaches things that are
    // not menu items.
    if (command == "touch") {
        float x = 0;
        float y = 0;
        if (args.size() != 2 || !parseReal(args[0], x) || !parseReal(args[1], y))
            return fail("expects X Y in design units");
        return tapAt(x, y);
    }
    if (command == "back" || command == "menu") {
        if (!args.empty()) return fail("takes no argument");
        director->handleKey(command == "back" ? engine::KeyCode::Back : engine::KeyCode::Menu);
        context_.runFrame();
        return true;
    }
    // Sends the rest of the line as one text, inner spaces included. The focus must have been set
    // before, by the focus command or by the game itself.
    if (command == "type") {
        if (!director->getFocusedEditBox()) return fail("no edit box has the focus");
        director->handleTextInput(rest);
        context_.runFrame();
        return true;
    }
    if (command == "focus") {
        int tag = 0;
        if (args.size() != 1 || !parseNumber(args[0], tag)) return fail("expects a tag");
        engine::EditBox* found = nullptr;
        if (engine::Scene* scene = director->getRunningScene()) {
            walkDrawOrder(scene, true, [&](engine::Node* node, bool visible) {
                auto* box = dynamic_cast<engine::EditBox*>(node);
                // Each later match replaces the earlier one, so the box drawn last, on top, gets
                // the focus.
                if (box && visible && node->getTag() == tag) found = box;
            });
        }
        if (!found) return fail("no visible edit box with tag " + args[0]);
        director->setFocusedEditBox(found);
        return true;
    }
    if (command == "expect-scene") {
        int expected = 0;
        if (args.size() != 1 || !parseNumber(args[0], expected)) return fail("expects a scene number");
        // Without a sceneNumber callback the scene counts as -1.
        const int actual = context_.sceneNumber ? context_.sceneNumber() : -1;
        if (actual != expected) return fail("scene is " + std::to_string(actual));
        return true;
    }
    if (command == "expect-text") {
        if (rest.empty()) return fail("expects a text");
        if (!sceneShowsText(rest)) return fail("no visible label shows \"" + rest + "\"");
        return true;
    }
    if (command == "expect-setting" || command == "set-setting") {
        if (args.empty()) return fail("expects a key");
        if (!context_.settings) return fail("no settings store");
        const std::string& key = args[0];
        // The value is cut from the unsplit rest, so that its spaces survive. For "name A  B" the
        // key ends at 4 and the value starts at 5, giving "A  B" with both spaces. The first
        // occurrence of the key is the key itself, as it is the first word. With nothing after the
        // key the value is empty.
        const size_t valueStart = rest.find(key) + key.size();
        std::string value = valueStart < rest.size() ? rest.substr(valueStart + 1) : std::string();
        if (command == "set-setting") return setSetting(key, value);
        SettingsStore& store = *context_.settings;
        const auto type = store.typeOf(key);
        std::string actual;
        if (!type) return fail("no such setting");
        // The stored value is turned into text and compared as text, so the script has to spell it
        // the same way: an Int of 7 matches "7" but not "07".
        switch (*type) {
            case SettingsStore::Type::Int: actual = std::to_string(store.getInt(key)); break;
            case SettingsStore::Type::Bool:
                actual = store.getBool(key) ? "1" : "0";
                // Both spellings that set-setting accepts are brought to the form of the stored
                // value.
                if (value == "true") value = "1";
                if (value == "false") value = "0";
                break;
            case SettingsStore::Type::Double: {
                std::ostringstream out;
                // The stream's default format keeps six significant digits: 3.14159265 is compared
                // as "3.14159", and 0.5 matches "0.5" but not "0.50".
                out << store.getDouble(key);
                actual = out.str();
                break;
            }
            case SettingsStore::Type::String: actual = store.getString(key); break;
        }
        if (actual != value) return fail("setting is \"" + actual + "\"");
        return true;
    }
    if (command == "expect-end") {
        if (!args.empty()) return fail("takes no argument");
        if (!director->hasEnded()) return fail("the game is still running");
        return true;
    }
    if (command == "set-time") {
        long long epoch = 0;
        if (args.size() != 1 || !parseNumber(args[0], epoch) || epoch < 0) return fail("expects epoch seconds");
        // Without a setTime callback the command is accepted and has no effect.
        if (context_.setTime) context_.setTime(epoch);
        return true;
    }
    if (command == "dump") {
        // The text is kept in lastDump_ as well as printed. Having no scene is not a failure here.
        lastDump_ = director->getRunningScene() ? dumpTree(director->getRunningScene()) : "(no scene)\n";
        std::cout << lastDump_ << std::flush;
        return true;
    }
    if (command == "check-layout") {
        if (!args.empty()) return fail("takes no argument");
        // An empty text means no faults. With no running scene layoutFaults returns a message, so
        // the command fails instead of passing unchecked.
        const std::string faults = layoutFaults();
        if (!faults.empty()) return fail("layout faults:\n" + faults);
        return true;
    }
    if (command == "screenshot") {
        if (args.size() != 1) return fail("expects a file name");
        // A missing screenshot callback is a failure, so a script cannot pass without its picture.
        if (!context_.screenshot || !context_.screenshot(args[0])) return fail("could not write the screenshot");
        return true;
    }
    // A misspelt command stops the script instead of being skipped.
    return fail("unknown command");
}

// A null root gives an empty string.
std::string ScriptDriver::dumpTree(const engine::Node* root) {
    std::ostringstream out;
    if (root) dumpNode(root, 0, out);
    return out.str();
}

// Collects the visible items that pass the test, in drawing order, and keeps those under the same
// touch-swallowing layer as the last one. If a dialog and the screen below it both have an item
// with tag 5, the dialog's item alone is returned. Two matches within one layer both stay, which
// lets tapOnly report the ambiguity. The layer is chosen from the matches alone, so layers without
// a match play no part.
std::vector<engine::MenuItem*> ScriptDriver::topMenuItems(const std::function<bool(const engine::MenuItem&)>& test) {
    std::vector<engine::MenuItem*> found;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return found;
    walkDrawOrder(scene, true, [&](engine::Node* node, bool visible) {
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (item && visible && test(*item)) found.push_back(item);
    });
    if (found.empty()) return found;
    // The layer that takes the item's touches before anything below it
    // (menus swallow only the touches on their own items).
    auto owner = [](const engine::Node* node) {
        // The search starts at the parent, so the node itself is never its own owner.
        for (node = node->getParent(); node != nullptr; node = node->getParent()) {
            const auto* layer = dynamic_cast<const engine::Layer*>(node);
            if (layer && !dynamic_cast<const engine::Menu*>(node) && layer->isTouchEnabled() &&
                layer->isSwallowsTouches())
                return node;
        }
        // Null at this point: no ancestor swallows touches. Items without such a layer therefore
        // compare equal and form one group.
        return node;
    };
    // The last match was drawn last, so its owner stands for the topmost group. The list is known
    // not to be empty here, which back() requires.
    const engine::Node* top = owner(found.back());
    std::erase_if(found, [&](const engine::MenuItem* item) { return owner(item) != top; });
    return found;
}

// Gathers the texts of the item and its visible descendants as separate entries. An item with the
// labels "Buy" and "50" gives those two captions, so tap-text finds it by either, but not by "Buy
// 50". A hidden node leaves out its whole subtree; whether the ancestors of the item are visible
// is for the caller to check.
std::vector<std::string> ScriptDriver::captionsOf(const engine::Node* item) {
    std::vector<std::string> out;
    if (!item->isVisible()) return out;
    if (std::string text = textOf(item); !text.empty()) out.push_back(std::move(text));
    for (const engine::Node* child : item->getChildren()) {
        std::vector<std::string> below = captionsOf(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

// Gives one item or null. Unlike topMenuItems it does not look at layers and does not tell the
// caller about duplicates.
engine::MenuItem* ScriptDriver::findMenuItem(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::MenuItem* found = nullptr;
    if (!scene) return nullptr;
    // The last match in drawing order is the one on top.
    walkDrawOrder(scene, true, [&](engine::Node* node, bool visible) {
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        if (item && visible && item->getTag() == tag) found = item;
    });
    return found;
}

std::string ScriptDriver::layoutFaults() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    if (!scene) return "no running scene\n";
    // Checks against the director's visible rectangle, so the result depends on the current view
    // as well as on the scene.
    return engine::describeLayoutFaults(engine::checkLayout(*scene, director->getVisibleRect()));
}

// Looks for the text as a part of a single node's text; words split over two labels do not match.
// An empty text would match at the first visible node, which is why expect-text refuses it
// beforehand.
bool ScriptDriver::sceneShowsText(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    bool shown = false;
    if (!scene) return false;
    walkDrawOrder(scene, true, [&](engine::Node* node, bool visible) {
        // The walk cannot be cut short, so testing shown skips the text search once a match is
        // found.
        if (visible && !shown && textOf(node).find(text) != std::string::npos) shown = true;
    });
    return shown;
}

}  // namespace host
