// Placing, growing in, popups and the report shared by the game's panels.
#include "game/ui/VxPanel.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/core/VxFunc.h"
#include "game/ui/PopMsgLayer.h"

VxPanel::~VxPanel() = default;

bool VxPanel::initWithBackground(const std::string& background) {
    if (!engine::Layer::init()) return false;
    if (engine::Texture* texture = VxFunc::addToSharedTextureCacheVX1(background))
        m_pBackground = engine::Sprite::createWithTexture(texture);
    else
        m_pBackground = engine::Sprite::create(background);
    if (!m_pBackground) return false;
    setContentSize(m_pBackground->getContentSize());
    // Above the opener's menus, whose page buttons stay enabled.
    setTouchPriority(PopMsgLayer::kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

engine::Label* VxPanel::gameLabel(const std::string& text, int size) {
    // The font name first: reading it sets the language the size depends on.
    const std::string font = VxFunc::getFontName();
    return engine::Label::create(text, font, static_cast<float>(VxFunc::getFontSizeVX(size, 1)));
}

void VxPanel::onEnter() {
    if (!m_bLaidOut) {
        m_bLaidOut = true;
        const float w = getContentSize().width;
        const float h = getContentSize().height;
        float cx = VxFunc::left().x + w / 2;
        if (m_nAlignX == 1) cx = VxFunc::center().x;
        if (m_nAlignX == 2) cx = VxFunc::right().x - w / 2;
        float cy = VxFunc::top().y - h / 2;
        if (m_nAlignY == 1) cy = VxFunc::center().y;
        if (m_nAlignY == 2) cy = VxFunc::bottom().y + h / 2;
        setPosition(cx - w / 2, cy - h / 2);
        m_pBackground->setPosition(w / 2, h / 2);
        addChild(m_pBackground.get(), 0);
        build();
        setScale(0);
        runAction(engine::ScaleTo::create(0.5f, 1));
    }
    engine::Layer::onEnter();
}

void VxPanel::onExit() {
    // A popup left behind must not call into a panel that is gone.
    if (m_pPopup) m_pPopup->setCallbackFunc(nullptr);
    engine::Layer::onExit();
}

bool VxPanel::onTouchBegan(const engine::Touch& /*touch*/) {
    return true;
}

void VxPanel::finish(int tag, engine::Node* node) {
    if (m_bFinished) return;
    m_bFinished = true;
    engine::RefPtr<VxPanel> keep(this);
    if (!node) {
        node = engine::Node::create();
        node->setTag(tag);
    }
    engine::RefPtr<engine::Node> keepNode(node);
    if (m_callback) {
        const Callback callback = m_callback;
        callback(node);
    }
    removeFromParent();
}

void VxPanel::addAbove(engine::Node* node) {
    engine::Node* parent = getParent() ? getParent() : this;
    parent->addChild(node, std::max(getZOrder() + 1, kPopupZOrder));
}

void VxPanel::showPopup(PopMsgLayer* popup, std::function<void(int)> handler) {
    m_bPopupOpen = true;
    m_popupHandler = std::move(handler);
    m_pPopup = popup;
    setMenusEnabled(false);
    popup->setUseKind(PopMsgLayer::kUseCallback);
    // The first report counts: a button, or the closing itself when Back took the popup away.
    popup->setCallbackFunc([this](engine::Node* node) {
        if (!m_bPopupOpen) return;
        m_bPopupOpen = false;
        m_pPopup.reset();
        const std::function<void(int)> next = std::move(m_popupHandler);
        m_popupHandler = nullptr;
        if (next) next(node ? node->getTag() : PopMsgLayer::kClosedTag);
    });
    addAbove(popup);
}
