// The interface pieces of the common sheet: buttons in their normal, pressed
// and disabled forms, frames, dialog panels, marks, arrows and the check mark.
#pragma once

#include <vector>

#include "artgen/Picture.h"

namespace artgen {

enum class ButtonState { Normal, Pressed, Disabled };

struct ButtonStyle {
    Color face;
    Color trim = pal::goldLight;
    float radius = 6;
};

class InterfaceArt {
public:
    // Every picture of the common interface sheet.
    static std::vector<Picture> pictures();

    // A plain button face; the building block of every button family.
    static Canvas button(int w, int h, const ButtonStyle& style, ButtonState state);
    // A framed panel on parchment (dialogs, layers).
    static Canvas parchmentPanel(int w, int h, Color frame, unsigned seed);
    // A dark lacquered panel with a gold rim (panels that carry bright text).
    static Canvas lacquerPanel(int w, int h, Color face, unsigned seed);
};

}  // namespace artgen
