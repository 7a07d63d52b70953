// TMX maps: every tile-data encoding yields the same gids with the flip bits
// removed; malformed, unsupported and oversized maps are refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/TmxMap.h"

namespace {

using engine::parseTmx;
using engine::TmxMap;
using Bytes = std::vector<uint8_t>;

// Row-major, top row first; some gids carry the horizontal, vertical and
// diagonal flip bits.
const std::vector<uint32_t> kRawGids = {1, 2, 0, 3u | 0x80000000u, 4u | 0x40000000u, 5u | 0x20000000u};
// The gids expected once the top three bits are cleared, in the order of kRawGids: 2147483651,
// which is 3 plus the bit 0x80000000, must come back as 3. The refusal and writer tests also use
// it as ordinary input for a 3 x 2 layer.
const std::vector<uint32_t> kGids = {1, 2, 0, 3, 4, 5};

// Turns each group of three bytes into four characters of six bits, padding a short last group
// with equals signs. The single byte 0x01 gives n = 0x010000, whose six-bit parts 0 and 16 become
// "AQ", followed by "==".
std::string base64(const Bytes& in) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // The index checks keep a short last group from reading past the input. Missing bytes
        // count as zero bits, and the padding below marks them as absent.
        const uint32_t n = uint32_t(in[i]) << 16 | (i + 1 < in.size() ? uint32_t(in[i + 1]) << 8 : 0) |
                           (i + 2 < in.size() ? in[i + 2] : 0);
        out += alphabet[n >> 18];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < in.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < in.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// TMX stores binary gids as 32-bit little-endian numbers. Shifting, rather than copying memory,
// gives the same bytes on any host: 0x80000003 becomes 03 00 00 80.
Bytes littleEndian(const std::vector<uint32_t>& gids) {
    Bytes out;
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(g >> (8 * i)));
    return out;
}

// windowBits 15 writes a zlib stream, 31 a gzip one.
Bytes deflateBytes(const Bytes& in, int windowBits) {
    // Zeroing the struct leaves the allocator fields null, which tells zlib to use its own. They
    // must be set before deflateInit2 reads them.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. A buffer
    // of that size lets one deflate call with Z_FINISH complete the stream, which the check for
    // Z_STREAM_END relies on.
    Bytes out(deflateBound(&s, uLong(in.size())) + 32);
    // By default zlib declares next_in without const, although deflate only reads the input.
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = uInt(in.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case. Without this cut, unused zero bytes would follow
    // the stream and end up in the base64 text.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Wraps layer XML in an otherwise valid map with one tileset. The caller replaces the size
// attributes as a single piece of text, so a test can give bad values or leave one out entirely.
std::string mapWith(const std::string& layers, const std::string& mapAttrs = R"(width="3" height="2")") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.2" orientation="orthogonal" renderorder="right-down" )" +
           mapAttrs + R"( tilewidth="24" tileheight="24">
 <tileset firstgid="1" name="ground" tilewidth="24" tileheight="24" spacing="2" margin="1">
  <image source="tiles.png" width="128" height="64"/>
 </tileset>
)" + layers + "</map>\n";
}

// The layer is always 3 x 2, so a valid body must yield exactly six gids. Empty attributes give a
// plain data element, the form used with tile child elements.
std::string layerWith(const std::string& dataAttrs, const std::string& body) {
    return R"( <layer name="ground" width="3" height="2"><data )" + dataAttrs + ">" + body + "</data></layer>\n";
}

// The name doubles as the suffix of the generated test's name, so it must be unique and hold only
// letters, digits or underscores.
struct EncodingCase {
    const char* name;
    std::string layer;
};
// GoogleTest finds this overload through the argument's namespace and uses it when it prints a
// parameter, which keeps the long layer XML out of the test output.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class TmxEncodings : public testing::TestWithParam<EncodingCase> {};

// Runs once per encoding. Only the layer text differs between runs, so the map and tileset checks
// must hold regardless of how the tiles are stored.
TEST_P(TmxEncodings, GiveTheSameGids) {
    std::string error;
    const auto map = parseTmx(mapWith(GetParam().layer), &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->height, 2);
    EXPECT_EQ(map->tileWidth, 24);
    EXPECT_EQ(map->tileHeight, 24);
    ASSERT_EQ(map->tilesets.size(), 1u);
    const auto& ts = map->tilesets[0];
    EXPECT_EQ(ts.name, "ground");
    EXPECT_EQ(ts.imageSource, "tiles.png");
    EXPECT_EQ(ts.imageWidth, 128);
    EXPECT_EQ(ts.spacing, 2);
    EXPECT_EQ(ts.margin, 1);
    ASSERT_EQ(map->layers.size(), 1u);
    // This comparison ties the encodings together: six gids, in row order, without flip bits.
    EXPECT_EQ(map->layers[0].gids, kGids);
}

// Writes the raw gids in decimal with their flip bits still set, so this form has to be masked
// like the others.
std::string tileElements() {
    std::string body;
    for (uint32_t g : kRawGids) body += "<tile gid=\"" + std::to_string(g) + "\"/>";
    return body;
}

// The CSV numbers are kRawGids in decimal: 2147483651 is 3 + 2^31, 1073741828 is 4 + 2^30 and
// 536870917 is 5 + 2^29. The cases also accept a trailing comma and whitespace around the base64
// text. The closing lambda supplies the test names.
INSTANTIATE_TEST_SUITE_P(
    All, TmxEncodings,
    testing::Values(
        EncodingCase{"csv", layerWith(R"(encoding="csv")", "\n1,2,0,\n2147483651,1073741828,536870917\n")},
        EncodingCase{"csvTrailingComma", layerWith(R"(encoding="csv")", "1,2,0,\n2147483651,1073741828,536870917,\n")},
        EncodingCase{"base64", layerWith(R"(encoding="base64")", "\n   " + base64(littleEndian(kRawGids)) + "\n")},
        EncodingCase{"base64Zlib", layerWith(R"(encoding="base64" compression="zlib")",
                                             base64(deflateBytes(littleEndian(kRawGids), 15)))},
        EncodingCase{"base64Gzip", layerWith(R"(encoding="base64" compression="gzip")",
                                             base64(deflateBytes(littleEndian(kRawGids), 31)))},
        EncodingCase{"tileElements", layerWith("", tileElements())}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// The document is uneven on purpose: tilesets are out of gid order, one property keeps its value
// as element text, and the second layer gives no size. Object and image layers sit between the
// tile layers and must not disturb them.
TEST(TmxMap, ReadsLayersTilesetsAndPropertiesAndSkipsObjects) {
    const std::string xml = R"(<map orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="8">
 <properties><property name="music" value="3"/><property name="note">two
lines</property></properties>
 <tileset firstgid="10" name="second" tilewidth="16" tileheight="8" tilecount="4" columns="2">
  <image source="b.png"/>
 </tileset>
 <tileset firstgid="1" name="first" tilewidth="16" tileheight="8"><image source="a.png"/></tileset>
 <layer name="back" width="2" height="2" opacity="0.5">
  <properties><property name="depth" value="far"/></properties>
  <data encoding="csv">1,2,3,4</data>
 </layer>
 <objectgroup name="spawns"><object id="1" x="3" y="4"><polygon points="0,0 1,1"/></object></objectgroup>
 <imagelayer name="sky"><image source="sky.png"/></imagelayer>
 <layer name="front" visible="0"><data encoding="csv">0,10,11,0</data></layer>
</map>)";
    std::string error;
    const auto map = parseTmx(xml, &error);
    ASSERT_TRUE(map) << error;
    EXPECT_EQ(map->properties.at("music"), "3");
    // A property without a value attribute takes its element text, with the line break kept.
    EXPECT_EQ(map->properties.at("note"), "two\nlines");

    ASSERT_EQ(map->tilesets.size(), 2u);
    EXPECT_EQ(map->tilesets[0].name, "first");  // sorted by firstgid
    EXPECT_EQ(map->tilesets[1].tileCount, 4);
    // Gid 0 marks an empty cell and belongs to no tileset.
    EXPECT_EQ(map->tilesetForGid(0), nullptr);
    // The lookup picks the tileset with the highest firstgid not above the gid: 9 falls to the one
    // starting at 1, and 10 to the one starting at 10. There is no upper limit, so 500 still gives
    // the second tileset although it declares only 4 tiles.
    EXPECT_EQ(map->tilesetForGid(9)->name, "first");
    EXPECT_EQ(map->tilesetForGid(10)->name, "second");
    EXPECT_EQ(map->tilesetForGid(500)->name, "second");

    ASSERT_EQ(map->layers.size(), 2u);
    const auto* back = map->findLayer("back");
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->opacity, 0.5f);
    EXPECT_TRUE(back->visible);
    EXPECT_EQ(back->properties.at("depth"), "far");
    // Arguments are column, then row, into row-major data: (1, 0) is index 1, gid 2, and (0, 1) is
    // index 2, gid 3. Cells outside the layer read as 0, like empty ones.
    EXPECT_EQ(back->gidAt(1, 0), 2u);
    EXPECT_EQ(back->gidAt(0, 1), 3u);
    EXPECT_EQ(back->gidAt(2, 0), 0u);
    EXPECT_EQ(back->gidAt(-1, 0), 0u);

    const auto* front = map->findLayer("front");
    ASSERT_TRUE(front);
    EXPECT_FALSE(front->visible);
    EXPECT_EQ(front->width, 2);  // the map's size when the layer does not say
    EXPECT_EQ(map->findLayer("sky"), nullptr);
    EXPECT_EQ(map->findLayer("spawns"), nullptr);
}

TEST(TmxMap, MalformedAndUnsupportedMapsAreRefused) {
    const std::string good = layerWith(R"(encoding="csv")", "1,2,0,3,4,5");
    const Bytes sixTiles = littleEndian(kGids);
    Bytes sevenTiles = sixTiles;
    // One more gid makes 28 bytes where a 3 x 2 layer needs 24, so the data decodes properly but
    // has the wrong length.
    sevenTiles.insert(sevenTiles.end(), {0, 0, 0, 0});
    Bytes damaged = deflateBytes(sixTiles, 15);
    // Flipping all bits of a byte is certain to change it. A zlib stream ends with an Adler-32
    // checksum, which the next line alters.
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged.back() ^= 0xFF;  // the checksum, in case the flip went unnoticed

    // Several values catch silent wrapping: width 4294967299 is 2^32 + 3 and would fit the data if
    // cut to 32 bits, and gid 4294967296 would turn into an empty cell. "AQAAAAI" has seven
    // characters, which is not a multiple of four. The short and long variants are one gid off, so
    // they test the exact length rather than a minimum.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not xml", "width=3 height=2"},
        {"truncated", mapWith(good).substr(0, 200)},
        {"wrong root", "<tileset firstgid=\"1\" tilewidth=\"1\" tileheight=\"1\"/>"},
        {"no width", mapWith(good, R"(height="2")")},
        {"zero width", mapWith(good, R"(width="0" height="2")")},
        {"negative height", mapWith(good, R"(width="3" height="-2")")},
        {"text width", mapWith(good, R"(width="three" height="2")")},
        {"side too large", mapWith(good, R"(width="5000" height="1")")},
        {"too many tiles", mapWith(good, R"(width="4096" height="4096")")},
        {"width overflow", mapWith(good, R"(width="4294967299" height="2")")},
        {"isometric", mapWith(good, R"(width="3" height="2" orientation="isometric")")},
        {"infinite", mapWith(good, R"(width="3" height="2" infinite="1")")},
        {"external tileset",
         R"(<map width="1" height="1" tilewidth="2" tileheight="2"><tileset firstgid="1" source="a.tsx"/></map>)"},
        {"tileset without tile size",
         R"(<map width="1" height="1" tilewidth="2" tileheight="2"><tileset firstgid="1"/></map>)"},
        {"firstgid zero",
         R"(<map width="1" height="1" tilewidth="2" tileheight="2"><tileset firstgid="0" tilewidth="2" tileheight="2"/></map>)"},
        {"layer without data", mapWith(R"(<layer name="x"/>)")},
        {"layer too large", mapWith(R"(<layer name="x" width="3000" height="3000"><data encoding="csv">0</data></layer>)")},
        {"bad opacity", mapWith(R"(<layer name="x" opacity="2"><data encoding="csv">1,2,0,3,4,5</data></layer>)")},
        {"chunks", mapWith(layerWith(R"(encoding="csv")", R"(<chunk x="0" y="0" width="3" height="2">1,2,0,3,4,5</chunk>)"))},
        {"csv too few", mapWith(layerWith(R"(encoding="csv")", "1,2,0,3,4"))},
        {"csv too many", mapWith(layerWith(R"(encoding="csv")", "1,2,0,3,4,5,6"))},
        {"csv empty", mapWith(layerWith(R"(encoding="csv")", ""))},
        {"csv empty cell", mapWith(layerWith(R"(encoding="csv")", "1,,0,3,4,5"))},
        {"csv text", mapWith(layerWith(R"(encoding="csv")", "1,2,x,3,4,5"))},
        {"csv negative", mapWith(layerWith(R"(encoding="csv")", "1,2,-1,3,4,5"))},
        {"csv beyond 32 bits", mapWith(layerWith(R"(encoding="csv")", "1,2,4294967296,3,4,5"))},
        {"base64 short", mapWith(layerWith(R"(encoding="base64")", base64(Bytes(sixTiles.begin(), sixTiles.end() - 4))))},
        {"base64 long", mapWith(layerWith(R"(encoding="base64")", base64(sevenTiles)))},
        {"base64 bad character", mapWith(layerWith(R"(encoding="base64")", "AQAA*AAA"))},
        {"base64 bad length", mapWith(layerWith(R"(encoding="base64")", "AQAAAAI"))},
        {"zlib damaged", mapWith(layerWith(R"(encoding="base64" compression="zlib")", base64(damaged)))},
        {"zlib short", mapWith(layerWith(R"(encoding="base64" compression="zlib")",
                                         base64(deflateBytes(Bytes(sixTiles.begin(), sixTiles.end() - 4), 15))))},
        {"zlib long", mapWith(layerWith(R"(encoding="base64" compression="zlib")", base64(deflateBytes(sevenTiles, 15))))},
        {"zlib not compressed", mapWith(layerWith(R"(encoding="base64" compression="zlib")", base64(sixTiles)))},
        {"zstd", mapWith(layerWith(R"(encoding="base64" compression="zstd")", base64(sixTiles)))},
        {"unknown encoding", mapWith(layerWith(R"(encoding="hex")", "01"))},
        {"tile too many", mapWith(layerWith("", tileElements() + "<tile gid=\"1\"/>"))},
        {"tile bad gid", mapWith(layerWith("", "<tile gid=\"one\"/>"))},
    };
    // The trace names the failing case, since all of them share the same two checks.
    for (const auto& [name, xml] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(parseTmx(xml, &error));
        EXPECT_FALSE(error.empty());
    }
}

// Compressed data is tiny on disk but large in memory: the total over all
// layers is capped, not only each layer.
TEST(TmxMap, CompressedLayersCannotAddUpPastTheCap) {
    const int side = 1024;
    // The cast comes first so that the product is computed as size_t. A layer holds 1024 x 1024
    // gids of 4 bytes, or 4 MiB of zeros, which is compressed once and reused for all the layers.
    const std::string data = base64(deflateBytes(Bytes(size_t(side) * side * 4, 0), 15));
    const std::string oneLayer = R"(<layer name="l"><data encoding="base64" compression="zlib">)" + data +
                                 "</data></layer>\n";
    // Division rounds down, so this many layers fit under the cap and one more exceeds it,
    // whatever the cap's value is. The layers give no size of their own and take the map's 1024 x
    // 1024.
    const int allowed = int(TmxMap::kMaxTotalTiles / (int64_t{side} * side));
    const std::string size = R"(width="1024" height="1024")";

    std::string layers;
    for (int i = 0; i < allowed; ++i) layers += oneLayer;
    std::string error;
    // The accepted map comes first: it shows that the refusal below is due to the extra layer and
    // not to the size of a single one.
    const auto atCap = parseTmx(mapWith(layers, size), &error);
    ASSERT_TRUE(atCap) << error;
    EXPECT_EQ(atCap->layers.size(), size_t(allowed));

    EXPECT_FALSE(parseTmx(mapWith(layers + oneLayer, size), &error));
}

// Sets fields directly, writes the map and parses the text again. The size, properties and layer
// gids must all come back, so a field dropped by either side shows up as a difference.
TEST(TmxMap, WriterOutputReadsBackTheSameMap) {
    TmxMap map;
    map.width = 3;
    map.height = 2;
    map.tileWidth = 24;
    map.tileHeight = 24;
    // Quotes, an ampersand and angle brackets all need escaping in XML, and the comparison of
    // properties fails if any is lost.
    map.properties["title"] = "\"home\" & <base>";
    auto& ts = map.tilesets.emplace_back();
    ts.firstGid = 1;
    ts.name = "ground";
    ts.tileWidth = 24;
    ts.tileHeight = 24;
    ts.spacing = 1;
    ts.columns = 5;
    ts.imageSource = "m00.png";
    ts.imageWidth = 120;
    ts.imageHeight = 48;
    auto& layer = map.layers.emplace_back();
    layer.name = "ground";
    layer.width = 3;
    layer.height = 2;
    layer.gids = kGids;
    layer.opacity = 0.25f;
    // Copies the first layer, so only the differing fields are set below. Appending can move the
    // vector's storage, so the earlier layer reference must not be used after this line.
    auto& hidden = map.layers.emplace_back(layer);
    hidden.name = "hidden";
    hidden.visible = false;
    // The one used cell is the last, so a shifted or shortened list would not compare equal. Gid 9
    // has no flip bits, which parsing would remove.
    hidden.gids = {0, 0, 0, 0, 0, 9};

    std::string error;
    const auto back = parseTmx(engine::writeTmx(map), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->properties, map.properties);
    ASSERT_EQ(back->tilesets.size(), 1u);
    EXPECT_EQ(back->tilesets[0].imageSource, "m00.png");
    EXPECT_EQ(back->tilesets[0].imageHeight, 48);
    EXPECT_EQ(back->tilesets[0].spacing, 1);
    EXPECT_EQ(back->tilesets[0].columns, 5);
    ASSERT_EQ(back->layers.size(), 2u);
    EXPECT_EQ(back->layers[0].gids, kGids);
    EXPECT_FLOAT_EQ(back->layers[0].opacity, 0.25f);
    // Visibility has to be written out for the hidden layer, because a layer that says nothing
    // about it is read as visible.
    EXPECT_FALSE(back->layers[1].visible);
    EXPECT_EQ(back->layers[1].gids, hidden.gids);
}

}  // namespace
