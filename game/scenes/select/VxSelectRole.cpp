// The modal form of team selection: grows in, swallows touches, reports back.
#include "game/scenes/select/VxSelectRole.h"

#include "engine/Actions.h"
#include "engine/Node.h"
#include "game/core/GlobalState.h"
#include "game/core/VxFunc.h"

// Bound into the one global state, so a test reset clears it too.
int& VxSelectRole::sm_nUseKind = VxFunc::state().selectRoleUseKind;

VxSelectRole* VxSelectRole::create() {
    return engine::createAutoreleased<VxSelectRole>();
}

bool VxSelectRole::init() {
    // The province scene's number, before this screen writes its own.
    m_nSceneBefore = nSceneNumNow;
    return SelectScene::init();
}

void VxSelectRole::onEnter() {
    if (!m_bShown) {
        m_bShown = true;
        setTouchPriority(kTouchPriority);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        setScale(0);
        runAction(engine::ScaleTo::create(0.5f, 1));
    }
    SelectScene::onEnter();
}

void VxSelectRole::close(int tag) {
    if (m_bClosed) return;
    m_bClosed = true;
    engine::RefPtr<VxSelectRole> keep(this);
    nSceneNumNow = m_nSceneBefore;
    if (m_callback) {
        engine::Node* node = engine::Node::create();
        node->setTag(tag);
        const Callback callback = m_callback;
        callback(node);
    }
    removeFromParent();
}

void VxSelectRole::leave() {
    close(kNoChange);
}

void VxSelectRole::leaveAfterSave() {
    close(getUseKind());
}

void VxSelectRole::leaveAfterProvinceSave() {
    VxFunc::setGInt(GInt::Province, getUseKind() / 10);
    // The province scene recounts the list it hears of: 1 defence, 2 attack.
    close(getUseKind() % 10);
}
