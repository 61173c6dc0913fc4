// rulertool: the ruler library from the command line.
//   rulertool render [--scale X,Y] [--zero X,Y] [--sides H,V] [--upright] OUT.png
//   rulertool ticks --scale S --label-width W
#include "RulerScale.h"

#include <rulebar32/rulebar32.h>
#include <testkit/Pump.h>
#include <tools/CommandLine.h>
#include <tools/WindowPicture.h>
#include <tools/OutputCheck.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Two commands share this front end: main picks one by the first argument, and each command reads
// its own options from the third element of argv on. The parsing helpers return nullopt for
// malformed text, and the commands turn that into a usage error after adding their own range
// checks. Render checks every argument before it makes a window, then builds a host window with a
// ruler, takes its picture and destroys both. Ticks makes no window and prints what the rulebar
// functions compute from two numbers.
constexpr char kUsage[]
    = "usage: rulertool render [--scale X,Y] [--zero X,Y] [--sides H,V] [--upright] OUT.png\n"
      "       rulertool ticks --scale S --label-width W\n"
      "render draws a 400 x 300 window with rulers: scales in pixels per 1000 units (default\n"
      "100,100), the zero point in the picture's pixels (default 40,40), the sides top|bottom and\n"
      "left|right (default top,left), upright labels on the vertical ruler.\n"
      "ticks prints the major step, its length, the subdivisions and the minor tick levels.\n"
      "An output whose extension names another form than PNG is refused (status 2).\n";

// The host window and the ruler's area both take this size; kUsage repeats it as text and must be
// changed with it.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The whole text must be one decimal number: "12px" stops at the p and is refused, as are an empty
// text, a leading plus or blank, and a value too large for long. A leading minus is accepted.
std::optional<long> ParseNumber(std::string_view text)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Only the first comma splits, so "1,2,3" gives "1" and "2,3", and ParseNumber then refuses the
// second part. The parts are views into the caller's text and must not outlive it.
std::optional<std::pair<std::string_view, std::string_view>> SplitPair(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    return std::pair { text.substr(0, comma), text.substr(comma + 1) };
}

// Negative numbers and anything that fits a long pass here; callers set the narrower limits.
std::optional<std::pair<long, long>> ParseNumberPair(std::string_view text)
{
    auto parts = SplitPair(text);
    if (!parts)
        return std::nullopt;
    auto first = ParseNumber(parts->first);
    auto second = ParseNumber(parts->second);
    if (!first || !second)
        return std::nullopt;
    return std::pair { *first, *second };
}

std::optional<std::pair<BYTE, BYTE>> ParseSides(std::string_view text)
{
    auto parts = SplitPair(text);
    if (!parts)
        return std::nullopt;
    // Zero marks a word that matched neither side, which works only while none of the four side
    // constants is 0. The order is fixed: "left,top" is refused.
    BYTE horizontal = parts->first == "top" ? VX_RULER_TOP : parts->first == "bottom" ? VX_RULER_BOTTOM : 0;
    BYTE vertical = parts->second == "left" ? VX_RULER_LEFT : parts->second == "right" ? VX_RULER_RIGHT : 0;
    if (!horizontal || !vertical)
        return std::nullopt;
    return std::pair { horizontal, vertical };
}

// Where long has 64 bits, ParseNumber lets through values that a 32-bit LONG cannot hold, so this
// must come before any narrowing cast.
bool InIntRange(long value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

int Render(tools::CommandLine& cli, int argc, char** argv)
{
    std::pair<long, long> scale { 100, 100 };
    std::pair<long, long> zero { 40, 40 };
    std::pair<BYTE, BYTE> sides { VX_RULER_TOP, VX_RULER_LEFT };
    int upright = 0;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // An option given last, without its value, fails its own branch and falls through to the
        // "--" test, so it is reported as an unexpected argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--upright") {
            upright = 1;
        } else if (arg == "--scale" && hasValue) {
            auto parsed = ParseNumberPair(argv[++i]);
            if (!parsed || parsed->first <= 0 || parsed->second <= 0 || !InIntRange(parsed->first)
                || !InIntRange(parsed->second))
                return cli.WrongUsage("--scale takes two numbers from 1 to 2147483647");
            scale = *parsed;
        } else if (arg == "--zero" && hasValue) {
            auto parsed = ParseNumberPair(argv[++i]);
            if (!parsed || !InIntRange(parsed->first) || !InIntRange(parsed->second))
                return cli.WrongUsage("--zero takes two 32-bit numbers");
            zero = *parsed;
        } else if (arg == "--sides" && hasValue) {
            auto parsed = ParseSides(argv[++i]);
            if (!parsed)
                return cli.WrongUsage("--sides takes top|bottom,left|right");
            // The output path may stand before, between or after the options, but a second path is
            // refused, and so is one that starts with two dashes.
            sides = *parsed;
        } else if (arg.starts_with("--") || !out.empty()) {
            return cli.WrongUsage("unexpected argument " + std::string(arg));
        } else {
            out = arg;
        }
    }
    if (out.empty())
        return cli.WrongUsage("no output file");
    // Asked before any window exists, so a refused output needs no cleanup.
    if (std::string why = tools::WhyNotAnOutput(out, {}, tools::kPngPicture); !why.empty())
        return cli.WrongUsage(why);

    // A popup style without border or caption leaves the whole 400 x 300 to the client area.
    HWND host = CreateWindowExA(
        0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    if (!host)
        return cli.Fail("the window could not be made");
    RECT area { 0, 0, kWidth, kHeight };
    POINT origin { static_cast<LONG>(zero.first), static_cast<LONG>(zero.second) };
    // The zero point is given in the picture's pixels; the ruler takes screen coordinates.
    POINT screenZero { 0, 0 };
    // Turns the client area's corner (0,0) into its screen position, which is the offset to add to
    // the zero point.
    ClientToScreen(host, &screenZero);
    // The sum is made in 64 bits and then clamped, because a zero point near the 32-bit limit
    // could overflow: 2147483647 with a window offset of 10 stays 2147483647.
    origin.x = static_cast<LONG>(
        std::clamp<long long>(static_cast<long long>(origin.x) + screenZero.x, INT32_MIN, INT32_MAX));
    origin.y = static_cast<LONG>(
        std::clamp<long long>(static_cast<long long>(origin.y) + screenZero.y, INT32_MIN, INT32_MAX));
    HWND ruler = VX_CreateRuler(host, &area, 24, 2, scale.first, scale.second, &origin, sides.first,
        sides.second, 0, upright, "Arial", 1);
    // The host already exists at this point, so this early return has to destroy it.
    if (!ruler) {
        DestroyWindow(host);
        return cli.Fail("the rulers could not be made");
    }
    // Windows paint in reply to messages and this command has no message loop of its own, so the
    // queue is pumped before the picture is taken.
    testkit::PumpMessages();
    // The result is kept rather than returned at once, so that the ruler and then its host are
    // destroyed whether or not saving worked.
    const std::string problem = tools::SaveWindowPicture(host, out, "rulertool");
    VX_DestroyRuler(ruler);
    DestroyWindow(host);
    return problem.empty() ? 0 : cli.Fail(problem);
}

int Ticks(tools::CommandLine& cli, int argc, char** argv)
{
    // An empty value stands for both a missing option and a malformed number, so the checks after
    // the loop answer both with one message. When an option is repeated the last one counts, even
    // if it is malformed.
    std::optional<long> scale;
    std::optional<long> labelWidth;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Each argument here must be an option followed by a value, so a last word standing alone
        // is refused whatever it says.
        if (i + 1 >= argc)
            return cli.WrongUsage("unexpected argument " + std::string(arg));
        if (arg == "--scale")
            scale = ParseNumber(argv[++i]);
        else if (arg == "--label-width")
            labelWidth = ParseNumber(argv[++i]);
        else
            return cli.WrongUsage("unexpected argument " + std::string(arg));
    }
    if (!scale || *scale <= 0 || !InIntRange(*scale))
        return cli.WrongUsage("--scale takes a number from 1 to 2147483647");
    // Unlike the scale, a width of 0 is allowed.
    if (!labelWidth || *labelWidth < 0 || !InIntRange(*labelWidth))
        return cli.WrongUsage("--label-width takes a number from 0 to 2147483647");
    // Each result feeds the next: the step in units gives its length in pixels, and that length
    // gives the number of subdivisions.
    const long step = rulebar::MajorStep(*scale, static_cast<int>(*labelWidth));
    const long long pixels = rulebar::UnitsToPixels(step, *scale);
    const int n = rulebar::Subdivisions(pixels, 10);
    cli.Print("step %ld units, %lld pixels, %d subdivisions\nminor levels", step, pixels, n);
    // Prints 2n - 1 levels, so 5 subdivisions give nine numbers, for i from 1 to 9.
    for (int i = 1; i <= 2 * n - 1; ++i)
        cli.Print(" %d", rulebar::MinorTickLevel(i, n));
    cli.PrintLine("");
    return cli.Finish(0);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("rulertool", kUsage);
    // Help is tested before the argument count and the command name, so that asking for it is not
    // refused as wrong usage.
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    std::string_view command = argv[1];
    if (command == "render")
        return Render(cli, argc, argv);
    if (command == "ticks")
        return Ticks(cli, argc, argv);
    return cli.WrongUsage("unknown command " + std::string(command));
}
