// XML property list parsing (tinyxml2) and writing.
// Dates and data blocks are kept as their text; nothing here needs them decoded.
#include "engine/PropertyList.h"

#include <tinyxml2.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "formats/TextScan.h"

namespace engine {

using namespace formats;

namespace {

// Deeper nesting than any sheet needs; it bounds the recursion on hostile input.
constexpr int kMaxDepth = 64;

// Turns XML elements into PlistValues by recursion. A failure at any depth is an empty optional
// that every level above passes on, so no partly built container gets out.
struct Parser {
    std::string error;

    // Only the first reason is kept. The empty result lets callers write "return fail(...)".
    std::optional<PlistValue> fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return std::nullopt;
    }

    // GetText gives null for an element without text, such as <string/>, which is read here as
    // empty. The view points into the XML document, so callers copy what they keep.
    static std::string_view text(const tinyxml2::XMLElement* e) {
        const char* t = e->GetText();
        return t ? std::string_view(t) : std::string_view();
    }

    std::optional<PlistValue> value(const tinyxml2::XMLElement* e, int depth) {
        // The top value has depth 0, so depth 64 is still read and 65 is refused.
        if (depth > kMaxDepth) return fail("nesting too deep");
        const std::string_view name = e->Name();
        if (name == "dict") return dict(e, depth);
        if (name == "array") {
            PlistValue::Array items;
            for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                auto item = value(c, depth + 1);
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue(std::move(items));
        }
        // Blanks in a string are content and are kept, while data is trimmed. All three end up as
        // plain strings without a mark of their element, so writeValue writes them back as
        // <string>.
        if (name == "string" || name == "date") return PlistValue(std::string(text(e)));
        if (name == "data") return PlistValue(std::string(trim(text(e))));
        if (name == "integer") {
            int64_t v = 0;
            if (!parseInteger(trim(text(e)), v)) return fail("bad integer");
            return PlistValue(v);
        }
        if (name == "real") {
            double v = 0;
            if (!parseReal(trim(text(e)), v)) return fail("bad real");
            return PlistValue(v);
        }
        if (name == "true") return PlistValue(true);
        if (name == "false") return PlistValue(false);
        return fail("unknown element <" + std::string(name) + ">");
    }

    std::optional<PlistValue> dict(const tinyxml2::XMLElement* e, int depth) {
        PlistValue::Dict entries;
        for (auto* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            // Children must alternate strictly between key and value; this holds because each turn
            // consumes one of each.
            if (std::strcmp(k->Name(), "key") != 0) return fail("dict entry without <key>");
            auto* v = k->NextSiblingElement();
            if (!v) return fail("key without value");
            auto item = value(v, depth + 1);
            if (!item) return std::nullopt;
            // A repeated key keeps its last value.
            entries.insert_or_assign(std::string(text(k)), std::move(*item));
            // Steps onto the value, so that the loop's own advance lands on the next key.
            k = v;
        }
        return PlistValue(std::move(entries));
    }
};

// Escapes element text only; quotes can stay because nothing here is written into an attribute.
// Each input character is handled once, so the '&' of an entity just added is not escaped again.
void appendEscaped(std::string& out, std::string_view s) {
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

// Writes one value on lines of its own, with its indent in front and a newline at the end.
// Containers call it again one level deeper.
void writeValue(std::string& out, const PlistValue& v, int depth) {
    const std::string indent(size_t(depth), '\t');
    out += indent;
    if (const auto* d = v.asDict()) {
        if (d->empty()) {
            out += "<dict/>\n";
            return;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : *d) {
            // The key gets one tab more than its dict, the same indent that writeValue gives the
            // item at depth + 1.
            out += indent + "\t<key>";
            appendEscaped(out, key);
            out += "</key>\n";
            writeValue(out, item, depth + 1);
        }
        out += indent + "</dict>\n";
    } else if (const auto* a = v.asArray()) {
        if (a->empty()) {
            out += "<array/>\n";
            return;
        }
        out += "<array>\n";
        for (const auto& item : *a) writeValue(out, item, depth + 1);
        out += indent + "</array>\n";
    } else if (const auto* s = std::get_if<std::string>(&v.value)) {
        out += "<string>";
        appendEscaped(out, *s);
        out += "</string>\n";
    } else if (const auto* i = std::get_if<int64_t>(&v.value)) {
        out += "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (const auto* r = std::get_if<double>(&v.value)) {
        out += "<real>" + formatReal(*r) + "</real>\n";
    } else {
        // Every other alternative has been tested above, so this must be a bool: std::get throws
        // for anything else. A new kind of value needs its own branch before this one.
        out += std::get<bool>(v.value) ? "<true/>\n" : "<false/>\n";
    }
}

}  // namespace

// Null means either that the key is absent or that this value is not a dict. The pointer refers to
// the entry itself and is valid only as long as that entry exists.
const PlistValue* PlistValue::find(std::string_view key) const {
    const Dict* d = asDict();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

// Each scalar has a text form, with numbers formatted as writePropertyList does; only containers
// give the fallback.
std::string PlistValue::asString(std::string fallback) const {
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    if (const auto* r = std::get_if<double>(&value)) return formatReal(*r);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return fallback;
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2. Infinity and NaN
    // give the fallback.
    if (const auto* r = std::get_if<double>(&value)) {
        // Out-of-range reals have no integer meaning; casting them is undefined.
        if (std::isfinite(*r) && std::fabs(*r) < 9.2e18) return static_cast<int64_t>(*r);
        return fallback;
    }
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        int64_t v = 0;
        // Text that does not parse as an integer gives the fallback, not 0.
        return parseInteger(trim(*s), v) ? v : fallback;
    }
    return fallback;
}

double PlistValue::asReal(double fallback) const {
    if (const auto* r = std::get_if<double>(&value)) return *r;
    if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        double v = 0;
        return parseReal(trim(*s), v) ? v : fallback;
    }
    return fallback;
}

// Any non-zero integer is true. Strings must match exactly, without trimming, so " true" gives the
// fallback, as do reals and containers.
bool PlistValue::asBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    if (const auto* i = std::get_if<int64_t>(&value)) return *i != 0;
    if (const auto* s = std::get_if<std::string>(&value)) {
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
    }
    return fallback;
}

std::optional<PlistValue> parsePropertyList(std::string_view xml, std::string* error) {
    // The document owns the elements that the parser walks, so it must live until parsing ends.
    // The result holds copies and can outlive it.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        if (error) *error = std::string("malformed XML: ") + doc.ErrorStr();
        return std::nullopt;
    }
    Parser parser;
    std::optional<PlistValue> result;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        parser.fail("no root element");
    } else if (std::strcmp(root->Name(), "plist") == 0) {
        const tinyxml2::XMLElement* top = root->FirstChildElement();
        if (!top)
            parser.fail("empty plist");
        else if (top->NextSiblingElement())
            parser.fail("more than one top-level value");
        else
            result = parser.value(top, 0);
    } else {
        result = parser.value(root, 0);
    }
    // error is written on failure only; after success it keeps what the caller had in it.
    if (!result && error) *error = parser.error;
    return result;
}

std::string writePropertyList(const PlistValue& root) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    // Depth 0 puts the top value at the same indent as the plist tag around it.
    writeValue(out, root, 0);
    out += "</plist>\n";
    return out;
}

}  // namespace engine
