// The shared steps of scene construction and destruction.
#include "game/core/VxSceneLayer.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TileMap.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"

// The order matters to derived scenes: their fields are reset before a hook can use them, and the
// hooks run here instead of in the constructor, where the overrides would not yet be reached. The
// scene number is written even when the base init fails.
bool VxSceneLayer::init() {
    nSceneNumNow = sceneNumber();
    if (!engine::Layer::init()) return false;
    resetFields();
    initMap();
    initBG();
    createMenu();
    createTtfMsg();
    setKeypadEnabled(true);
    return true;
}

VxSceneLayer::~VxSceneLayer() {
    // The keys are the names after any change for the language, as addBackground recorded them.
    for (const std::string& key : backgroundKeys_) engine::TextureCache::getInstance()->removeTextureForKey(key);
}

void VxSceneLayer::initMap() {
    engine::TileMap* map = VxFunc::loadTileMap("m00.vxt");
    // A missing map is no failure; the scene is built without it.
    if (!map) return;
    map->setAliasTexParameters();
    map->setAnchorPoint({0, 0});
    // Anchor and position are set before coverVisibleArea, which measures from where the map
    // stands and relies on growth to the right and upward.
    map->setPosition(0, -24);
    coverVisibleArea(map);
    addChild(map, backgroundZOrder() >= 2 ? 1 : 0);
}

// Takes the larger of the two ratios for both axes, so the map keeps its proportions. A map of 480
// x 344 at (0, -24), with the visible area ending at (568, 320), needs 568 / 480 = 1.18 across and
// 344 / 344 = 1 upward, so the scale is about 1.18.
void VxSceneLayer::coverVisibleArea(engine::Node* map) {
    const engine::Size size = map->getContentSize();
    // An empty map would make the divisions below divide by zero.
    if (size.width <= 0 || size.height <= 0) return;
    const engine::Rect visible = VxFunc::getVisibleRect();
    const engine::Vec2 at = map->getPosition();
    const float scale = std::max({1.0f, (visible.getMaxX() - at.x) / size.width,
                                  (visible.getMaxY() - at.y) / size.height});
    map->setScale(scale);
}

engine::Sprite* VxSceneLayer::addBackground(const std::string& pngName, bool byLanguage) {
    const std::string name = byLanguage ? VxFunc::getFileNameByLanguage(pngName) : pngName;
    engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1(name);
    if (!texture) return nullptr;
    // Recorded before the sprite is made, so the destructor removes the texture even if the sprite
    // cannot be created.
    backgroundKeys_.push_back(name);
    engine::Sprite* background = engine::Sprite::createWithTexture(texture);
    if (!background) return nullptr;
    background->setPosition(VxFunc::getCenterDesion());
    addChild(background, backgroundZOrder());
    return background;
}

engine::Label* VxSceneLayer::makeLabel(const std::string& text, int size, int sizeDelta) {
    // The font name first: reading it initialises the global state the size depends on.
    const std::string font = VxFunc::getFontName();
    return engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, sizeDelta)));
}

void VxSceneLayer::fitToWidth(engine::Label* label, float width) {
    if (!label) return;
    const float own = label->getContentSize().width;
    // A caption 120 wide on a width of 90 gets 0.75. One that fits is set back to 1, which also
    // undoes an earlier reduction, and the test for own above 0 guards the division.
    label->setScale(own > width && own > 0 ? width / own : 1.0f);
}

// Returns null when there is no menu or the item cannot be made. A caption that cannot be made
// leaves a working button without text.
engine::MenuItem* VxSceneLayer::addCaptionedButton(engine::Menu* menu, int tag, const ButtonPictures& pictures,
                                                   int text, int size, engine::MenuCallback callback) {
    // Above the item's own pictures, clear of its edges.
    constexpr int kCaptionZOrder = 3;
    constexpr float kCaptionMargin = 4;
    if (!menu) return nullptr;
    auto* item = engine::MenuItemImage::create(pictures.normal, pictures.pressed, pictures.disabled,
                                               std::move(callback));
    if (!item) return nullptr;
    item->setTag(tag);
    if (text > 0) {
        if (engine::Label* caption = makeLabel(VxFunc::getDataEnv(text), size, 3)) {
            caption->setColor(VxFunc::getMainColor());
            const engine::Size box = item->getContentSize();
            caption->setPosition(box.width / 2, box.height / 2);
            // The margin is shared by both sides: on a button 100 wide the caption may take 96,
            // which leaves 2 free at each end.
            fitToWidth(caption, box.width - kCaptionMargin);
            item->addChild(caption, kCaptionZOrder);
        }
    }
    menu->addChild(item);
    return item;
}
