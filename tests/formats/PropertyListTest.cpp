// Property lists: a sprite-sheet description, malformed documents, the writer
// round trip, and the sheet geometry strings.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/PlistGeometry.h"
#include "engine/PropertyList.h"

namespace {

using engine::PlistValue;
using engine::parsePropertyList;

// Covers reading property lists into PlistValue trees, writing such trees back to XML, converting
// scalars between types, and parsing or formatting the geometry strings held inside them. This
// sample sheet goes through parsePropertyList, and its frame strings then need a second step
// through parsePlistRect or parsePlistPoint, because the tree stores them as plain text. It is
// also cut short to make one of the malformed documents. Failures show up as empty results with an
// error text for documents, and as the caller's fallback for scalar getters.
constexpr const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Ostrevale//DTD PLIST 1.0//EN" "plist.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>btn_empty5030.png</key>
        <dict>
            <key>frame</key>
            <string>{{2,2},{50,30}}</string>
            <key>offset</key>
            <string>{0,-1.5}</string>
            <key>rotated</key>
            <false/>
            <key>sourceSize</key>
            <string>{50,30}</string>
        </dict>
        <key>btn_empty5030p.png</key>
        <dict>
            <key>frame</key>
            <string>{{54,2},{50,30}}</string>
            <key>rotated</key>
            <true/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key>
        <integer>2</integer>
        <key>scale</key>
        <real> 1.5 </real>
        <key>textureFileName</key>
        <string>vxp01.png</string>
        <key>made</key>
        <date>2012-03-04T05:06:07Z</date>
        <key>blob</key>
        <data>
            AAEC
        </data>
        <key>notes</key>
        <array>
            <integer>-3</integer>
            <string>a &amp; b &lt;c&gt;</string>
            <string></string>
            <array/>
        </array>
    </dict>
</dict>
</plist>
)";

TEST(PropertyList, ReadsASpriteSheetDescription) {
    std::string error;
    const auto plist = parsePropertyList(kSheet, &error);
    ASSERT_TRUE(plist) << error;

    const PlistValue* frames = plist->find("frames");
    // Both conditions are needed before asDict is dereferenced: the key must exist and its value
    // must be a dictionary.
    ASSERT_TRUE(frames && frames->isDict());
    EXPECT_EQ(frames->asDict()->size(), 2u);

    const PlistValue* normal = frames->find("btn_empty5030.png");
    ASSERT_TRUE(normal);
    const auto rect = engine::parsePlistRect(normal->find("frame")->asString());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, 2);
    EXPECT_EQ(rect->y, 2);
    EXPECT_EQ(rect->width, 50);
    EXPECT_EQ(rect->height, 30);
    const auto offset = engine::parsePlistPoint(normal->find("offset")->asString());
    ASSERT_TRUE(offset);
    EXPECT_EQ(offset->y, -1.5f);
    // The fallback is the opposite of the expected value, so a failed conversion cannot pass for a
    // real false.
    EXPECT_FALSE(normal->find("rotated")->asBool(true));
    EXPECT_TRUE(frames->find("btn_empty5030p.png")->find("rotated")->asBool());

    const PlistValue* meta = plist->find("metadata");
    ASSERT_TRUE(meta);
    EXPECT_TRUE(meta->find("format")->isInteger());
    EXPECT_EQ(meta->find("format")->asInteger(), 2);
    // The sheet has spaces around 1.5, so this also checks that a real is trimmed before
    // conversion.
    EXPECT_DOUBLE_EQ(meta->find("scale")->asReal(), 1.5);
    EXPECT_EQ(meta->find("textureFileName")->asString(), "vxp01.png");
    EXPECT_EQ(meta->find("made")->asString(), "2012-03-04T05:06:07Z");
    // Data stays as its base64 text, without the surrounding whitespace, and is not decoded to
    // bytes. The date above is likewise kept as written.
    EXPECT_EQ(meta->find("blob")->asString(), "AAEC");

    const PlistValue::Array* notes = meta->find("notes")->asArray();
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 4u);
    EXPECT_EQ((*notes)[0].asInteger(), -3);
    EXPECT_EQ((*notes)[1].asString(), "a & b <c>");
    // An empty string element is a value in its own right, so the fallback is not used.
    EXPECT_EQ((*notes)[2].asString("fallback"), "");
    EXPECT_TRUE((*notes)[3].isArray());

    EXPECT_EQ(plist->find("missing"), nullptr);
    // Looking up a key in a value that is not a dictionary gives null, just as a missing key does.
    EXPECT_EQ(meta->find("format")->find("anything"), nullptr);
}

TEST(PropertyList, MalformedDocumentsAreRefused) {
    // Every tag here is matched, so nesting depth is tested apart from broken markup.
    const std::string deep = [] {
        std::string s = "<plist>";
        for (int i = 0; i < 80; ++i) s += "<array>";
        for (int i = 0; i < 80; ++i) s += "</array>";
        return s + "</plist>";
    }();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not xml", "frames = {}"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"mismatched", "<plist><dict></array></plist>"},
        {"truncated", std::string(kSheet).substr(0, 300)},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>"},
        {"bad integer", "<plist><integer>12x</integer></plist>"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>"},
        {"empty integer", "<plist><integer/></plist>"},
        {"bad real", "<plist><real>one</real></plist>"},
        {"unknown element", "<plist><dict><key>a</key><colour>red</colour></dict></plist>"},
        {"empty plist", "<plist></plist>"},
        {"two values", "<plist><true/><false/></plist>"},
        {"too deep", deep},
    };
    for (const auto& [name, xml] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(parsePropertyList(xml, &error));
        // A refusal must also explain itself, so an empty result without an error text fails here.
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyList, WriterOutputReadsBackTheSameTree) {
    PlistValue::Dict frame;
    frame["frame"] = engine::formatPlistRect(0, 4, 24.5f, 24);
    frame["rotated"] = false;
    PlistValue::Dict frames;
    // The key holds markup characters, which the writer has to escape for the document to parse
    // again.
    frames["a&b<c>.png"] = PlistValue(frame);
    frames["empty.png"] = PlistValue(PlistValue::Dict{});
    PlistValue::Dict root;
    root["frames"] = PlistValue(frames);
    // The numbers stress the writer: -9000000000 does not fit in 32 bits, 0.1 needs enough digits
    // to read back as the same double, and 1e300 needs an exponent. The spaced string must keep
    // its outer blanks, unlike numbers, which are trimmed.
    root["numbers"] = PlistValue(PlistValue::Array{PlistValue(-9000000000LL), PlistValue(0.1), PlistValue(1e300),
                                                   PlistValue(true), PlistValue("  spaced  ")});
    root["nothing"] = PlistValue(PlistValue::Array{});
    const PlistValue original(root);

    const std::string xml = engine::writePropertyList(original);
    std::string error;
    const auto back = parsePropertyList(xml, &error);
    ASSERT_TRUE(back) << error << "\n" << xml;
    // Compares the whole tree, so the empty dictionary and the empty array must survive as well as
    // the scalars.
    EXPECT_EQ(*back, original);
    EXPECT_EQ(engine::parsePlistRect(back->find("frames")->find("a&b<c>.png")->find("frame")->asString())->width,
              24.5f);
}

TEST(PropertyList, ScalarConversions) {
    EXPECT_EQ(PlistValue("42").asInteger(), 42);
    // Text has to be a number as a whole: "4 2" gives the fallback, not the leading 4.
    EXPECT_EQ(PlistValue("4 2").asInteger(-1), -1);
    // Reals are cut toward zero, not rounded. The two lines below give the fallback, since 1e30 is
    // beyond a 64-bit integer and NaN has no integer value.
    EXPECT_EQ(PlistValue(2.9).asInteger(), 2);
    EXPECT_EQ(PlistValue(1e30).asInteger(-1), -1);
    EXPECT_EQ(PlistValue(NAN).asInteger(-1), -1);
    EXPECT_EQ(PlistValue(7).asString(), "7");
    EXPECT_DOUBLE_EQ(PlistValue("2.25").asReal(), 2.25);
    EXPECT_TRUE(PlistValue("1").asBool());
    EXPECT_FALSE(PlistValue("maybe").asBool(false));
    // Containers have no scalar form, so the getters return the fallback.
    EXPECT_EQ(PlistValue(PlistValue::Dict{}).asString("none"), "none");
    EXPECT_EQ(PlistValue(PlistValue::Array{}).asInteger(5), 5);
}

TEST(PlistGeometry, ParsesPointsAndRects) {
    EXPECT_TRUE(engine::parsePlistPoint("{ 3 , -4.5 }"));
    EXPECT_EQ(engine::parsePlistPoint("{3,-4.5}")->y, -4.5f);
    const auto r = engine::parsePlistRect(" {{1, 2}, {30.5, 40}} ");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 1);
    EXPECT_EQ(r->height, 40);

    // Both parsers must refuse each text. Besides broken shapes and trailing characters, the list
    // has well-formed numbers that are too large for a float, such as 1e39, whose limit is about
    // 3.4e38.
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{a,b}", "{1,,2}", "{{1,2},{3,4}", "{1e39,2}",
                            "{{0,0},{-1e300,1}}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(engine::parsePlistPoint(bad));
        EXPECT_FALSE(engine::parsePlistRect(bad));
    }
    // The shapes are not interchangeable: a point is not read as a rectangle, nor a rectangle as a
    // point.
    EXPECT_FALSE(engine::parsePlistRect("{1,2}"));
    EXPECT_FALSE(engine::parsePlistPoint("{{1,2},{3,4}}"));
    EXPECT_FALSE(engine::parsePlistPoint("{1e999,2}"));

    // Whole numbers are written without a decimal point, in the compact form without spaces.
    EXPECT_EQ(engine::formatPlistRect(2, 2, 50, 30), "{{2,2},{50,30}}");
    EXPECT_EQ(engine::formatPlistPoint(0.5f, -1), "{0.5,-1}");
}

}  // namespace
