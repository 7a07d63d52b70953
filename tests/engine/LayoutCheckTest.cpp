// The layout check on small hand-built trees: text that does not fit its box
// or its button, text off the screen, text over text or over a button, and
// what the player cannot see (hidden, covered, scaled to nothing, scrolled away).
#include <functional>

#include "EngineTest.h"
#include "engine/LayoutCheck.h"

using namespace engine;
using namespace enginetest;

namespace {

// The expected faults rest on the glyph widths of this face at size 16, so another font or size
// can move text across a box, button or screen edge and change the results.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The origin is the lower-left corner: a label at y -8 counts as below the bottom, and one that
// starts at x 440 has 40 units left before the right edge.
const Rect kScreen(0, 0, 480, 320);

// Anchoring at (0, 0) makes the given point the lower-left corner of the label. A default Size()
// means no box, so the label is as large as its text. The z of 1 puts text below what picture()
// adds at z 2.
Label* text(Node* parent, const std::string& s, Vec2 at, Size box = Size(),
            TextHAlignment align = TextHAlignment::Left) {
    Label* label = Label::create(s, kFont, 16, box, align);
    label->setAnchorPoint({0, 0});
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// A 100 x 40 button with its lower-left corner at the point.
MenuItem* button(Node* parent, Vec2 at, int tag) {
    auto* item = MenuItem::create();
    item->setContentSize(Size(100, 40));
    item->setAnchorPoint({0, 0});
    item->setPosition(at);
    item->setTag(tag);
    // The item hangs from a menu of its own at (0, 0), so the point passed in is also the button's
    // place in the parent's space. The menu shares z 1 with the labels, so whichever was added
    // later is drawn above.
    auto* menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    parent->addChild(menu, 1);
    return item;
}

// The picture goes in at z 2, over the labels and buttons at z 1, so it covers whatever was built
// under it. A label that should show on top of it must be reordered to 3 or be added as its child.
Sprite* picture(Node* parent, Rect where) {
    const int w = static_cast<int>(where.size.width);
    const int h = static_cast<int>(where.size.height);
    Texture* texture = Texture::create();
    // Four bytes per pixel, all 255, make an opaque white picture; initWithRgba gets exactly w * h
    // * 4 bytes.
    texture->initWithRgba(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 255));
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(where.origin);
    parent->addChild(sprite, 2);
    return sprite;
}

class LayoutCheckTest : public EngineTest {};

// Each row builds one small tree and lists the faults it must give, in order. The whole list is
// compared, so an extra fault fails a row just as a missing one does, and an empty list means the
// layout must pass.
TEST_F(LayoutCheckTest, FindsEachKindOfFaultAndNothingElse) {
    using Kind = LayoutFault::Kind;
    struct Case {
        const char* name;
        std::function<void(Node&)> build;
        std::vector<Kind> faults;
    };
    const std::vector<Case> cases = {
        {"text inside its box and the screen", [](Node& n) { text(&n, "Guangzong", {10, 10}, Size(120, 40)); }, {}},
        {"a word broken mid-word", [](Node& n) { text(&n, "Guangzong", {10, 10}, Size(50, 80)); }, {Kind::Overflow}},
        {"more lines than the box is high",
         [](Node& n) { text(&n, "one two three four", {10, 10}, Size(50, 20)); },
         {Kind::Overflow}},
        {"a label without a box is its text", [](Node& n) { text(&n, "Never kills: spares", {10, 10}); }, {}},
        {"cut at the right edge", [](Node& n) { text(&n, "Cheng Yuanzhi", {440, 10}); }, {Kind::OffScreen}},
        {"below the bottom", [](Node& n) { text(&n, "Lv.1", {10, -8}); }, {Kind::OffScreen}},
        {"text over text",
         [](Node& n) {
             // The second label starts at x 40, inside the run of the first, which starts at x 10.
             // The pair counts as one fault, not one for each label.
             text(&n, "Remnants", {10, 10});
             text(&n, "4", {40, 14});
         },
         {Kind::Overlap}},
        {"text side by side", [](Node& n) {
             text(&n, "Garden", {10, 10});
             text(&n, "1", {90, 10});
         }, {}},
        {"text under a button", [](Node& n) {
             // The label starts at x 10 and runs past x 150, where the button begins; the button
             // covers x 150 to 250 and y 0 to 40.
             text(&n, "Choose your next battle", {10, 10});
             button(&n, {150, 0}, 9996);
         }, {Kind::Overlap}},
        {"a caption inside its button", [](Node& n) { text(button(&n, {10, 10}, 1), "Back", {20, 10}); }, {}},
        {"a caption on the pictures of a toggle", [](Node& n) {
             // The toggle's child fills the whole 100 x 40 item at z 0 and the caption lies above
             // it at z 1. The caption must be taken as lying on its button, not as overlapping it.
             MenuItem* toggle = button(&n, {10, 10}, 1);
             auto* on = MenuItem::create();
             on->setContentSize(Size(100, 40));
             on->setAnchorPoint({0, 0});
             toggle->addChild(on, 0);
             text(toggle, "Music", {10, 10});
         }, {}},
        {"a caption touching its button's edges",
         [](Node& n) { text(button(&n, {10, 10}, 1), "Twin Swords", {0, 10}, Size(100, 0), TextHAlignment::Center); },
         {Kind::Overflow}},
        {"a caption running off the picture it is on",
         [](Node& n) { text(picture(&n, Rect(10, 10, 40, 40)), "Cheng", {0, 0}); },
         {Kind::Overflow}},
        {"text half on a picture drawn under it", [](Node& n) {
             // The picture covers x 90 to 130 and the label starts at x 70, so its left part is on
             // the background and the rest on the picture.
             picture(&n, Rect(90, 0, 40, 40));
             // text() adds at z 1, which would leave the label under the picture at z 2; moving it
             // to 3 keeps it in sight.
             n.reorderChild(text(&n, "Liu Bei", {70, 10}), 3);
         }, {Kind::Overlap}},
        {"a hidden label", [](Node& n) {
             // Shown, these labels would give an overlap and a cut at the right edge, as in the
             // rows above; hiding the second and third must remove both faults.
             text(&n, "Remnants", {10, 10});
             text(&n, "4", {40, 14})->setVisible(false);
             text(&n, "Cheng Yuanzhi", {440, 10})->setVisible(false);
         }, {}},
        {"a dialog picture over the screen's text", [](Node& n) {
             // The 200 x 100 picture at z 2 covers this label at z 1, so the dialog's text at z 3
             // may cross the same spot without an overlap.
             text(&n, "Remnants", {10, 10});
             picture(&n, Rect(0, 0, 200, 100));
             n.reorderChild(text(&n, "Leave the battle?", {20, 12}), 3);
         }, {}},
        {"a panel scaled to nothing while it grows in", [](Node& n) {
             auto* panel = Node::create();
             // The two labels are placed as in the text over text row, but at scale 0 they shrink
             // to a point and the player sees neither.
             panel->setScale(0);
             n.addChild(panel, 5);
             text(panel, "Remnants", {10, 10});
             text(panel, "4", {40, 14});
         }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps the nodes of one row out of the next row's check.
        Scene* scene = runScene();
        c.build(*scene);
        std::vector<Kind> found;
        for (const LayoutFault& f : checkLayout(*scene, kScreen)) found.push_back(f.kind);
        // The check runs a second time just for the failure text; the streamed part is not
        // evaluated when the lists match.
        EXPECT_EQ(found, c.faults) << describeLayoutFaults(checkLayout(*scene, kScreen));
    }
}

TEST_F(LayoutCheckTest, AFaultNamesTheNodeItsTextAndWhatItMeets) {
    Scene* scene = runScene();
    // Only the first label gets a tag, so one message shows both ways of naming a node: with the
    // tag when it is set, and by type and text alone when it is not.
    text(scene, "Remnants", {10, 10})->setTag(6004);
    text(scene, "4", {40, 14});
    const std::vector<LayoutFault> faults = checkLayout(*scene, kScreen);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].message, "Label tag=6004 \"Remnants\": overlaps Label \"4\"");
    // The description is the messages one after another, each closed by a newline, the last one
    // too.
    EXPECT_EQ(describeLayoutFaults(faults), faults[0].message + "\n");

    Scene* cut = runScene();
    text(cut, "Guangzong", {10, 10}, Size(50, 80));
    const std::string message = describeLayoutFaults(checkLayout(*cut, kScreen));
    // The message is matched in two pieces, which leaves the wording between them free.
    EXPECT_NE(message.find("\"Guangzong\": text"), std::string::npos) << message;
    EXPECT_NE(message.find("does not fit its box 50x80"), std::string::npos) << message;
}

TEST_F(LayoutCheckTest, BoxesComeFromTheWorldTransformsAndTheVisibleRect) {
    // The same label is on screen or not by where its parents put it.
    Scene* scene = runScene();
    auto* layer = Node::create();
    layer->setPosition(200, 0);
    // A child's x becomes 200 + 2 * x in the world, so the label's 120 lands at 440 and its
    // doubled width passes 480.
    layer->setScale(2);
    scene->addChild(layer);
    text(layer, "Lv.1", {120, 10});  // from x 440, twice its width
    EXPECT_EQ(checkLayout(*scene, kScreen).size(), 1u);
    // The node tree is unchanged here; a visible area 600 wide is enough to hold the same label.
    EXPECT_TRUE(checkLayout(*scene, Rect(0, 0, 600, 400)).empty());
    // This area ends at x 436, left of the label's start at 440. Text wholly outside the visible
    // area is still a fault, not something to skip as unseen.
    EXPECT_EQ(checkLayout(*scene, Rect(44, 0, 392, 320)).size(), 1u);
    // Now the label starts at 100 + 2 * 120 = 340 and its doubled width fits before 480.
    layer->setPosition(100, 0);
    EXPECT_TRUE(checkLayout(*scene, kScreen).empty());
}

TEST_F(LayoutCheckTest, AScrollViewClipsWhatItHolds) {
    Scene* scene = runScene();
    ScrollView* view = ScrollView::create(Size(200, 60));
    // The view spans y 250 to 310, inside the screen's 320, so the part it shows is on screen even
    // though the text it holds is far taller.
    view->setPosition(10, 250);
    scene->addChild(view);
    // Far taller than the view and the screen above it: only the view's part is shown.
    std::string words;
    for (int i = 0; i < 30; ++i) words += "a distant kinsman of the Han ";
    // The height of 0 fixes just the width: the text wraps at 200 and grows as tall as it needs
    // without counting as too big for its box.
    Label* profile = Label::create(words, kFont, 16, Size(200, 0), TextHAlignment::Left);
    view->setContainer(profile);
    EXPECT_TRUE(checkLayout(*scene, kScreen).empty()) << describeLayoutFaults(checkLayout(*scene, kScreen));
}

}  // namespace
