// Targeted touches with priority and swallowing; menus, dialogs and keys.
#include "EngineTest.h"

using namespace engine;
using namespace enginetest;

namespace {

// A modal layer like the game's dialog: priority -128, swallows every touch.
struct Dialog : Layer {
    int touches = 0;
    int backs = 0;
    // The tests create the dialog and set nothing more on it, so its priority, swallowing and key
    // handling are all switched on here.
    bool init() override {
        Layer::init();
        setTouchPriority(-128);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // Returning true claims the touch, and with swallowing on, that keeps it from the handlers
    // after this one. The counter shows whether a touch got as far as the dialog.
    bool onTouchBegan(const Touch&) override {
        ++touches;
        return true;
    }
    void keyBackClicked() override {
        ++backs;
        // The dialog leaves the tree while the key is still being handed round, so the dispatcher
        // has to cope with its list changing under it.
        removeFromParent();
    }
};

// Writes each call to a shared log as the name plus b, m or e for began, moved and ended, or the
// key's name. One string then shows both who was called and in what order. The log pointer must be
// set before the first event.
struct Recorder : Layer {
    std::string* log;
    std::string name;
    bool claim = true;
    bool onTouchBegan(const Touch&) override {
        *log += name + "b ";
        // The began call is already logged at this point, so a handler that declines still shows
        // that it was asked.
        return claim;
    }
    void onTouchMoved(const Touch&) override { *log += name + "m "; }
    void onTouchEnded(const Touch&) override { *log += name + "e "; }
    void keyBackClicked() override { *log += name + "back "; }
    void keyMenuClicked() override { *log += name + "menu "; }
};

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
        scene = runScene();
        Image white;
        white.initWithRgba(40, 20, std::vector<uint8_t>(40 * 20 * 4, 255));
        // The pictures are cached under the names that the buttons ask for, so no picture files
        // are needed. They are 40 x 20, which also gives each button its touch area.
        TextureCache::getInstance()->addImage("btn.png", white);
        TextureCache::getInstance()->addImage("btnp.png", white);
    }
    MenuItemImage* button(int tag, Vec2 at) {
        // The tag is read when the button fires, not when it is made, so setting it after creation
        // works.
        MenuItemImage* item = MenuItemImage::create("btn.png", "btnp.png", [this](Ref* sender) {
            pressed.push_back(static_cast<Node*>(sender)->getTag());
        });
        item->setTag(tag);
        item->setPosition(at);
        return item;
    }
    // The recorder is not added to the scene here. The caller does that, because the parent, z and
    // order of adding are what several tests are about.
    Recorder* recorder(std::string name, int priority, bool swallows) {
        auto* r = createAutoreleased<Recorder>();
        r->log = &journal;
        r->name = std::move(name);
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallows);
        r->setTouchEnabled(true);
        return r;
    }
    Scene* scene = nullptr;
    std::vector<int> pressed;
    std::string journal;
};

}  // namespace

TEST_F(TouchTest, AMenuActivatesTheItemReleasedOn) {
    Menu* menu = Menu::create(button(9981, Vec2(100, 100)), button(9982, Vec2(200, 100)));
    scene->addChild(menu, 3);
    tap(Vec2(100, 100));
    // Five units off the centre each way is still inside the 40 x 20 button.
    tap(Vec2(205, 95));
    tap(Vec2(150, 100));  // between the buttons
    EXPECT_EQ(pressed, (std::vector<int>{9981, 9982}));

    // Pressed picture while held; sliding off and releasing elsewhere does nothing.
    auto* item = static_cast<MenuItemImage*>(menu->getChildByTag(9981));
    director().handleTouch(TouchPhase::Began, 1, Vec2(100, 100));
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // This point is the centre of the other button. The touch belongs to the item it began on, so
    // neither fires on release and the count stays at 2.
    director().handleTouch(TouchPhase::Moved, 1, Vec2(200, 100));
    EXPECT_FALSE(item->isSelected());
    director().handleTouch(TouchPhase::Ended, 1, Vec2(200, 100));
    EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(TouchTest, DisabledItemsHiddenItemsAndDisabledMenusDoNotFire) {
    Menu* menu = Menu::create(button(1, Vec2(100, 100)), button(2, Vec2(200, 100)), button(3, Vec2(300, 100)));
    scene->addChild(menu);
    // The first item is disabled and the second hidden, so of the three taps below only the one on
    // the third item fires.
    static_cast<MenuItem*>(menu->getChildByTag(1))->setEnabled(false);
    menu->getChildByTag(2)->setVisible(false);
    tap(Vec2(100, 100));
    tap(Vec2(200, 100));
    tap(Vec2(300, 100));
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    menu->setEnabled(false);
    tap(Vec2(300, 100));
    // Enabled again so that being hidden is the one reason left for the last tap to do nothing.
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(Vec2(300, 100));
    EXPECT_EQ(pressed, (std::vector<int>{3}));
}

TEST_F(TouchTest, ADialogOverAMenuTakesTheTouchAndTheMenuDoesNotFire) {
    scene->addChild(Menu::create(button(9981, Vec2(100, 100))), 3);
    // The dialog keeps the menu quiet by its priority and swallowing; the tap lands exactly on the
    // button below it.
    auto* dialog = createAutoreleased<Dialog>();
    scene->addChild(dialog, 10);
    tap(Vec2(100, 100));
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(dialog->touches, 1);

    // The dialog's own buttons still work: they registered after the dialog.
    Menu* own = Menu::create(button(1, Vec2(240, 60)));
    dialog->addChild(own);
    tap(Vec2(240, 60));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    // The dialog's own menu takes the touch before the dialog is asked, so the count stays at 1.
    EXPECT_EQ(dialog->touches, 1);

    // A menu the scene builds while the dialog is open stays below it.
    scene->addChild(Menu::create(button(6001, Vec2(300, 200))), 3);
    // This menu is registered after the dialog, yet being newer does not put it ahead: the dialog
    // takes the tap and its count goes to 2.
    tap(Vec2(300, 200));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    EXPECT_EQ(dialog->touches, 2);

    // Gone, the scene's menus answer again.
    dialog->removeFromParent();
    tap(Vec2(100, 100));
    tap(Vec2(300, 200));
    EXPECT_EQ(pressed, (std::vector<int>{1, 9981, 6001}));
}

// Lower numbers are asked first, so the order is -5, 0, 10 whatever the order of adding. Nobody
// swallows, so all three claim the same touch. A tap sends began and ended with no move between.
TEST_F(TouchTest, PriorityOrderAndSwallowing) {
    scene->addChild(recorder("low", 10, false));
    scene->addChild(recorder("high", -5, false));
    scene->addChild(recorder("mid", 0, false));
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, "highb midb lowb highe mide lowe ");

    journal.clear();
    // At -1 the wall comes after "high" and before "mid" and "low". Once it claims the touch,
    // those two get no call, not even for the end.
    Recorder* wall = recorder("wall", -1, true);
    scene->addChild(wall);
    director().handleTouch(TouchPhase::Began, 3, Vec2(1, 1));
    director().handleTouch(TouchPhase::Moved, 3, Vec2(2, 2));
    director().handleTouch(TouchPhase::Ended, 3, Vec2(2, 2));
    EXPECT_EQ(journal, "highb wallb highm wallm highe walle ");

    // A swallowing handler that does not claim lets the touch through.
    journal.clear();
    // Swallowing takes effect only with a claim. The wall is still asked and logged, but the touch
    // goes on to "mid" and "low", and the wall gets no end.
    wall->claim = false;
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, "highb wallb midb lowb highe mide lowe ");
}

TEST_F(TouchTest, EqualPrioritiesGoToWhatIsDrawnOnTop) {
    Recorder* back = recorder("back", 0, false);
    Recorder* front = recorder("front", 0, false);
    Recorder* under = recorder("under", 0, false);
    scene->addChild(front, 5);
    scene->addChild(back, 1);  // registered later, drawn below
    Recorder* child = recorder("child", 0, false);
    Recorder* behind = recorder("behind", 0, false);
    // A child at z 0 is drawn over its parent and one at -1 under it, so with equal priorities the
    // touch meets child, front, behind, and then the two layers at z 1. Nobody swallows, so the
    // log shows the full order.
    front->addChild(child, 0);
    front->addChild(behind, -1);
    scene->addChild(under, 1);  // same z as back, added later: above it
    director().handleTouch(TouchPhase::Began, 1, Vec2(1, 1));
    EXPECT_EQ(journal, "childb frontb behindb underb backb ");
}

TEST_F(TouchTest, OnlyClaimersGetTheRestOfATouch) {
    Recorder* a = recorder("a", 0, false);
    a->claim = false;
    scene->addChild(a);
    scene->addChild(recorder("b", 1, false));
    // Both are asked at the start, "a" first by priority. It declines, so the move and the end go
    // to "b" alone.
    director().handleTouch(TouchPhase::Began, 1, Vec2(1, 1));
    director().handleTouch(TouchPhase::Moved, 1, Vec2(1, 2));
    director().handleTouch(TouchPhase::Ended, 1, Vec2(1, 2));
    // A move or end that never began goes nowhere.
    director().handleTouch(TouchPhase::Ended, 9, Vec2(1, 2));
    EXPECT_EQ(journal, "ab bb bm be ");
}

TEST_F(TouchTest, AMenuCallbackMayRemoveTheMenuAndReplaceTheScene) {
    // Declared before the item because the callback captures it by reference; it is filled in once
    // the menu exists, well before the first tap.
    Menu* menu = nullptr;
    MenuItemImage* item = MenuItemImage::create("btn.png", "btnp.png", [&](Ref*) {
        menu->removeFromParent();
        director().replaceScene(Scene::create());
        pressed.push_back(1);
    });
    item->setPosition(100, 100);
    menu = Menu::create(item);
    scene->addChild(menu);
    frames(1);
    tap(Vec2(100, 100));
    // The menu was removed by the first tap, so the same spot no longer fires and the list keeps
    // one entry.
    tap(Vec2(100, 100));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    frames(1);
    // The new scene is in place after a frame has run. The old pointer is just compared, never
    // followed, since that scene may be gone by then.
    EXPECT_NE(director().getRunningScene(), scene);
}

TEST_F(TouchTest, HandlerRemovedDuringADispatchGetsNothingMore) {
    Recorder* first = recorder("first", 0, false);
    Recorder* second = recorder("second", 1, false);
    scene->addChild(first);
    scene->addChild(second);
    struct Remover : Layer {
        Node* victim;
        bool onTouchBegan(const Touch&) override {
            // At priority -1 this runs before both recorders, so the third handler of the same
            // dispatch is removed before its turn. Returning false lets the touch go on to
            // "first", while "second" must log nothing.
            victim->removeFromParent();
            return false;
        }
    };
    auto* remover = createAutoreleased<Remover>();
    remover->victim = second;
    remover->setTouchPriority(-1);
    remover->setTouchEnabled(true);
    scene->addChild(remover);
    tap(Vec2(1, 1));
    EXPECT_EQ(journal, "firstb firste ");
}

TEST_F(TouchTest, MenusInsideAScrollViewIgnoreTouchesOutsideTheView) {
    ScrollView* view = ScrollView::create(Size(200, 50));
    view->setPosition(0, 0);
    view->setContainerSize(Size(200, 200));
    // The container is 200 high but the view shows 50, so the item at y 25 is in sight and the one
    // at 125 is above the view's top edge.
    Menu* menu = Menu::create(button(6001, Vec2(100, 25)), button(6002, Vec2(100, 125)));
    menu->setContentSize(Size(200, 200));
    view->getContainer()->addChild(menu);
    scene->addChild(view);
    tap(Vec2(100, 25));
    tap(Vec2(100, 125));  // the second slot is drawn outside the view: clipped away
    EXPECT_EQ(pressed, (std::vector<int>{6001}));
}

TEST_F(TouchTest, BackAndMenuKeysReachEveryKeypadLayerInOrder) {
    auto* first = recorder("s", 0, false);
    // The second recorder does not switch keys on, and its name never appears in the log.
    first->setKeypadEnabled(true);
    scene->addChild(first);
    auto* deaf = recorder("deaf", 0, false);
    scene->addChild(deaf);
    auto* dialog = createAutoreleased<Dialog>();
    scene->addChild(dialog, 10);
    director().handleKey(KeyCode::Back);
    // The first press reaches both the recorder and the dialog above it: a key goes to each
    // listening layer, with no swallowing. This second press finds just the recorder left.
    director().handleKey(KeyCode::Back);  // the dialog closed itself on the first
    director().handleKey(KeyCode::Menu);
    EXPECT_EQ(journal, "sback sback smenu ");
    EXPECT_EQ(dialog->backs, 1);
    // Leaving the scene also took the dialog off the key list, so one layer remains.
    EXPECT_EQ(director().getKeypadDispatcher()->getLayerCount(), 1u);
}

TEST_F(TouchTest, WindowTouchesAreMappedWithTheNoBorderFit) {
    director().setFrameSize(1920, 1080);
    // This gives the design area the window's shape, about 568.9 x 320, so both directions share
    // the scale 1080 / 320 = 3.375.
    director().setDesignResolutionSize(1920.0f / 1080 * 320 * 1.0f, 320, ResolutionPolicy::NoBorder);
    scene->addChild(Menu::create(button(5, Vec2(100, 100))));
    // Going to the window and back must give the same point, within a small tolerance for rounding
    // in the floats.
    const Vec2 window = director().convertDesignToWindow(Vec2(100, 100));
    EXPECT_TRUE(director().convertWindowToDesign(window).fuzzyEquals(Vec2(100, 100), 1e-3f));
    // Top-left window pixel is the top-left of the visible area.
    const Vec2 corner = director().convertWindowToDesign(Vec2(0, 0));
    const Vec2 origin = director().getVisibleOrigin();
    EXPECT_TRUE(corner.fuzzyEquals(Vec2(origin.x, origin.y + director().getVisibleSize().height), 1e-3f));
    // These calls take window positions and must convert them before the hit test; the button sits
    // at the design point (100, 100), not at the window point.
    director().handleWindowTouch(TouchPhase::Began, 1, window);
    director().handleWindowTouch(TouchPhase::Ended, 1, window);
    EXPECT_EQ(pressed, (std::vector<int>{5}));
}
