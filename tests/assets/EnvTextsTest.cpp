// Checks the environment texts (data file 1) and their format table: every
// number the game reads is filled, formats carry exactly the specifiers their
// callers pass, and captions stay short enough for their buttons.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "assets/FormatSignature.h"
#include "assets/Sources.h"

namespace {

// Checks the environment texts against lists of the numbers the game uses: texts that must be
// filled, texts used as formats, server paths, pages and button captions. The lists are kept by
// hand, so a change in which texts the game reads has to be made here too. Both ends of a range
// belong to it. The tests look texts up through text(), and the format test compares three sources
// with each other: the specifiers in the text, the recorded argument types and the list of formats
// in use.
struct Range {
    int first;
    int last;
};

// Every environment text number the game reads.
constexpr Range kUsedTexts[] = {
    {0, 0},       {3, 4},       {6, 8},       {11, 14},     {17, 26},     {28, 28},     {30, 62},
    {64, 67},     {81, 81},     {83, 84},     {102, 103},   {115, 117},   {120, 128},   {140, 148},
    {161, 162},   {200, 200},   {224, 224},   {350, 350},   {380, 388},   {400, 404},   {411, 413},
    {418, 422},   {424, 431},   {433, 433},   {435, 437},   {439, 439},   {442, 442},   {447, 449},
    {451, 455},   {457, 471},   {473, 478},   {480, 488},   {490, 491},   {493, 500},   {502, 506},
    {508, 509},   {511, 512},   {514, 517},   {522, 523},   {526, 528},   {530, 532},   {535, 550},
    {557, 559},   {562, 564},   {566, 567},   {569, 573},   {582, 583},   {585, 587},   {596, 614},
    {616, 618},   {620, 623},   {625, 625},   {628, 637},   {639, 639},   {641, 641},   {644, 645},
    {647, 651},   {665, 665},   {675, 676},   {678, 679},   {681, 688},   {698, 701},   {703, 710},
    {713, 716},   {718, 733},   {740, 740},   {742, 757},   {764, 765},   {770, 770},   {772, 773},
    {775, 780},   {787, 789},   {791, 792},   {794, 797},   {799, 802},   {804, 804},   {806, 812},
    {819, 825},   {827, 837},   {839, 857},   {859, 860},   {862, 862},   {865, 867},   {869, 889},
    {895, 899},   {905, 907},   {909, 914},   {918, 919},   {923, 932},   {934, 936},   {938, 941},
    {943, 945},   {947, 970},   {973, 978},   {985, 991},   {999, 1007},  {1021, 1022}, {1025, 1026},
    {1028, 1043}, {1045, 1056}, {1059, 1073}, {1077, 1102}, {1104, 1105},
};

// Texts the game passes through the formatter; each must have a row in the format table.
constexpr Range kFormatTexts[] = {
    {6, 6},       {13, 13},     {28, 28},     {30, 49},     {60, 62},     {64, 67},     {83, 83},
    {102, 102},   {384, 384},   {386, 388},   {400, 400},   {402, 403},   {426, 431},   {433, 433},
    {451, 453},   {463, 466},   {469, 469},   {486, 486},   {495, 495},   {498, 500},   {502, 503},
    {517, 517},   {536, 536},   {562, 564},   {566, 566},   {586, 587},   {618, 618},   {620, 622},
    {625, 625},   {629, 629},   {631, 634},   {675, 675},   {687, 688},   {704, 705},   {708, 708},
    {720, 720},   {743, 744},   {764, 765},   {775, 775},   {796, 797},   {799, 799},   {802, 802},
    {804, 804},   {836, 836},   {839, 840},   {843, 852},   {862, 862},   {870, 870},   {874, 874},
    {925, 925},   {938, 938},   {973, 976},   {1029, 1042}, {1045, 1046}, {1048, 1048}, {1051, 1051},
    {1053, 1055}, {1063, 1063}, {1077, 1077}, {1087, 1100}, {1102, 1102},
};

// Server paths: appended directly to the base address of text 596.
constexpr int kPathTexts[] = {200, 449,  531,  530,  471,  468, 462, 509, 505, 842, 496,  497,  460,  800,
                              478, 819,  970,  742,  792,  906, 830, 841, 628, 630, 1085, 1086, 1082, 617,
                              623, 1028, 1050, 1047, 1056, 932, 944, 952, 935, 931, 954,  967};

// Pages the host opens in a browser.
constexpr int kPageTexts[] = {679, 703, 978};

// Button captions by the room they have (characters; the font is proportional,
// so this is a rough guard, measured widths are in the data notes).
constexpr std::pair<int, size_t> kCaptions[] = {
    // 40-unit buttons of the home base
    {877, 5},
    {878, 5},
    {879, 5},
    {880, 5},
    {881, 5},
    {999, 5},
    {715, 5},
    // 50-unit dialog and small buttons
    {50, 6},
    {51, 6},
    {648, 6},
    {649, 6},
    {436, 6},
    {448, 6},
    {26, 6},
    {467, 6},
    {684, 6},
    {685, 6},
    {686, 6},
    {641, 6},
    {639, 6},
    {1059, 6},
    {1060, 6},
    {1061, 6},
    {1062, 6},
    {647, 6},
    {81, 6},
    // duel and war commands
    {7, 6},
    {8, 6},
    {11, 6},
    {12, 7},
    {103, 6},
    {522, 6},
    {709, 6},
    {710, 6},
    // 76 to 100-unit buttons
    {115, 11},
    {116, 11},
    {117, 11},
    {411, 11},
    {514, 11},
    {412, 11},
    {413, 11},
    {447, 11},
    {461, 11},
    {474, 11},
    {681, 11},
    {682, 11},
    {683, 11},
    {698, 11},
    {699, 11},
    {700, 11},
    {714, 11},
    {716, 11},
    {718, 11},
    {860, 11},
    {1021, 11},
    {1022, 11},
    {572, 11},
    {573, 11},
    {526, 11},
    {380, 11},
    {491, 11},
};

// Returns a pointer into the shared map, or null when the number is absent, so a caller can tell a
// missing text from an empty one. Check it before reading through it.
const std::string* text(int n) {
    const auto& texts = Sources::envTexts();
    auto it = texts.find(n);
    return it == texts.end() ? nullptr : &it->second;
}

// Puts the types together without a separator, the way the format table writes them: "d" and "s"
// become "ds".
std::string joined(const std::vector<std::string>& types) {
    std::string out;
    for (const auto& t : types) out += t;
    return out;
}

TEST(EnvTexts, FilesAreWellFormedAndNumbersAscend) {
    const SourceTable& env = Sources::env();
    const SourceTable& formats = Sources::envFormats();
    for (const SourceTable* table : {&env, &formats})
        for (const std::string& fault : table->faults()) ADD_FAILURE() << fault;
    // Both tables need a header and at least one row; the assertions stop the test before row(0)
    // is read from an empty table.
    ASSERT_GE(env.rowCount(), 2u);
    ASSERT_GE(formats.rowCount(), 2u);
    EXPECT_EQ(env.row(0), (std::vector<std::string>{"number", "text"}));
    EXPECT_EQ(formats.row(0), (std::vector<std::string>{"number", "args"}));
    for (const SourceTable* table : {&env, &formats}) {
        // Starts again at -1 for each table, so that 0 is allowed as the first number. After that
        // 0, 3, 4 passes, while 3, 3 and 4, 3 fail.
        long long previous = -1;
        for (size_t r = 1; r < table->rowCount(); ++r) {
            auto n = table->number(r, 0);
            // A cell that is no number ends the test here, because its value is read in the next
            // line.
            ASSERT_TRUE(n.has_value()) << table->where(r, 0) << " is not a number";
            EXPECT_GT(*n, previous) << table->where(r, 0) << ": numbers must ascend without repeats";
            previous = *n;
        }
    }
}

TEST(EnvTexts, EveryTextTheGameReadsIsFilled) {
    for (const Range& range : kUsedTexts)
        for (int n = range.first; n <= range.last; ++n) {
            const std::string* t = text(n);
            // Uses EXPECT, so one run lists all the gaps and not just the first.
            EXPECT_TRUE(t && !t->empty()) << "env text " << n << " is missing or empty";
        }
}

TEST(EnvTexts, FontServerAddressPathsAndPages) {
    // Stops the test when the text is missing, since the next line reads through the pointer.
    ASSERT_TRUE(text(0));
    EXPECT_EQ(*text(0), "DejaVuSans.ttf");

    ASSERT_TRUE(text(596));
    const std::string& base = *text(596);
    // rfind() with position 0 looks only at the start of the string, so this is a test for a
    // prefix. It accepts http and https alike.
    EXPECT_EQ(base.rfind("http", 0), 0u) << base;
    EXPECT_EQ(base.back(), '/') << "paths are appended directly, so the base address ends with a slash";

    std::set<std::string> paths;
    for (int n : kPathTexts) {
        const std::string* path = text(n);
        ASSERT_TRUE(path) << "path text " << n;
        EXPECT_FALSE(path->empty());
        // The base address already ends with a slash and the path is added as it is.
        EXPECT_NE(path->front(), '/') << "path text " << n << " would give a double slash";
        // Paths may hold lower-case letters, digits, '/' and '_'. A space, a capital letter or a
        // '?' is reported together with the number of its text.
        for (char c : *path)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_')
                << "path text " << n << " has '" << c << "'";
        paths.insert(*path);
    }
    // The set drops repeats, so two numbers with the same path make it smaller than the list.
    EXPECT_EQ(paths.size(), std::size(kPathTexts)) << "two requests share a server path";

    for (int n : kPageTexts) {
        const std::string* page = text(n);
        ASSERT_TRUE(page) << "page text " << n;
        // Pages hold a whole address of their own, unlike the paths, which are completed by the
        // base address.
        EXPECT_EQ(page->rfind("https://ostrevale.example/", 0), 0u) << *page;
        EXPECT_EQ(page->find(' '), std::string::npos) << *page;
    }
}

TEST(EnvTexts, FormatsCarryExactlyTheRecordedSpecifiers) {
    const SourceTable& formats = Sources::envFormats();
    // Gathers the numbers that have a row in the format table; the two loops at the end need it
    // complete.
    std::set<int> recorded;
    for (size_t r = 1; r < formats.rowCount(); ++r) {
        auto n = formats.number(r, 0);
        ASSERT_TRUE(n.has_value()) << formats.where(r, 0);
        recorded.insert(static_cast<int>(*n));
        // Splits the recorded string into types, for example "sdlld" into s, d and lld. A string
        // that cannot be split gives no value, and an empty list is refused too, because a text
        // without arguments does not belong in this table.
        auto declared = splitArgumentTypes(formats.cell(r, 1));
        ASSERT_TRUE(declared && !declared->empty()) << formats.where(r, 1) << ": bad argument types";
        const std::string* t = text(static_cast<int>(*n));
        ASSERT_TRUE(t) << "format table names env text " << *n << " which does not exist";
        // Gives no value for a specifier outside the supported ones, such as "%x" or a lone '%' at
        // the end.
        auto found = formatSignature(*t);
        ASSERT_TRUE(found.has_value())
            << "env text " << *n << " has a specifier the game cannot format: " << *t;
        // Number, kind and order of the arguments must agree. "%d of %s" gives "ds" and matches
        // the row "ds", but not "sd" or "d".
        EXPECT_EQ(joined(*found), joined(*declared)) << "env text " << *n << ": " << *t;
    }
    // The opposite direction: a text without a row may not hold any '%', not even the doubled
    // "%%", which has its meaning only in a format.
    for (const auto& [n, t] : Sources::envTexts())
        if (!recorded.count(n)) {
            EXPECT_EQ(t.find('%'), std::string::npos)
                << "env text " << n << " is not a format but holds '%': " << t;
        }
    // Catches a format that lost its specifiers and its row together. The two checks above would
    // accept it as a plain text, although the game still formats it.
    for (const Range& range : kFormatTexts)
        for (int n = range.first; n <= range.last; ++n)
            EXPECT_TRUE(recorded.count(n)) << "env text " << n << " is used as a format but not recorded";
}

TEST(EnvTexts, TextsAvoidCharactersWithASpecialMeaning) {
    for (const auto& [n, t] : Sources::envTexts()) {
        // '#' becomes a tab in broken lines and '`' a line feed in shared texts.
        EXPECT_EQ(t.find_first_of("#`"), std::string::npos) << "env text " << n << ": " << t;
        // front() and back() need at least one character. Empty texts pass here; the ones the game
        // reads are caught by the test for filled texts.
        if (!t.empty()) {
            EXPECT_NE(t.front(), ' ') << "env text " << n << " starts with a space";
            EXPECT_NE(t.back(), ' ') << "env text " << n << " ends with a space";
        }
    }
}

TEST(EnvTexts, ButtonCaptionsFitTheirButtons) {
    for (const auto& [n, room] : kCaptions) {
        const std::string* t = text(n);
        // A missing caption ends the test, because the loop below reads the text itself.
        ASSERT_TRUE(t) << "caption " << n;
        size_t longestLine = 0;
        size_t line = 0;
        // The added '^' closes the last line, so it is measured like the others. "Go^Back" becomes
        // "Go^Back^": the first '^' records 2, the second 4, and 4 is compared with the room.
        // Bytes are counted, so a three-byte character takes three places.
        for (char c : *t + "^") {
            if (c == '^') {
                longestLine = std::max(longestLine, line);
                line = 0;
            } else {
                ++line;
            }
        }
        // '^' breaks a caption into lines, so the longest line has to fit and not the whole text.
        EXPECT_LE(longestLine, room) << "caption " << n << " \"" << *t << "\" is too long for its button";
    }
}

}  // namespace
