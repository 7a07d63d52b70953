// Edit boxes, scroll views, toggles, notifications, files and the log.
#include "EngineTest.h"

#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {

// Turns edit box callbacks into strings in arrival order, so one vector comparison checks both
// their content and their sequence. Begin, end and return carry the box's tag, while a text change
// carries the new text. The fixture below gives the same listener to each box it builds. The tests
// then drive the boxes through the director's touch and text calls or through focus().
struct Listener : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox* box) override { events.push_back("begin " + std::to_string(box->getTag())); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back("end " + std::to_string(box->getTag())); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("text " + text); }
    void editBoxReturn(EditBox* box) override { events.push_back("return " + std::to_string(box->getTag())); }
};

class WidgetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().setDesignResolutionSize(480, 320, ResolutionPolicy::NoBorder);
        scene = runScene();
    }
    // Builds a 100 by 30 box inside the running scene, where it has to be before focus() can
    // succeed. The tag is what the listener prints.
    EditBox* box(int tag, Vec2 at) {
        EditBox* b = EditBox::create(Size(100, 30));
        b->setTag(tag);
        b->setPosition(at);
        b->setDelegate(&listener);
        scene->addChild(b);
        return b;
    }
    Scene* scene = nullptr;
    // Boxes are given its address, so it lives in the fixture and not in a helper's scope.
    Listener listener;
};

}  // namespace

TEST_F(WidgetTest, ATouchFocusesAnEditBoxAndTypingGoesToIt) {
    EditBox* name = box(1, Vec2(100, 100));
    EditBox* mail = box(2, Vec2(300, 100));
    tap(Vec2(100, 100));
    EXPECT_TRUE(name->isFocused());
    director().handleTextInput("ab");
    tap(Vec2(300, 100));  // the focus moves: one box at a time
    director().handleTextInput("c");
    // Deletes the single character typed, which is reported as a text change to an empty string,
    // hence the bare "text " below.
    director().handleBackspace();
    director().handleReturn();
    EXPECT_EQ(name->getText(), "ab");
    EXPECT_EQ(mail->getText(), "");
    EXPECT_EQ(director().getFocusedEditBox(), nullptr);
    // The old box hears its end before the new one hears its begin, and Return ends editing before
    // it is reported.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin 1", "text ab", "end 1", "begin 2", "text c", "text ",
                                                         "end 2", "return 2"}));
    // Typing with nothing focused goes nowhere; a touch elsewhere ends editing.
    director().handleTextInput("zz");
    EXPECT_TRUE(name->focus());
    tap(Vec2(240, 300));
    EXPECT_FALSE(name->isFocused());
}

TEST_F(WidgetTest, MaximumLengthCountsCharactersAndModesFilter) {
    EditBox* b = box(1, Vec2(100, 100));
    b->setMaxLength(4);
    ASSERT_TRUE(b->focus());
    // The limit of 4 keeps the two wide characters, a and b, which is 8 bytes, and drops c. The
    // literal is split because a, b and c are hex digits and would otherwise be read as part of
    // the \xbd escape.
    director().handleTextInput("\xe4\xb8\x89\xe5\x9b\xbd" "abc");  // two three-byte characters, then three more
    EXPECT_EQ(b->getText(), "\xe4\xb8\x89\xe5\x9b\xbd" "ab");
    // Three deletions take b, a and the whole second wide character, so a backspace removes a
    // character and not a byte.
    director().handleBackspace();
    director().handleBackspace();
    director().handleBackspace();
    EXPECT_EQ(b->getText(), "\xe4\xb8\x89");

    b->setText("");
    // Zero lifts the limit: the text below grows to seven characters.
    b->setMaxLength(0);
    b->setInputMode(EditBoxInputMode::Numeric);
    // The letter, the minus sign and the line break are dropped, and the digits around them stay.
    director().handleTextInput("1a2-3\n4");
    EXPECT_EQ(b->getText(), "1234");
    b->setInputMode(EditBoxInputMode::Decimal);
    // Typed after 1234. The first point is kept, the second is dropped because the text already
    // has one, and the digits pass.
    director().handleTextInput(".5.6");
    EXPECT_EQ(b->getText(), "1234.56");

    b->setText("123456789");
    // Lowering the limit also cuts text that is already there, from the end.
    b->setMaxLength(3);
    EXPECT_EQ(b->getText(), "123");
}

TEST_F(WidgetTest, PlaceholderAndPasswordDisplay) {
    EditBox* b = box(1, Vec2(100, 100));
    b->setPlaceHolder("name");
    EXPECT_EQ(b->getDisplayedText(), "name");
    EXPECT_EQ(b->getLabel()->getString(), "name");
    b->setText("s3cr\xe4\xb8\x89");
    EXPECT_EQ(b->getDisplayedText(), "s3cr\xe4\xb8\x89");
    // The mask has one asterisk per character: four letters and digits plus one three-byte
    // character give 5, not 7. It applies to text set before the flag.
    b->setInputFlag(EditBoxInputFlag::Password);
    EXPECT_EQ(b->getLabel()->getString(), "*****");
}

TEST_F(WidgetTest, EditBoxLeavingTheSceneLosesTheFocus) {
    EditBox* b = box(1, Vec2(100, 100));
    ASSERT_TRUE(b->focus());
    b->removeFromParent();
    EXPECT_EQ(director().getFocusedEditBox(), nullptr);
    EXPECT_FALSE(b->focus());  // not in the running scene
    frames(1);
}

TEST_F(WidgetTest, ScrollViewDragsVerticallyWithinItsContent) {
    ScrollView* view = ScrollView::create(Size(200, 100));
    view->setPosition(50, 50);
    view->setContainerSize(Size(200, 300));
    scene->addChild(view);
    // The content is 300 high in a view of 100, so the vertical offset runs from 100 - 300 = -200
    // up to 0.
    view->setContentOffset(view->minContainerOffset());  // the top of the list in view
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));

    director().handleTouch(TouchPhase::Began, 1, Vec2(100, 60));
    // The finger moves by (30, 50), and only the 50 is added: -200 becomes -150.
    director().handleTouch(TouchPhase::Moved, 1, Vec2(130, 110));
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -150));  // only vertical
    // The finger is now 340 above its start, which would give 140 without the clamp. It has also
    // left the view, yet the drag goes on.
    director().handleTouch(TouchPhase::Moved, 1, Vec2(130, 400));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));  // clamped at the bottom of the list
    director().handleTouch(TouchPhase::Ended, 1, Vec2(130, 400));
    EXPECT_FALSE(view->isDragging());

    // Touches outside the view do not drag it.
    director().handleTouch(TouchPhase::Began, 2, Vec2(10, 10));
    director().handleTouch(TouchPhase::Moved, 2, Vec2(10, 60));
    director().handleTouch(TouchPhase::Ended, 2, Vec2(10, 60));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    // The clip is the view's own rectangle, not that of the taller container.
    Rect clip;
    ASSERT_TRUE(view->getClipRectInWorld(clip));
    EXPECT_EQ(clip, Rect(50, 50, 200, 100));
}

TEST_F(WidgetTest, ToggleItemsCycleThenCallBack) {
    std::vector<size_t> seen;
    // Declared before create() because the callback captures the variable by reference and reads
    // it at the first tap, when it has been assigned.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::create([&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
                                    MenuItemFont::create("on"), MenuItemFont::create("off"), MenuItemFont::create("auto"));
    toggle->setPosition(200, 200);
    scene->addChild(Menu::create(toggle));
    tap(Vec2(200, 200));
    tap(Vec2(200, 200));
    tap(Vec2(200, 200));
    // The index starts at 0 and advances before the callback runs, so the third tap reports the
    // wrap from 2 back to 0.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0}));
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[2].get());
    // Just the selected item is a child of the toggle; the others wait in getSubItems().
    EXPECT_EQ(toggle->getChildrenCount(), 1u);
}

TEST_F(WidgetTest, TextItemsGreyOutWhenDisabled) {
    MenuItemLabel* item = MenuItemLabel::create(Label::create("Go", FontCache::defaultFallbackFontPath(), 20));
    item->setEnabled(false);
    EXPECT_EQ(item->getLabel()->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(item->getLabel()->getColor(), Color3B::WHITE);
    EXPECT_EQ(item->getString(), "Go");
}

TEST_F(WidgetTest, NotificationsReachMatchingObserversSafely) {
    NotificationCenter* center = NotificationCenter::getInstance();
    RefPtr<Node> a(Node::create()), b(Node::create());
    std::vector<std::string> heard;
    // Registered before b, so it runs first and removes b while the post is under way. b must then
    // be skipped in that same post, and two posts give "a" twice.
    center->addObserver(a.get(), [&](Ref* object) {
        heard.push_back("a");
        center->removeObserver(b.get(), "sync");  // during the post
        EXPECT_EQ(object, a.get());
    }, "sync");
    center->addObserver(b.get(), [&](Ref*) { heard.push_back("b"); }, "sync");
    // The same target under a second name. Removal by target and name leaves this observer in
    // place.
    center->addObserver(b.get(), [&](Ref*) { heard.push_back("other"); }, "other");
    center->postNotification("sync", a.get());
    center->postNotification("sync", a.get());
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
    center->removeAllObservers(a.get());
    center->postNotification("other");
    EXPECT_EQ(heard.back(), "other");
    // What remains is b on "other": the callback removed b from "sync", and a was removed from
    // everything.
    EXPECT_EQ(center->getObserverCount(), 1u);
}

TEST_F(WidgetTest, FilesOutsideTheDataFolderAreRefused) {
    const std::string folder = testing::TempDir() + "ostrevale_fs";
    // With -p the command also succeeds when the folder is left from an earlier run.
    std::string cmd = "mkdir -p '" + folder + "/sub'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is read.
    std::ofstream(folder + "/sub/a.txt") << "abc";
    FileSystem* fs = FileSystem::getInstance();
    fs->setDataFolder(folder);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(fs->readFile("sub/a.txt", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'b', 'c'}));

    LogCapture capture;
    LogSilencer quiet;
    // The third name enters sub and then climbs two levels, ending above the data folder, so
    // looking at the start of a name is not enough.
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "sub/../../x", "..", "sub\\a.txt", ""}) {
        SCOPED_TRACE(bad);
        // Filled beforehand to show that a failed read clears the buffer.
        bytes = {1};
        EXPECT_FALSE(fs->readFile(bad, bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(fs->fullPathForName(bad), "");
    }
    EXPECT_TRUE(capture.contains("file name refused: ../etc/passwd"));
    // Two dots inside a longer name are not a step to the parent folder.
    EXPECT_TRUE(FileSystem::isSafeName("a..b/c.png"));
    EXPECT_FALSE(fs->readFile("sub/missing.txt", bytes));
    EXPECT_TRUE(capture.contains("cannot read file: sub/missing.txt"));
    // The file system is a shared instance, so the folder set above would otherwise stay in force
    // for later tests.
    fs->setDataFolder("");
}

TEST_F(WidgetTest, LogPartsAreStreamedNeverParsedAsFormats) {
    LogCapture capture;
    LogSilencer quiet;
    // The last part holds conversions without arguments. Read as a format, it would fetch values
    // that were not passed; here it comes out character for character.
    log("HTTP Status: ", 200, ", tag = ", "%s%n%d");
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"HTTP Status: 200, tag = %s%n%d"}));
}
