// The experience curve: the worked examples, every kind's base, the caps, and
// vxtool exp printing the same numbers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "game/roles/RoleStats.h"

namespace {

TEST(ExperienceCurve, WorkedExamples) {
    struct Case {
        int kind;
        int level;
        bool kami;
        int64_t exp;
    };
    // Kind 2 has base 100; kind 7 base 105. Level 3 shows the truncation.
    const Case cases[] = {
        {2, 1, false, 0},        {2, 2, false, 100},      {2, 3, false, 239},       {2, 10, false, 4915},
        {2, 14, false, 19592},   {2, 15, false, 26619},   {2, 50, false, 442836},   {2, 51, false, 472450},
        {2, 99, false, 8931755}, {7, 100, true, 9255591}, {7, 199, true, 70842001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoleStats::GetLevelExp(c.kind, c.level, c.kami), c.exp)
            << "kind " << c.kind << " level " << c.level;
    }
}

TEST(ExperienceCurve, EveryKindHasItsBase) {
    // Level 2 is the base itself; kinds outside 1..9 use 105.
    const int bases[] = {105, 108, 100, 102, 104, 106, 110, 105, 107, 107, 105};
    for (int kind = 0; kind <= 10; ++kind) {
        EXPECT_EQ(RoleStats::levelExpBase(kind), bases[kind]) << kind;
        EXPECT_EQ(RoleStats::GetLevelExp(kind, 2, false), bases[kind]) << kind;
        EXPECT_LT(RoleStats::GetLevelExp(kind, 14, false), RoleStats::GetLevelExp(kind, 15, false)) << kind;
    }
    EXPECT_EQ(RoleStats::levelExpBase(-3), 105);
}

TEST(ExperienceCurve, LevelsAboveTheCapCountAsTheCap) {
    // Without kami the cap is 99 and with it 199. Level 150 is thus cut in the first case and
    // counted in full in the second.
    EXPECT_EQ(RoleStats::GetLevelExp(2, 150, false), RoleStats::GetLevelExp(2, 99, false));
    EXPECT_LT(RoleStats::GetLevelExp(2, 99, false), RoleStats::GetLevelExp(2, 150, true));
    EXPECT_EQ(RoleStats::GetLevelExp(2, 500, true), RoleStats::GetLevelExp(2, 199, true));
    // Level 0 and negative levels give 0, the same as level 1.
    EXPECT_EQ(RoleStats::GetLevelExp(2, 0, false), 0);
    EXPECT_EQ(RoleStats::GetLevelExp(2, -7, true), 0);

    // The member form takes kind and kami from the role itself, so setting the flag is enough to
    // lift the cap for the same level 150.
    RoleStats role;
    role.m_nKind = 2;
    EXPECT_EQ(role.GetLevelExp(150), 8931755);
    role.m_bKami = true;
    EXPECT_GT(role.GetLevelExp(150), 8931755);
}

std::string runVxtool(const std::string& args, int& status) {
    // Error output is joined to normal output, so an unexpected message also makes the comparison
    // of the printed number fail.
    const std::string command = std::string(OSTREVALE_BINARY_DIR) + "/tools/vxtool " + args + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // When the pipe cannot be opened the text is empty and status keeps the caller's value.
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code must be taken out of it. A tool
    // ended by a signal gives -1.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

TEST(ExperienceCurve, VxtoolPrintsTheCurve) {
    int status = -1;
    EXPECT_EQ(runVxtool("exp --kind 2 --level 3", status), "239\n");
    EXPECT_EQ(status, 0);
    // The options come in another order here, and the result must match the table row for kind 7,
    // level 199.
    EXPECT_EQ(runVxtool("exp --level 199 --kind 7 --kami", status), "70842001\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runVxtool("exp --kind 2 --level 150", status), "8931755\n");

    // In turn: a missing option, a word for a number, an unknown option and an option without its
    // value. Each has to end with exit code 2.
    for (const char* bad : {"exp --kind 2", "exp --kind two --level 3", "exp --kind 2 --level 3 --fast",
                            "exp --kind 2 --level"}) {
        runVxtool(bad, status);
        EXPECT_EQ(status, 2) << bad;
    }
}

}  // namespace
