// The narrow interface a platform implements to show the engine's frames and
// feed it input. The engine never names a window system; a backend never sees
// a node. See engine/backend/headless for the template of a backend.
//
// Coordinates given to a backend are window pixels: origin at the top left,
// y down. The director turns design units into window pixels with the
// no-border fit before anything reaches the backend.
#pragma once

#include <string>

#include "engine/Geometry.h"

namespace engine {

class Image;
class Texture;

// One textured (or solid) quadrilateral. Corner i shows texture coordinate
// uv[i]; the corners run top-left, top-right, bottom-right, bottom-left of the
// picture as it should appear, so flips and sheet rotation are already folded
// into the texture coordinates. Draw it as the triangles (0,1,2) and (0,2,3).
struct Quad {
    Texture* texture = nullptr;  // null: fill with color
    Vec2 corners[4];             // window pixels
    Vec2 uv[4];                  // 0..1 across the texture, v down
    Color4B color;               // multiplies the texels; a is the opacity
};

enum class InputEventType {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    KeyBack,
    KeyMenu,
    TextInput,   // text: UTF-8 typed by the user
    Backspace,
    Return,
    Resized,     // size: the new window size in pixels
    Background,  // the application was hidden or minimised
    Foreground,
    Quit,
};

struct InputEvent {
    InputEventType type = InputEventType::Quit;
    int touchId = 0;
    Vec2 point;  // window pixels, for touches
    std::string text;
    Size size;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The drawable size in pixels.
    virtual Size getFrameSize() const = 0;

    // Starts a frame cleared to the colour.
    virtual void beginFrame(const Color4B& clear) = 0;
    // Draws one quad with source-over blending (straight alpha). A texture's
    // pixels may have changed since they were last seen: compare
    // Texture::getVersion() with the uploaded copy kept in its backend handle.
    // Textures marked nearest-neighbour are sampled without smoothing.
    virtual void drawQuad(const Quad& quad) = 0;
    // Limits drawing to a window rectangle (x, y is its top-left corner),
    // intersected with the clip already in force; popClip restores it.
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;
    // Finishes the frame and shows it.
    virtual void endFrame() = 0;

    // The last finished frame as an image; false when the backend keeps none.
    virtual bool readPixels(Image& out) = 0;

    // The next pending input event; false when there is none.
    virtual bool pollEvent(InputEvent& event) = 0;
};

}  // namespace engine
