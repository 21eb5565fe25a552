#pragma once

// The figures every benchmark program prints: rows of one Markdown table
// (scripts/bench prints its header), and the helpers that make them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The value below which `fraction` of the values lie, interpolated between
// neighbours (0.25 and 0.75 give the quartiles).
inline double Quantile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = fraction * double(values.size() - 1);
    const std::size_t below = std::size_t(at);
    if (below + 1 >= values.size()) return values.back();
    return values[below] + (at - double(below)) * (values[below + 1] - values[below]);
}

inline double Median(std::vector<double> values)
{
    return Quantile(std::move(values), 0.5);
}

inline std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

inline std::string Ratio(double game, double baseline)
{
    return baseline > 0 ? Format("%.2f×", game / baseline) : std::string("—");
}

// Whether a figure is within its goal: "yes", "no", or "—" without a goal.
enum class Met { Yes, No, NoGoal };
inline Met MetIf(bool condition)
{
    return condition ? Met::Yes : Met::No;
}

// | figure | game | baseline | ratio | goal | met |
inline void PrintRow(const std::string& figure, const std::string& game, const std::string& baseline,
                     const std::string& ratio, const std::string& goal, Met met)
{
    const char* mark = met == Met::Yes ? "yes" : met == Met::No ? "**no**" : "—";
    std::printf("| %s | %s | %s | %s | %s | %s |\n", figure.c_str(), game.c_str(), baseline.c_str(), ratio.c_str(),
                goal.c_str(), mark);
    std::fflush(stdout);
}

// A line under the table that explains a figure.
inline void PrintNote(const std::string& note)
{
    std::printf("NOTE %s\n", note.c_str());
    std::fflush(stdout);
}

// The number of rounds from the only option a benchmark program takes,
// `--rounds N` (at least one), or 0 after printing the usage line for
// anything else.
inline int RoundsOption(int argc, char** argv, int rounds, const char* program)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--rounds" && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--rounds N]\n", program);
            return 0;
        }
    }
    return rounds < 1 ? 1 : rounds;
}

} // namespace bench
