// Draws nodes into an image on the CPU, so it works without a window: used to
// turn each frame of a sprite sheet into a picture of its own. The image has
// the given size; design point (0, 0) is its lower-left corner.
#pragma once

#include <memory>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

class Node;
class Sprite;
class SoftwareCanvas;

class RenderTexture : public Ref {
public:
    RenderTexture();
    // Null for a size that is not positive or too large for an image.
    static RenderTexture* create(int width, int height);
    bool init(int width, int height);
    ~RenderTexture() override;

    void clear(const Color4B& color);
    // Draws the node and its children with the node's own transform.
    void draw(Node* node);
    Image toImage() const;
    Texture* toTexture() const;
    int getWidth() const;
    int getHeight() const;

    // The sprite drawn with anchor (0, 0) at (0, 0) into an image of its content
    // size; the sprite's anchor and position are restored. An empty image for an
    // empty sprite.
    static Image spriteToImage(Sprite* sprite);

private:
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}  // namespace engine
