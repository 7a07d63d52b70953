// Reading and writing the text .fnt format: one tag per line followed by
// key=value pairs, values optionally in double quotes.
#include "engine/BitmapFontData.h"

#include <algorithm>

#include "formats/TextScan.h"

namespace engine {

using namespace formats;

namespace {

// Glyph numbers beyond this are nonsense for any picture we can load, and
// keeping them small keeps every sum of advances far from overflow.
constexpr int kMaxMetric = 65535;

using Fields = std::map<std::string_view, std::string_view>;

// Splits "tag k=v k="quoted v" ..." into its tag and fields.
std::string_view splitLine(std::string_view line, Fields& fields) {
    // The same map serves each line, so entries from the line before must go first. Tag, keys and
    // values are views into the caller's text, not copies, and are usable only while that text
    // lives.
    fields.clear();
    auto skipBlanks = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    };
    skipBlanks();
    size_t end = line.find_first_of(" \t");
    const std::string_view tag = line.substr(0, end);
    // A line holding nothing but a tag has no blank after it, so everything is consumed and the
    // loop ends with no fields.
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    while (true) {
        skipBlanks();
        if (line.empty()) break;
        const size_t eq = line.find('=');
        const size_t blank = line.find_first_of(" \t");
        // The next '=' belongs to a later word if a blank comes before it. In "bold x=1" the blank
        // is at 4 and the '=' at 6, so "bold" is dropped and "x=1" is read on the next turn.
        if (eq == std::string_view::npos || (blank != std::string_view::npos && blank < eq)) {
            // A word without a value: skip it.
            line.remove_prefix(blank == std::string_view::npos ? line.size() : blank);
            continue;
        }
        const std::string_view key = line.substr(0, eq);
        line.remove_prefix(eq + 1);
        std::string_view value;
        if (!line.empty() && line.front() == '"') {
            const size_t close = line.find('"', 1);
            // With the opening quote at 0, "my font.png" closes at 12, so the value is the 11
            // characters from 1, blanks included. Without a closing quote the value runs to the
            // end of the line.
            value = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            line.remove_prefix(close == std::string_view::npos ? line.size() : close + 1);
        } else {
            end = line.find_first_of(" \t");
            value = line.substr(0, end);
            line.remove_prefix(end == std::string_view::npos ? line.size() : end);
        }
        // A key repeated on one line keeps its last value.
        fields[key] = value;
    }
    return tag;
}

// Checked access to the fields of the current line. It holds references, so one Reader serves the
// whole parse: splitLine refills the map and the next lookup sees the new line.
struct Reader {
    const Fields& fields;
    std::string& error;

    // Returns false so that a check can fail and report in one expression. The first reason is
    // kept and later ones are ignored.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }

    bool number(const char* key, int& out, int low, int high, bool required) {
        auto it = fields.find(key);
        // An absent optional key counts as success and leaves out untouched, so whatever the
        // caller put there beforehand is the default.
        if (it == fields.end()) return required ? fail(std::string("missing ") + key) : true;
        // Optional covers absence only: a key that is present but malformed or outside low..high,
        // both ends included, still fails the line.
        if (!parseInt(it->second, out) || out < low || out > high) return fail(std::string("bad ") + key);
        return true;
    }

    bool text(const char* key, std::string& out, bool required) {
        auto it = fields.find(key);
        if (it == fields.end()) return required ? fail(std::string("missing ") + key) : true;
        out = std::string(it->second);
        return true;
    }
};

}  // namespace

// The pointer refers to the entry inside glyphs, so it must not outlive this font or that entry.
// Null means the font has no such glyph.
const BitmapGlyph* BitmapFontData::glyph(uint32_t id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The pair is ordered: an amount stored for (65, 86) is not found for (86, 65). A pair without an
// entry needs no adjustment, hence 0.
int BitmapFontData::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

std::optional<BitmapFontData> parseBitmapFont(std::string_view text, std::string* errorOut) {
    BitmapFontData font;
    std::string error;
    Fields fields;
    Reader read{fields, error};
    bool haveCommon = false;
    // Starting at the maximum means that a common line without "pages" puts no tighter limit on
    // the page check after the loop.
    int declaredPages = BitmapFontData::kMaxPages;
    constexpr int kMaxId = int(BitmapFontData::kMaxCodePoint);

    bool ok = true;
    while (ok && !text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack a newline; taking all that is left then empties text and ends the
        // loop.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Files with CRLF line ends would otherwise carry the '\r' into the last value of the
        // line, where it could spoil a number or a name.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view tag = splitLine(line, fields);
        if (tag == "info") {
            ok = read.text("face", font.face, false) && read.number("size", font.size, -kMaxMetric, kMaxMetric, false);
        } else if (tag == "common") {
            haveCommon = true;
            // The && chain stops at the first bad field, so that is the one named in the error. A
            // line height of 0 is refused, while base may be negative.
            ok = read.number("lineHeight", font.lineHeight, 1, kMaxMetric, true) &&
                 read.number("base", font.base, -kMaxMetric, kMaxMetric, false) &&
                 read.number("scaleW", font.scaleW, 0, kMaxMetric, false) &&
                 read.number("scaleH", font.scaleH, 0, kMaxMetric, false) &&
                 read.number("pages", declaredPages, 0, BitmapFontData::kMaxPages, false);
        } else if (tag == "page") {
            int id = 0;
            std::string file;
            // The upper bound on id also bounds the resize below, so one line cannot ask for a
            // huge page list.
            ok = read.number("id", id, 0, BitmapFontData::kMaxPages - 1, true) && read.text("file", file, true);
            if (ok && file.empty()) ok = read.fail("page without a file name");
            // A name is a path: no byte that would cut it short or break the line it is written on.
            if (ok && std::any_of(file.begin(), file.end(), [](char c) {
                    const auto byte = static_cast<unsigned char>(c);
                    return byte < 0x20 || byte == 0x7f || c == '"';
                }))
                ok = read.fail("page file name with a control byte or a quote");
            if (ok) {
                // Pages may come in any order. If id 2 comes first, the list grows to 3 with empty
                // names at 0 and 1; a slot still empty after the loop is an error.
                if (size_t(id) >= font.pages.size()) font.pages.resize(size_t(id) + 1);
                font.pages[size_t(id)] = std::move(file);
            }
        } else if (tag == "char") {
            // A fresh glyph for each line, so optional offsets and page fall back to the defaults
            // of BitmapGlyph and not to the glyph before.
            BitmapGlyph g;
            int id = 0;
            ok = read.number("id", id, 0, kMaxId, true) && read.number("x", g.x, 0, kMaxMetric, true) &&
                 read.number("y", g.y, 0, kMaxMetric, true) &&
                 read.number("width", g.width, 0, kMaxMetric, true) &&
                 read.number("height", g.height, 0, kMaxMetric, true) &&
                 read.number("xoffset", g.xOffset, -kMaxMetric, kMaxMetric, false) &&
                 read.number("yoffset", g.yOffset, -kMaxMetric, kMaxMetric, false) &&
                 read.number("xadvance", g.xAdvance, -kMaxMetric, kMaxMetric, true) &&
                 read.number("page", g.page, 0, BitmapFontData::kMaxPages - 1, false);
            g.id = uint32_t(id);
            // A second char line with the same id replaces the first.
            if (ok) font.glyphs[g.id] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            ok = read.number("first", first, 0, kMaxId, true) && read.number("second", second, 0, kMaxId, true) &&
                 read.number("amount", amount, -kMaxMetric, kMaxMetric, true);
            if (ok) font.kernings[{uint32_t(first), uint32_t(second)}] = amount;
        }
        // "chars" and "kernings" only announce counts; other tags are not ours.
    }

    // These checks wait for the end of the text because the order of lines is free: a char line
    // may precede the page it refers to.
    if (ok && !haveCommon) ok = read.fail("no common line");
    if (ok && font.pages.empty()) ok = read.fail("no page");
    // The list size is the highest page id plus one. With pages=1, a page line with id=1 makes the
    // size 2 and fails; declaring more pages than are listed is accepted.
    if (ok && int(font.pages.size()) > declaredPages) ok = read.fail("more pages than declared");
    for (size_t i = 0; ok && i < font.pages.size(); ++i)
        if (font.pages[i].empty()) ok = read.fail("page " + std::to_string(i) + " missing");
    for (auto it = font.glyphs.begin(); ok && it != font.glyphs.end(); ++it)
        if (size_t(it->second.page) >= font.pages.size())
            ok = read.fail("glyph " + std::to_string(it->first) + " on a missing page");

    // errorOut is written on failure only, and the partly filled font is dropped, so a caller gets
    // either a complete font or none.
    if (!ok) {
        if (errorOut) *errorOut = error;
        return std::nullopt;
    }
    return font;
}

std::string writeBitmapFont(const BitmapFontData& font) {
    // Each field starts with its own blank, so fields can be chained straight after the tag.
    // int64_t holds both the signed metrics and the unsigned 32-bit ids without loss.
    auto num = [](const char* key, int64_t v) { return std::string(" ") + key + "=" + std::to_string(v); };
    std::string out = "info face=\"" + font.face + "\"" + num("size", font.size) + " bold=0 italic=0 unicode=1\n";
    // The page count comes from the list itself, so it agrees with the page lines written below,
    // which parseBitmapFont checks against it.
    out += "common" + num("lineHeight", font.lineHeight) + num("base", font.base) + num("scaleW", font.scaleW) +
           num("scaleH", font.scaleH) + num("pages", int64_t(font.pages.size())) + " packed=0\n";
    for (size_t i = 0; i < font.pages.size(); ++i)
        out += "page" + num("id", int64_t(i)) + " file=\"" + font.pages[i] + "\"\n";
    out += "chars" + num("count", int64_t(font.glyphs.size())) + "\n";
    for (const auto& [id, g] : font.glyphs)
        out += "char" + num("id", id) + num("x", g.x) + num("y", g.y) + num("width", g.width) +
               num("height", g.height) + num("xoffset", g.xOffset) + num("yoffset", g.yOffset) +
               num("xadvance", g.xAdvance) + num("page", g.page) + " chnl=15\n";
    // A font without kerning pairs gets no kernings section at all; the parser does not need one.
    if (!font.kernings.empty()) {
        out += "kernings" + num("count", int64_t(font.kernings.size())) + "\n";
        for (const auto& [pair, amount] : font.kernings)
            out += "kerning" + num("first", pair.first) + num("second", pair.second) + num("amount", amount) + "\n";
    }
    return out;
}

}  // namespace engine
