// Shelf packing of sheet frames and the property list that describes them.
#include "artgen/SheetPacker.h"

#include <algorithm>
#include <numeric>

#include "engine/PlistGeometry.h"

namespace artgen {
namespace {

constexpr int kGap = 2;

struct Placement {
    int x = 0, y = 0;
};

// Tries to place every frame in a sheet `width` wide; returns the height used.
int layout(const Sheet& sheet, const std::vector<size_t>& order, int width, std::vector<Placement>& at) {
    int x = kGap, y = kGap, shelf = 0;
    for (size_t i : order) {
        const Canvas& c = sheet.frames[i].canvas;
        if (x + c.width() + kGap > width && x > kGap) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        at[i] = {x, y};
        x += c.width() + kGap;
        shelf = std::max(shelf, c.height());
    }
    return y + shelf + kGap;
}

}  // namespace

PackedSheet SheetPacker::pack(const Sheet& sheet) {
    std::vector<size_t> order(sheet.frames.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first (stable, so equal heights keep their given order).
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return sheet.frames[a].canvas.height() > sheet.frames[b].canvas.height();
    });

    long area = 0;
    int widest = 0;
    for (const Picture& f : sheet.frames) {
        area += static_cast<long>(f.canvas.width() + kGap) * (f.canvas.height() + kGap);
        widest = std::max(widest, f.canvas.width() + 2 * kGap);
    }
    // Power-of-two widths suit every texture unit; take the first that keeps
    // the sheet no taller than it is wide.
    int width = 64;
    while (width < widest || static_cast<long>(width) * width < area) width *= 2;
    std::vector<Placement> at(sheet.frames.size());
    int height = layout(sheet, order, width, at);
    while (height > width) {
        width *= 2;
        height = layout(sheet, order, width, at);
    }

    PackedSheet out{Canvas(width, height), {}};
    engine::PlistValue::Dict frames;
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const Picture& f = sheet.frames[i];
        out.picture.draw(f.canvas, at[i].x, at[i].y);
        const float w = static_cast<float>(f.canvas.width()), h = static_cast<float>(f.canvas.height());
        engine::PlistValue::Dict entry;
        entry["frame"] = engine::formatPlistRect(static_cast<float>(at[i].x), static_cast<float>(at[i].y), w, h);
        entry["offset"] = engine::formatPlistPoint(0, 0);
        entry["rotated"] = false;
        entry["sourceColorRect"] = engine::formatPlistRect(0, 0, w, h);
        entry["sourceSize"] = engine::formatPlistPoint(w, h);
        frames[f.name] = engine::PlistValue(std::move(entry));
    }
    engine::PlistValue::Dict metadata;
    metadata["format"] = 2;
    metadata["realTextureFileName"] = sheet.name + ".png";
    metadata["textureFileName"] = sheet.name + ".png";
    metadata["size"] = engine::formatPlistPoint(static_cast<float>(width), static_cast<float>(height));
    engine::PlistValue::Dict root;
    root["frames"] = engine::PlistValue(std::move(frames));
    root["metadata"] = engine::PlistValue(std::move(metadata));
    out.description = engine::PlistValue(std::move(root));
    return out;
}

}  // namespace artgen
