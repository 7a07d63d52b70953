// Input through the SDL backend: mouse clicks land on the design point the
// no-border fit shows there, the Back and menu keys, typing and composing
// into an edit box, and minimise/restore as background/foreground.
#include <SDL2/SDL.h>

#include "SdlTestSupport.h"

namespace sdltest {
namespace {

// Records the touches and keys that reach it.
class Recorder : public Layer {
public:
    static Recorder* create() { return createAutoreleased<Recorder>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // Returning true claims the touch, which is what makes its end or cancellation reach this
    // layer as well.
    bool onTouchBegan(const Touch& touch) override {
        began.push_back(touch.getLocation());
        return true;
    }
    void onTouchEnded(const Touch& touch) override { ended.push_back(touch.getLocation()); }
    void onTouchCancelled(const Touch&) override { ++cancelled; }
    void keyBackClicked() override { ++backs; }
    void keyMenuClicked() override { ++menus; }

    // Positions are kept in design coordinates, in order of arrival, so tests can compare both the
    // count and the place.
    std::vector<Vec2> began;
    std::vector<Vec2> ended;
    int cancelled = 0;
    int backs = 0;
    int menus = 0;
};

// SDL copies the event into its queue, so callers may change and push the same variable again. A
// failed push ends this helper but not the calling test, although the test is still marked as
// failed.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Coordinates are window pixels counted from the top left with y downwards. The `which` field
// stays 0, so the event counts as a real mouse and not as one SDL made from a finger.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    push(event);
}

// Sends the key-down alone, with no matching key-up. Nothing is handled until the test polls the
// backend.
void pushKey(SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat ? 1 : 0;
    push(event);
}

void pushWindow(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    push(event);
}

// Typed and composing text live in different members of the event union, so the target depends on
// the type. Text longer than the event's buffer is cut and still terminated.
void pushText(Uint32 type, const char* text) {
    SDL_Event event{};
    event.type = type;
    char* target = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    SDL_strlcpy(target, text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    push(event);
}

class SdlInputTest : public SdlFixture {
protected:
    // The base set-up has to come first because the recorder is added to its scene.
    void SetUp() override {
        SdlFixture::SetUp();
        attachRecorder();
    }
    // Tests that call start() themselves attach again afterwards, so `recorder` then points to a
    // fresh layer with zero counts in the current scene.
    void attachRecorder() {
        recorder = Recorder::create();
        scene->addChild(recorder);
    }
    // The design resolution the game picks for a frame, as at launch.
    void fitLikeTheGame(int width, int height) {
        // The design area keeps the 3:2 shape and grows by the ratio of the two scales. For 1920 x
        // 1080, sx is 4 and sy is 3.375, so r is 1.185 and 480 x 320 becomes 568.9 x 379.3. A 3:2
        // frame gives r = 1 and keeps 480 x 320.
        start(width, height);
        const float sx = float(width) / 480, sy = float(height) / 320;
        const float r = std::max(sx, sy) / std::min(sx, sy);
        director()->setDesignResolutionSize(480 * r, 320 * r, ResolutionPolicy::NoBorder);
        attachRecorder();
    }
    Recorder* recorder = nullptr;
};

// One click and the point it must reach. Pixels count from the top left with y down, design points
// from the bottom left with y up, so pixel y 0 pairs with the largest visible design y.
struct FitCase {
    const char* name;
    int frameW, frameH;
    int pixelX, pixelY;
    float designX, designY;
};

class NoBorderFit : public SdlInputTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(NoBorderFit, ClickAtAWindowPixelLandsOnTheDesignPoint) {
    const FitCase& c = GetParam();
    fitLikeTheGame(c.frameW, c.frameH);
    // Press and release wait in the queue together, and one poll must deliver both in order.
    pushMouse(SDL_MOUSEBUTTONDOWN, c.pixelX, c.pixelY);
    pushMouse(SDL_MOUSEBUTTONUP, c.pixelX, c.pixelY);
    backend->pollEvents();
    ASSERT_EQ(recorder->began.size(), 1u);
    ASSERT_EQ(recorder->ended.size(), 1u);
    // For wide_top_left the fit scale is 1920 / 568.9 = 3.375, so 320 of the 379.26 design units
    // are visible. Half the rest, 29.63, is cut off below, which puts the top edge at 349.63. The
    // tolerance covers the rounding in the table.
    EXPECT_NEAR(recorder->began[0].x, c.designX, 0.05);
    EXPECT_NEAR(recorder->began[0].y, c.designY, 0.05);
}

// 16:9: design 568.9 x 379.3 seen through 568.9 x 320 (y from 29.63 to 349.63).
// 4:3: design 540 x 360 seen through 480 x 360 (x from 30 to 510).
INSTANTIATE_TEST_SUITE_P(Frames, NoBorderFit,
                         ::testing::Values(FitCase{"wide_top_left", 1920, 1080, 0, 0, 0.0f, 349.63f},
                                           FitCase{"wide_centre", 1920, 1080, 960, 540, 284.44f, 189.63f},
                                           FitCase{"wide_bottom_right", 1920, 1080, 1920, 1080, 568.89f,
                                                   29.63f},
                                           FitCase{"narrow_top_left", 1024, 768, 0, 0, 30.0f, 360.0f},
                                           FitCase{"narrow_centre", 1024, 768, 512, 384, 270.0f, 180.0f},
                                           FitCase{"narrow_bottom_right", 1024, 768, 1024, 768, 510.0f, 0.0f},
                                           FitCase{"exact_3_2", 960, 640, 480, 160, 240.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The design size is set once for the wide frame and must survive the resize; just the scale and
// the cut-off edges change. The centre pixel therefore still maps to half of 568.9 x 379.3.
TEST_F(SdlInputTest, ResizeRefitsTheDesignArea) {
    fitLikeTheGame(1920, 1080);
    backend->setWindowSize(1024, 768);
    backend->pollEvents();
    EXPECT_EQ(director()->getFrameSize(), Size(1024, 768));
    // The design area stays 568.9 x 379.3; it now fills the height (scale 2.025).
    pushMouse(SDL_MOUSEBUTTONDOWN, 512, 384);
    pushMouse(SDL_MOUSEBUTTONUP, 512, 384);
    backend->pollEvents();
    ASSERT_EQ(recorder->began.size(), 1u);
    EXPECT_NEAR(recorder->began[0].x, 284.44f, 0.05);
    EXPECT_NEAR(recorder->began[0].y, 189.63f, 0.05);
    // A frame is drawn as well, to show that the output takes the new size and not just the input
    // mapping.
    const Image shot = frame();
    EXPECT_EQ(shot.width(), 1024);
    EXPECT_EQ(shot.height(), 768);
}

// Three events that must not start or end a touch are queued together: a right press, a left
// release with no left press before it, and a left press that SDL derived from a finger.
TEST_F(SdlInputTest, OnlyTheLeftButtonTouchesAndUpWithoutDownIsIgnored) {
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    push(right);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    SDL_Event synthetic{};
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.button = SDL_BUTTON_LEFT;
    // SDL marks mouse events it makes from touches with this ID. Fingers are handled from their
    // own events, so accepting these too would report one tap twice.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    push(synthetic);
    backend->pollEvents();
    EXPECT_TRUE(recorder->began.empty());
    EXPECT_TRUE(recorder->ended.empty());
}

// SDL gives finger positions as fractions of the window from the top left. Here 0.25 of the width
// is design x 120 out of 480, and 0.5 of the height is y 160 out of 320.
TEST_F(SdlInputTest, FingersAreTouchesInFramePixels) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    push(finger);
    // Only the type changes, so the release carries the same finger ID and position as the press.
    finger.type = SDL_FINGERUP;
    push(finger);
    backend->pollEvents();
    ASSERT_EQ(recorder->began.size(), 1u);
    EXPECT_NEAR(recorder->began[0].x, 120, 0.01);
    EXPECT_NEAR(recorder->began[0].y, 160, 0.01);
    EXPECT_EQ(recorder->ended.size(), 1u);
}

// One key press with the number of Back and menu calls it must cause.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    bool repeat;
    Uint16 mod;
    int backs;
    int menus;
};

class Keys : public SdlInputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, ReachTheSceneAsBackAndMenu) {
    const KeyCase& c = GetParam();
    pushKey(c.sym, c.repeat, c.mod);
    backend->pollEvents();
    EXPECT_EQ(recorder->backs, c.backs);
    EXPECT_EQ(recorder->menus, c.menus);
}

// Holding Escape must not go back again and again, so its repeat counts zero. Return does nothing
// in the scene when no edit box has the focus.
INSTANTIATE_TEST_SUITE_P(Cases, Keys,
                         ::testing::Values(KeyCase{"escape", SDLK_ESCAPE, false, KMOD_NONE, 1, 0},
                                           KeyCase{"backspace", SDLK_BACKSPACE, false, KMOD_NONE, 1, 0},
                                           KeyCase{"androidBack", SDLK_AC_BACK, false, KMOD_NONE, 1, 0},
                                           KeyCase{"heldEscape", SDLK_ESCAPE, true, KMOD_NONE, 0, 0},
                                           KeyCase{"f1", SDLK_F1, false, KMOD_NONE, 0, 1},
                                           KeyCase{"letter", SDLK_a, false, KMOD_NONE, 0, 0},
                                           KeyCase{"returnWithoutBox", SDLK_RETURN, false, KMOD_NONE, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts how often Return finishes the input, the one box event these tests look at.
class BoxDelegate : public EditBoxDelegate {
public:
    void editBoxReturn(EditBox*) override { ++returns; }
    int returns = 0;
};

class EditBoxInput : public SdlInputTest {
protected:
    // The box is 200 x 30 around (240, 200), so it covers x 140 to 340 and y 185 to 215. The
    // composition test relies on these edges.
    void SetUp() override {
        SdlInputTest::SetUp();
        box = EditBox::create(Size(200, 30));
        box->setFont("DejaVuSans", 16);
        box->setPosition(240, 200);
        box->setDelegate(&delegate);
        scene->addChild(box);
        // A failed assertion in SetUp keeps the test body from running, so each test starts with a
        // focused box.
        ASSERT_TRUE(box->focus());
        backend->pollEvents();  // text input starts with the focus
    }
    EditBox* box = nullptr;
    // The box is handed the address of this object, so it is a member of the fixture and not a
    // local of SetUp.
    BoxDelegate delegate;
};

// "ab" and "c" make "abc", and two Backspaces leave "a". Unlike a held Escape, a repeated
// Backspace has to act, and neither press may count as Back while the box has the focus.
TEST_F(EditBoxInput, TypingBackspaceAndReturnGoToTheBoxNotTheScene) {
    pushText(SDL_TEXTINPUT, "ab");
    pushText(SDL_TEXTINPUT, "c");
    pushKey(SDLK_BACKSPACE);
    pushKey(SDLK_BACKSPACE, true);  // held down keeps deleting
    backend->pollEvents();
    EXPECT_EQ(box->getText(), "a");
    EXPECT_EQ(recorder->backs, 0);
    pushKey(SDLK_RETURN);
    backend->pollEvents();
    EXPECT_EQ(delegate.returns, 1);
    EXPECT_EQ(recorder->backs, 0);
}

// No composition is running here, so Escape goes past the box to the scene.
TEST_F(EditBoxInput, EscapeIsStillBackWhileTyping) {
    pushKey(SDLK_ESCAPE);
    backend->pollEvents();
    EXPECT_EQ(recorder->backs, 1);
}

TEST_F(EditBoxInput, TextWithoutAFocusedBoxIsDropped) {
    box->unfocus();
    pushText(SDL_TEXTINPUT, "zz");
    pushKey(SDLK_BACKSPACE);
    backend->pollEvents();
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(recorder->backs, 1);  // Backspace is Back again
}

TEST_F(EditBoxInput, CompositionIsShownBesideTheBoxUntilCommitted) {
    // Taken with the box already focused, so the later differences come from the composition and
    // not from the focus.
    const Image before = frame();
    pushText(SDL_TEXTEDITING, "ni");
    backend->pollEvents();
    const Image composing = frame();
    // Nothing reaches the box until the IME commits.
    EXPECT_EQ(box->getText(), "");
    // Keys belong to the IME while it composes: Backspace deletes nothing, Escape cancels.
    pushKey(SDLK_BACKSPACE);
    backend->pollEvents();
    EXPECT_EQ(recorder->backs, 0);

    // Every pixel of the window is compared with tolerance 0, so even the slightest change counts.
    int changed = 0;
    for (int y = 0; y < composing.height(); ++y)
        for (int x = 0; x < composing.width(); ++x)
            changed += near(pixel(before, x, y), pixel(composing, x, y), 0) ? 0 : 1;
    // A minimum is required first; otherwise the comparison below would also pass with nothing
    // drawn, as 0 equals 0.
    EXPECT_GT(changed, 100);
    // The panel sits just below the box (design y 185 and down, window y 270 and down).
    int below = 0;
    // wy turns design y upside down, so 185 gives the upper row 270 and 150 the lower limit 340.
    // With x from 280 to 679 this is a strip as wide as the box, directly under it.
    for (int y = wy(185); y < wy(150); ++y)
        for (int x = wx(140); x < wx(340); ++x)
            below += near(pixel(before, x, y), pixel(composing, x, y), 0) ? 0 : 1;
    // Equal counts mean that each changed pixel lies in the strip, so the box itself and the rest
    // of the window look as before.
    EXPECT_EQ(below, changed);

    // The character takes three bytes in UTF-8. No empty editing event follows, so the commit
    // alone must end the composition.
    pushText(SDL_TEXTINPUT, "\xe4\xbd\xa0");  // the IME commits one character
    backend->pollEvents();
    EXPECT_EQ(box->getText(), "\xe4\xbd\xa0");
    const Image committed = frame();
    // The strip is compared with the frame from before the composition. It starts at the box's
    // lower edge, so the committed text inside the box does not disturb the count.
    int stillThere = 0;
    for (int y = wy(185); y < wy(150); ++y)
        for (int x = wx(140); x < wx(340); ++x)
            stillThere += near(pixel(before, x, y), pixel(committed, x, y), 0) ? 0 : 1;
    EXPECT_EQ(stillThere, 0);
}

// The first Escape is used up by ending the composition, and only the second reaches the scene.
// The editing text and the first Escape share one poll, so the state must change between two
// queued events.
TEST_F(EditBoxInput, EscapeAbandonsACompositionInsteadOfGoingBack) {
    pushText(SDL_TEXTEDITING, "ni");
    pushKey(SDLK_ESCAPE);
    backend->pollEvents();
    EXPECT_EQ(recorder->backs, 0);
    pushKey(SDLK_ESCAPE);
    backend->pollEvents();
    EXPECT_EQ(recorder->backs, 1);
}

TEST_F(SdlInputTest, MinimiseAndRestoreAreReportedOnceEach) {
    int backgrounds = 0, foregrounds = 0;
    backend->setBackgroundCallback([&] { ++backgrounds; });
    backend->setForegroundCallback([&] { ++foregrounds; });
    // Leaves a touch open, so that going to the background has something to cancel.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    // Minimised and hidden both mean background. Three such events in one poll must give a single
    // callback, because only the change of state counts.
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    pushWindow(SDL_WINDOWEVENT_HIDDEN);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    backend->pollEvents();
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 0);
    EXPECT_TRUE(backend->isInBackground());
    EXPECT_EQ(recorder->cancelled, 1);  // the touch under way does not hang
    // Restored and shown likewise both mean foreground, and the second one finds the state already
    // changed.
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_SHOWN);
    backend->pollEvents();
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(foregrounds, 1);
    EXPECT_FALSE(backend->isInBackground());
    pushMouse(SDL_MOUSEBUTTONUP, 100, 100);  // its release no longer counts
    backend->pollEvents();
    EXPECT_TRUE(recorder->ended.empty());
}

// Goes through a whole frame instead of a bare poll, and expects both the callback and the flag
// that can be asked for later.
TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
    bool told = false;
    backend->setQuitCallback([&] { told = true; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    backend->runFrame();
    EXPECT_TRUE(told);
    EXPECT_TRUE(backend->isQuitRequested());
}

// Both keys toggle: Alt+Return enters fullscreen here and F11 leaves it. Return needs the Alt
// modifier for this.
TEST_F(SdlInputTest, FullscreenKeysAreTheBackendsOwn) {
    start(960, 640, false);  // a window on the dummy driver
    attachRecorder();
    pushKey(SDLK_RETURN, false, KMOD_LALT);
    backend->pollEvents();
    EXPECT_TRUE(backend->isFullscreen());
    pushKey(SDLK_F11);
    backend->pollEvents();
    EXPECT_FALSE(backend->isFullscreen());
    // Neither count can fall below zero, so a sum of 0 means that no key reached the scene.
    EXPECT_EQ(recorder->backs + recorder->menus, 0);
}

}  // namespace
}  // namespace sdltest
