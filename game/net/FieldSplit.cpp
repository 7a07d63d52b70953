// One-character split shared by the codec and the data tables.
#include "game/net/FieldSplit.h"

namespace {

// One walk finds the pieces and hands each to a callback as a view: split copies them into
// strings, while splitViews keeps the views, so the characters behind text must outlive its
// results.
template <typename Add>
void forEachPiece(std::string_view text, char sep, Add add) {
    size_t start = 0;
    for (size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, start)) {
        add(text.substr(start, at - start));
        start = at + 1;
    }
    // For "a^" start already equals the size here, so no empty last piece is added.
    if (start < text.size()) add(text.substr(start));
}

}  // namespace

std::vector<std::string> FieldSplit::split(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    forEachPiece(text, sep, [&](std::string_view piece) { pieces.emplace_back(piece); });
    return pieces;
}

void FieldSplit::splitViews(std::string_view text, char sep, std::vector<std::string_view>& out) {
    forEachPiece(text, sep, [&](std::string_view piece) { out.push_back(piece); });
}
