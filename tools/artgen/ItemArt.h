// Icons of the "equ", "ore" and "tools" sheets: equipment by kind and tier,
// the eight ore kinds "o001.png" ... "o008.png", and tools (potions, scrolls,
// books, seals, tokens).
#pragma once

#include <string>

#include "artgen/Picture.h"

namespace artgen {

class ItemArt {
public:
    static constexpr int kIconSize = 40;
    static constexpr int kOreSize = 32;
    static constexpr int kOreKinds = 8;

    // kind: 1 weapon, 7 helmet, 8 armour, 9 shield, anything else an
    // accessory; tier 0.. raises the metal from steel to jade, gold and red;
    // for weapons variant is the shape (1 sword, 2 spear, 3 halberd, 4 bow,
    // 5 fan, 6 broad blade).
    static Canvas equipment(int kind, int tier, unsigned variant);
    // Ore number 1..8 (1 is the currency, the others gems of rising worth).
    static Canvas ore(int number);
    enum class ToolForm { Potion, Scroll, Book, Seal, Token, Banner, Cart };
    // What a tool looks like, from the words of its name ("Book of Schemes" is a book).
    static ToolForm toolForm(const std::string& name);
    // variant picks the colour.
    static Canvas tool(ToolForm form, unsigned variant);
};

}  // namespace artgen
