// TMX reading (tinyxml2) and csv writing. Only what our maps use is read:
// orthogonal maps, embedded tilesets with one image, and tile layers.
#include "engine/TmxMap.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>

#include "formats/ByteCodecs.h"
#include "formats/TextScan.h"

namespace engine {

using namespace formats;

namespace {

using tinyxml2::XMLElement;

// Reads TMX text into a TmxMap and writes a TmxMap back as TMX with csv layers. parseTmx builds
// the XML tree and hands its root to a Reader, which checks the map's own attributes first because
// layers take their default size and the size limits build on them. Tilesets and layers are then
// filled in document order. A step that fails returns false up the chain, and parseTmx drops the
// half-filled map and passes on the recorded reason. Gids are masked while reading, so the lookups
// and writeTmx work on plain tile numbers.
bool is(const XMLElement* e, const char* name) { return std::strcmp(e->Name(), name) == 0; }

// State of one parse: the methods return false on failure and leave the reason in error, so a
// caller has to stop at the first false.
struct Reader {
    std::string error;

    // Keeps the first reason, which is the most specific one, and returns false so that callers
    // can write return fail(...).
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    // An integer attribute in [low, high]; a missing one takes the fallback.
    bool intAttr(const XMLElement* e, const char* name, int& out, int fallback, int low, int high) {
        const char* text = e->Attribute(name);
        if (!text) {
            out = fallback;
            return true;
        }
        // The range is checked after out is written, so out can hold a refused value when this
        // fails. An attribute that is present but blank is an error and does not take the
        // fallback.
        if (!parseInt(trim(text), out) || out < low || out > high)
            return fail(std::string("bad ") + e->Name() + " attribute " + name);
        return true;
    }

    bool requiredIntAttr(const XMLElement* e, const char* name, int& out, int low, int high) {
        // Presence is settled here, so the fallback of 0 passed on below is never used.
        if (!e->Attribute(name)) return fail(std::string(e->Name()) + " without " + name);
        return intAttr(e, name, out, 0, low, high);
    }

    void properties(const XMLElement* parent, TmxProperties& out) {
        const XMLElement* group = parent->FirstChildElement("properties");
        if (!group) return;
        for (auto* p = group->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            const char* name = p->Attribute("name");
            // A property without a name has no key to be stored under and is skipped without
            // failing the map.
            if (!name) continue;
            // Multi-line values are written as the element's text instead of an attribute.
            const char* value = p->Attribute("value");
            if (!value) value = p->GetText();
            // GetText gives null for an element without text, and a std::string can't be built
            // from null, so such a property becomes an empty string.
            out[name] = value ? value : "";
        }
    }

    bool readTileset(const XMLElement* e, TmxTileset& ts) {
        if (e->Attribute("source"))
            return fail(std::string("external tileset ") + e->Attribute("source") + " is not supported");
        int firstGid = 0;
        // Gid 0 marks an empty cell, so numbering starts at 1. The upper limit is the mask applied
        // to layer gids: a tileset starting above it could never be reached.
        if (!requiredIntAttr(e, "firstgid", firstGid, 1, int(kTmxGidMask))) return false;
        ts.firstGid = uint32_t(firstGid);
        if (const char* name = e->Attribute("name")) ts.name = name;
        if (!requiredIntAttr(e, "tilewidth", ts.tileWidth, 1, TmxMap::kMaxSide) ||
            !requiredIntAttr(e, "tileheight", ts.tileHeight, 1, TmxMap::kMaxSide) ||
            !intAttr(e, "spacing", ts.spacing, 0, 0, TmxMap::kMaxSide) ||
            !intAttr(e, "margin", ts.margin, 0, 0, TmxMap::kMaxSide) ||
            !intAttr(e, "tilecount", ts.tileCount, 0, 0, int(kTmxGidMask)) ||
            !intAttr(e, "columns", ts.columns, 0, 0, int(kTmxGidMask)))
            return false;
        // The image is optional. Without one imageSource is left as it was, and writeTmx omits the
        // image element when that is empty.
        if (const XMLElement* image = e->FirstChildElement("image")) {
            if (const char* source = image->Attribute("source")) ts.imageSource = source;
            if (!intAttr(image, "width", ts.imageWidth, 0, 0, 1 << 16) ||
                !intAttr(image, "height", ts.imageHeight, 0, 0, 1 << 16))
                return false;
        }
        properties(e, ts.properties);
        return true;
    }

    // Cuts the text at each comma and parses the trimmed piece, so line breaks between rows don't
    // matter. For "1,2,\n3,4,\n" the pieces are 1, 2, "\n3" and 4; what remains is a line break,
    // which trims to nothing and ends the loop. An empty piece in the middle, as in "1,,2", is an
    // error, and so is empty text.
    bool csv(std::string_view text, std::vector<uint32_t>& gids, size_t count) {
        gids.reserve(count);
        while (true) {
            const size_t comma = text.find(',');
            int64_t v = 0;
            // Read as 64 bits so that the full uint32_t range passes, including values too large
            // for an int. readLayer masks them afterwards.
            if (!parseInteger(trim(text.substr(0, comma)), v) || v < 0 || v > int64_t{UINT32_MAX})
                return fail("bad csv tile data");
            // Checked before the push, so the list never grows beyond count. Too few values are
            // not noticed here; readLayer compares the size at the end.
            if (gids.size() == count) return fail("too many tiles in layer");
            gids.push_back(uint32_t(v));
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
            // Some writers end every row with a comma, the last one included.
            if (trim(text).empty()) break;
        }
        return true;
    }

    bool base64(std::string_view text, const char* compression, std::vector<uint32_t>& gids, size_t count) {
        std::vector<uint8_t> bytes;
        if (!decodeBase64(trim(text), bytes)) return fail("bad base64 tile data");
        // Each gid takes four bytes, so a layer of 10 by 10 tiles must come to exactly 400 bytes
        // after decompression.
        const size_t expected = count * 4;
        // A missing and an empty compression attribute both mean that the decoded bytes are used
        // as they are.
        if (compression && *compression) {
            if (std::strcmp(compression, "zlib") != 0 && std::strcmp(compression, "gzip") != 0)
                return fail(std::string("unsupported compression ") + compression);
            std::vector<uint8_t> raw;
            if (!inflateExact(bytes, expected, raw)) return fail("bad compressed tile data");
            bytes.swap(raw);
        }
        // The loop below reads four bytes per tile without further checks and relies on this
        // length.
        if (bytes.size() != expected) return fail("tile data has the wrong length");
        gids.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* b = bytes.data() + i * 4;
            // Gids are stored with the lowest byte first; putting them together by shifts gives
            // the same result on any host. Bytes 2C 01 00 00 give 0x2C + (0x01 << 8) = 300. The
            // casts come before the shifts because b[3] << 24 could overflow a signed int.
            gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
        return true;
    }

    bool tileElements(const XMLElement* data, std::vector<uint32_t>& gids, size_t count) {
        gids.reserve(count);
        for (auto* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            if (gids.size() == count) return fail("too many tiles in layer");
            int64_t v = 0;
            const char* gid = t->Attribute("gid");
            if (gid && (!parseInteger(trim(gid), v) || v < 0 || v > int64_t{UINT32_MAX}))
                return fail("bad tile gid");
            gids.push_back(uint32_t(v));  // a tile without gid is an empty cell
        }
        return true;
    }

    // Fills one layer. The map's width and height must already be read, since they are the
    // fallbacks here, and totalTiles carries the running sum from layer to layer.
    bool readLayer(const XMLElement* e, const TmxMap& map, TmxLayer& layer, int64_t& totalTiles) {
        if (const char* name = e->Attribute("name")) layer.name = name;
        if (!intAttr(e, "width", layer.width, map.width, 1, TmxMap::kMaxSide) ||
            !intAttr(e, "height", layer.height, map.height, 1, TmxMap::kMaxSide))
            return false;
        // Widened before multiplying, so the product can't overflow an int. Both limits are tested
        // before a decoder reserves memory for the tiles.
        const int64_t tiles = int64_t{layer.width} * layer.height;
        totalTiles += tiles;
        if (tiles > TmxMap::kMaxTiles || totalTiles > TmxMap::kMaxTotalTiles) return fail("layer too large");
        int visible = 1;
        if (!intAttr(e, "visible", visible, 1, 0, 1)) return false;
        layer.visible = visible != 0;
        if (const char* opacity = e->Attribute("opacity")) {
            double v = 0;
            // Written as a negated range so that NaN, which from_chars accepts as text, fails too:
            // comparisons with NaN are false.
            if (!parseReal(trim(opacity), v) || !(v >= 0.0 && v <= 1.0)) return fail("bad layer opacity");
            layer.opacity = float(v);
        }
        properties(e, layer.properties);

        const XMLElement* data = e->FirstChildElement("data");
        if (!data) return fail("layer without data");
        if (data->FirstChildElement("chunk")) return fail("infinite maps are not supported");
        const size_t count = size_t(tiles);
        const char* encoding = data->Attribute("encoding");
        // GetText is null when the element holds no direct text, as with tile child elements, and
        // a string_view must not be built from null.
        const std::string_view text = data->GetText() ? data->GetText() : "";
        bool ok = false;
        if (!encoding)
            ok = tileElements(data, layer.gids, count);
        else if (std::strcmp(encoding, "csv") == 0)
            ok = csv(text, layer.gids, count);
        else if (std::strcmp(encoding, "base64") == 0)
            ok = base64(text, data->Attribute("compression"), layer.gids, count);
        else
            return fail(std::string("unsupported encoding ") + encoding);
        if (!ok) return false;
        // The csv and tile element readers stop quietly when the data runs out; this check catches
        // a short layer.
        if (layer.gids.size() != count) return fail("layer '" + layer.name + "' has too few tiles");
        // Bits outside the mask would make a gid look far larger and break the comparison with
        // firstGid. They are dropped for good, so writeTmx can't restore them.
        for (uint32_t& gid : layer.gids) gid &= kTmxGidMask;
        return true;
    }

    // Checks the map's attributes, then walks its direct children once. Layers may stand before
    // tilesets in the file, because reading a layer doesn't resolve its gids.
    bool readMap(const XMLElement* root, TmxMap& map) {
        if (!is(root, "map")) return fail("root element is not <map>");
        const char* orientation = root->Attribute("orientation");
        if (orientation && std::strcmp(orientation, "orthogonal") != 0)
            return fail(std::string("unsupported orientation ") + orientation);
        int infinite = 0;
        if (!intAttr(root, "infinite", infinite, 0, 0, 1)) return false;
        if (infinite) return fail("infinite maps are not supported");
        if (!requiredIntAttr(root, "width", map.width, 1, TmxMap::kMaxSide) ||
            !requiredIntAttr(root, "height", map.height, 1, TmxMap::kMaxSide) ||
            !requiredIntAttr(root, "tilewidth", map.tileWidth, 1, TmxMap::kMaxSide) ||
            !requiredIntAttr(root, "tileheight", map.tileHeight, 1, TmxMap::kMaxSide))
            return false;
        // This bounds the map's own size; a layer can state a different size and is therefore
        // checked again in readLayer.
        if (int64_t{map.width} * map.height > TmxMap::kMaxTiles) return fail("map too large");
        properties(root, map.properties);

        int64_t totalTiles = 0;
        for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
            if (is(e, "tileset")) {
                // The new entry is filled in place. If reading fails it stays half filled in the
                // list, which is harmless because parseTmx then discards the map.
                if (!readTileset(e, map.tilesets.emplace_back())) return false;
            } else if (is(e, "layer")) {
                if (!readLayer(e, map, map.layers.emplace_back(), totalTiles)) return false;
            }
            // Object groups, image layers and groups carry nothing we draw.
        }
        // Puts the tilesets in gid order whatever their order in the file. Those with the same
        // firstGid keep their file order, and tilesetForGid then picks the last of them.
        std::stable_sort(map.tilesets.begin(), map.tilesets.end(),
                         [](const TmxTileset& a, const TmxTileset& b) { return a.firstGid < b.firstGid; });
        return true;
    }
};

// Escapes in a single pass over the input, so the ampersands it adds are not escaped again: a<b
// becomes a&lt;b. Apostrophes can stay because appendAttr puts values in double quotes.
void appendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

void appendAttr(std::string& out, const char* name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// Both int and uint32_t fields fit into int64_t, so one overload prints them without loss.
void appendAttr(std::string& out, const char* name, int64_t value) { appendAttr(out, name, std::to_string(value)); }

// Writes nothing for an empty set. Values go into the attribute even if they were read from
// element text.
void appendProperties(std::string& out, const TmxProperties& properties, const std::string& indent) {
    if (properties.empty()) return;
    out += indent + "<properties>\n";
    for (const auto& [name, value] : properties) {
        out += indent + " <property";
        appendAttr(out, "name", name);
        appendAttr(out, "value", value);
        out += "/>\n";
    }
    out += indent + "</properties>\n";
}

}  // namespace

// Cells are stored row by row: in a layer 10 wide, x 3 and y 2 give index 23. Positions outside
// the layer, and cells beyond the end of a gids list that is too short, count as empty and give 0.
uint32_t TmxLayer::gidAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const size_t index = size_t(y) * size_t(width) + size_t(x);
    return index < gids.size() ? gids[index] : 0;
}

// The first layer wins when names repeat. The pointer leads into layers and is valid only until
// that vector changes.
const TmxLayer* TmxMap::findLayer(std::string_view name) const {
    for (const TmxLayer& layer : layers)
        if (layer.name == name) return &layer;
    return nullptr;
}

// Finds the tileset with the highest firstGid that is not above gid. With tilesets starting at 1
// and 101, gid 100 belongs to the first and 150 to the second. It scans the whole list, so it also
// works on a map built in code with unsorted tilesets. tileCount plays no part in the choice.
const TmxTileset* TmxMap::tilesetForGid(uint32_t gid) const {
    const TmxTileset* found = nullptr;
    if (gid == 0) return nullptr;
    for (const TmxTileset& ts : tilesets)
        if (ts.firstGid <= gid && (!found || ts.firstGid >= found->firstGid)) found = &ts;
    return found;
}

// On failure the result is empty and the reason goes to error, which may be null; on success error
// is not touched.
std::optional<TmxMap> parseTmx(std::string_view xml, std::string* error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = std::string("malformed XML: ") + doc.ErrorStr();
        return std::nullopt;
    }
    // Text can parse without having a root element, for instance when it holds only a comment.
    if (!doc.RootElement()) {
        if (error) *error = "empty document";
        return std::nullopt;
    }
    Reader reader;
    TmxMap map;
    if (!reader.readMap(doc.RootElement(), map)) {
        if (error) *error = reader.error;
        return std::nullopt;
    }
    return map;
}

// Builds the text in one string without checking the map's values against the limits that parseTmx
// applies.
std::string writeTmx(const TmxMap& map) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\"";
    appendAttr(out, "orientation", "orthogonal");
    appendAttr(out, "renderorder", "right-down");
    appendAttr(out, "width", map.width);
    appendAttr(out, "height", map.height);
    appendAttr(out, "tilewidth", map.tileWidth);
    appendAttr(out, "tileheight", map.tileHeight);
    out += ">\n";
    appendProperties(out, map.properties, " ");

    for (const TmxTileset& ts : map.tilesets) {
        out += " <tileset";
        appendAttr(out, "firstgid", ts.firstGid);
        appendAttr(out, "name", ts.name);
        appendAttr(out, "tilewidth", ts.tileWidth);
        appendAttr(out, "tileheight", ts.tileHeight);
        // Zero is the reader's fallback for these attributes, so leaving them out reads back as
        // the same value.
        if (ts.spacing) appendAttr(out, "spacing", ts.spacing);
        if (ts.margin) appendAttr(out, "margin", ts.margin);
        if (ts.tileCount) appendAttr(out, "tilecount", ts.tileCount);
        if (ts.columns) appendAttr(out, "columns", ts.columns);
        out += ">\n";
        appendProperties(out, ts.properties, "  ");
        if (!ts.imageSource.empty()) {
            out += "  <image";
            appendAttr(out, "source", ts.imageSource);
            if (ts.imageWidth) appendAttr(out, "width", ts.imageWidth);
            if (ts.imageHeight) appendAttr(out, "height", ts.imageHeight);
            out += "/>\n";
        }
        out += " </tileset>\n";
    }

    for (const TmxLayer& layer : map.layers) {
        out += " <layer";
        appendAttr(out, "name", layer.name);
        appendAttr(out, "width", layer.width);
        appendAttr(out, "height", layer.height);
        if (!layer.visible) appendAttr(out, "visible", 0);
        // The float is widened to double for printing, so 0.1f comes out with more digits than
        // 0.1, but narrowing it again on reading gives the same float.
        if (layer.opacity != 1.0f) appendAttr(out, "opacity", formatReal(layer.opacity));
        out += ">\n";
        appendProperties(out, layer.properties, "  ");
        out += "  <data encoding=\"csv\">\n";
        for (int y = 0; y < layer.height; ++y) {
            for (int x = 0; x < layer.width; ++x) {
                // gidAt gives 0 for missing cells, so the full grid is written even if gids is too
                // short.
                out += std::to_string(layer.gidAt(x, y));
                // Every value but the last of the grid gets a comma, including those at row ends:
                // a 2 by 2 layer becomes "1,2,\n3,4\n".
                if (x + 1 < layer.width || y + 1 < layer.height) out += ',';
            }
            out += '\n';
        }
        out += "  </data>\n </layer>\n";
    }
    out += "</map>\n";
    return out;
}

}  // namespace engine
