// The campaign table and its chart: win rate (blue, 0–100 %) and average
// turns (orange, 0 to the largest) per stage.
#include "tools/vxtool/SimCampaignCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "artgen/Canvas.h"
#include "artgen/FontArt.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/battle/duel/DuelCampaign.h"
#include "tools/vxtool/Command.h"

namespace vxtool {
namespace {

// Plays the campaign over several playthroughs and reports one row per stage, with an optional PNG
// chart. runSimCampaign parses the words, points the engine at the data folder and lets
// DuelCampaign fill a list of summaries; printTable and plot both read that same list, so the
// table and the chart agree. Engine logging is silenced only while the battles are played. The
// table goes out before the chart is attempted, so a chart failure still leaves the table printed
// but makes the command fail.
constexpr const char* kName = "sim";
// Looked up inside the --data folder and needed only when --plot is given.
constexpr const char* kFontFile = "DejaVuSans.ttf";

template <typename T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12x" fails, as do an empty text, a leading space or
    // plus sign, and a number too large for T. A minus sign fails too when T is unsigned, as the
    // seed is.
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string fixed1(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

void printTable(const std::vector<DuelCampaign::Summary>& stages, const DuelCampaign::Options& options,
                std::ostream& out) {
    out << "stage\twin%\tturns\treached\ttries\tlead\ttitle\n";
    for (const DuelCampaign::Summary& s : stages) {
        std::string lead = std::to_string(s.lowestLead);
        // A range is shown only when the playthroughs differ: 5 and 8 give "5-8", 5 and 5 give
        // "5".
        if (s.highestLead > s.lowestLead) lead.append(1, '-').append(std::to_string(s.highestLead));
        out << s.stageNo << "\t" << fixed1(s.winRate()) << "\t" << fixed1(s.averageTurns) << "\t" << s.reached
            << "/" << options.paths << "\t" << (s.won > 0 ? fixed1(s.averageTries) : "-") << "\t" << lead << "\t"
            << s.title << "\n";
    }
    for (const DuelCampaign::Summary& s : stages) {
        // Printed after the table so that the rows stay together. With 4 playthroughs reaching a
        // stage and 3 winning it, the line says "on 1 of 4 playthroughs".
        if (s.won < s.reached)
            out << "stage " << s.stageNo << " was not won in " << options.maxAttempts << " battles on "
                << s.reached - s.won << " of " << s.reached << " playthroughs: they stop there\n";
    }
}

// A dark caption at (x, y), its top-left corner.
bool caption(artgen::Canvas& chart, const std::string& font, const std::string& text, int size, artgen::Color ink,
             int x, int y, std::string& error) {
    // The rendered text serves only as a mask: its alpha is kept and its colour replaced by ink,
    // so the same path draws captions of any colour.
    artgen::Canvas mask;
    if (!artgen::FontArt::line(font, text, size, mask, error)) return false;
    chart.draw(mask.mapped([&](artgen::Color c) { return ink.withAlpha(c.a); }), x, y);
    return true;
}

bool plot(const std::vector<DuelCampaign::Summary>& stages, const std::string& font, const std::string& path,
          std::string& error) {
    using artgen::Color;
    constexpr int kWidth = 960, kHeight = 480, kLeft = 70, kRight = 70, kTop = 50, kBottom = 50;
    // The margins leave a plot area of 820 by 380 pixels; the axis captions, legend and stage
    // numbers are drawn in the margins.
    const float plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    const Color ink = Color::rgb(0x303030), grid = Color::rgb(0xd8d8d8);
    const Color rateInk = Color::rgb(0x1f5fbf), turnsInk = Color::rgb(0xe07020);
    artgen::Canvas chart(kWidth, kHeight);
    chart.fill(artgen::rect(0, 0, kWidth, kHeight), Color::rgb(0xffffff));

    // Starting at 1 keeps the scale above zero even with no stages or no turns, since the turns
    // curve divides by it. A largest average of 13.2 rounds up to 16, giving the labels 0, 4, 8,
    // 12 and 16.
    double maxTurns = 1;
    for (const auto& s : stages) maxTurns = std::max(maxTurns, s.averageTurns);
    maxTurns = std::ceil(maxTurns / 4) * 4;  // whole numbers on the four grid lines
    // At least 2, so that n - 1 in xOf is never zero; a single stage then sits on the left axis.
    const size_t n = std::max<size_t>(stages.size(), 2);
    auto xOf = [&](size_t i) { return kLeft + plotW * static_cast<float>(i) / static_cast<float>(n - 1); };
    // Canvas y grows downwards, so the fraction is flipped: 1 maps to y = 50, 0.5 to 240 and 0 to
    // 430.
    auto yOf = [&](double fraction) { return kTop + plotH * static_cast<float>(1 - fraction); };

    // One grid line serves both scales: at k = 2 the left label is 50% and the right one is half
    // of maxTurns.
    for (int k = 0; k <= 4; ++k) {
        const float y = yOf(k / 4.0);
        chart.fill(artgen::rect(kLeft, y, plotW, 1), grid);
        if (!caption(chart, font, std::to_string(k * 25) + "%", 13, rateInk, 12, static_cast<int>(y) - 8, error) ||
            !caption(chart, font, std::to_string(static_cast<int>(maxTurns * k / 4)), 13, turnsInk,
                     kWidth - kRight + 10, static_cast<int>(y) - 8, error))
            return false;
    }
    chart.fill(artgen::rect(kLeft, kTop, 1, plotH), ink);
    chart.fill(artgen::rect(kLeft, kTop + plotH, plotW, 1), ink);
    for (size_t i = 0; i < stages.size(); ++i) {
        // Ticks go by stage number, not by list index: 1, 5, 10 and so on, which keeps the labels
        // from crowding.
        if (stages[i].stageNo % 5 != 0 && stages[i].stageNo != 1) continue;
        const float x = xOf(i);
        chart.fill(artgen::rect(x, kTop + plotH, 1, 6), ink);
        if (!caption(chart, font, std::to_string(stages[i].stageNo), 13, ink, static_cast<int>(x) - 6,
                     kTop + static_cast<int>(plotH) + 8, error))
            return false;
    }
    // valueOf must return a fraction from 0 to 1, as yOf expects. Each point gets a dot and a
    // segment to the next one; the last has no segment.
    auto line = [&](auto valueOf, Color colour) {
        for (size_t i = 0; i < stages.size(); ++i) {
            const float x = xOf(i), y = yOf(valueOf(stages[i]));
            chart.fill(artgen::circle(x, y, 3.5f), colour);
            if (i + 1 < stages.size())
                chart.fill(artgen::capsule(x, y, xOf(i + 1), yOf(valueOf(stages[i + 1])), 1.5f), colour);
        }
    };
    // Turns are drawn first, so the win rate lies on top where the curves cross.
    line([&](const DuelCampaign::Summary& s) { return s.averageTurns / maxTurns; }, turnsInk);
    line([](const DuelCampaign::Summary& s) { return s.winRate() / 100; }, rateInk);
    if (!caption(chart, font, "win rate", 16, rateInk, kLeft, 14, error) ||
        !caption(chart, font, "average turns", 16, turnsInk, kLeft + 110, 14, error) ||
        !caption(chart, font, "stage", 13, ink, kWidth / 2 - 20, kHeight - 22, error))
        return false;

    const std::vector<uint8_t> png = chart.png();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A path that could not be opened leaves the stream failed, so this one test covers opening as
    // well as writing.
    if (png.empty() || !file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace

int runSimCampaign(const std::vector<std::string>& args) {
    std::string data, plotPath;
    uint32_t seed = 0;
    bool haveSeed = false;
    DuelCampaign::Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Unknown words are refused before a value is looked for, so a mistyped last word is
        // called unknown rather than short of a value. The final branch below also relies on this:
        // only --stages can reach it.
        if (word != "--data" && word != "--seed" && word != "--runs" && word != "--stages" && word != "--paths" &&
            word != "--plot")
            return usageError(kName, "unknown argument '" + word + "'");
        if (i + 1 >= args.size()) return usageError(kName, word + " needs a value");
        const std::string& value = args[++i];
        if (word == "--data") {
            data = value;
        } else if (word == "--plot") {
            plotPath = value;
        } else if (word == "--seed") {
            if (!parseNumber(value, seed)) return usageError(kName, "--seed needs a number, not '" + value + "'");
            // A separate flag, because 0 is a valid seed and can't stand for "not given".
            haveSeed = true;
        } else if (word == "--runs") {
            if (!parseNumber(value, options.runs) || options.runs < 1)
                return usageError(kName, "--runs needs a number above 0, not '" + value + "'");
        } else if (word == "--paths") {
            if (!parseNumber(value, options.paths) || options.paths < 1)
                return usageError(kName, "--paths needs a number above 0, not '" + value + "'");
        } else if (!parseNumber(value, options.lastStage) || options.lastStage < 1) {
            return usageError(kName, "--stages needs a number above 0, not '" + value + "'");
        }
    }
    if (data.empty() || !haveSeed) return usageError(kName, "campaign needs --data DIR and --seed S");
    std::error_code fsError;
    if (!std::filesystem::is_directory(data, fsError)) return fail("no data folder " + data);

    std::vector<DuelCampaign::Summary> stages;
    std::string error;
    {
        const engine::LogSilencer quiet;
        engine::FileSystem::getInstance()->setDataFolder(data);
        const bool played = DuelCampaign::playPaths(options, seed, stages, error);
        // Drained before played is tested, so records in the deferred-release pool are let go on
        // failure too.
        engine::AutoreleasePool::shared().drain();
        if (!played) return fail(error);
    }
    printTable(stages, options, std::cout);
    // Flushing forces buffered output through, so a write error shows in the stream state tested
    // next.
    std::cout.flush();
    if (!std::cout) return fail("cannot write to standard output");
    if (!plotPath.empty() && !plot(stages, data + "/" + kFontFile, plotPath, error)) return fail(error);
    return kExitOk;
}

}  // namespace vxtool
