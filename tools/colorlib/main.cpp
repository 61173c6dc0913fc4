// colorlib: colour-library files from the command line.
//   colorlib show FILE             each colour: position, text, and red green blue
//   colorlib write OUT COLOR...   a new library of the colours (#RRGGBB, or "none")
#include <zqcolor/ColorLibraryFile.h>

#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/InputFile.h>
#include <tools/FileReplacement.h>
#include <tools/ShownBytes.h>
#include <tools/OutputCheck.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The status of a show that named entries the reading rule does not read as written.
constexpr int kEntriesMisread = 3;

constexpr char kUsage[]
    = "usage: colorlib show FILE | colorlib write OUT COLOR...\n"
      "show: prints each colour of a colour library: its position, its text in the\n"
      "file, and its red, green and blue values (or \"none\"). An entry of eight\n"
      "characters is FFFFFFFF (no colour) or is read from its last six as upper-case\n"
      "hex digits, BBGGRR: any other character there counts as 0, and the first two\n"
      "are not read (a colour has no high byte). An entry not read as written (lower\n"
      "case, say, or a high byte) is named on standard error, with status 3. A byte\n"
      "of an entry that is not printable ASCII, and a backslash, is shown as \\xNN.\n"
      "write: replaces OUT by a library of the colours given, each as #RRGGBB or\n"
      "\"none\"; a library holds 1 to 9999 colours. A file larger than 64 MiB is refused.\n"
      "A name whose extension names another form than a colour library is refused (status 2).\n";

// "#RRGGBB" or "none".
std::optional<COLORREF> ParseColor(const std::string& text)
{
    // No #RRGGBB can give this value, as their top byte is always 0, so "none" and white
    // (0x00FFFFFF) stay distinct.
    if (text == "none")
        return 0xFFFFFFFF;
    // The length is settled first, so the loop below can read places 1 to 6 unchecked.
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    COLORREF rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits, so the first pair ends in bits 16 to 23:
        // "#FF8000" gives 0xFF8000 here and, with red and blue swapped below, 0x000080FF.
        rgb = rgb << 4 | static_cast<COLORREF>(digit);
    }
    // #RRGGBB to the colour value 0x00BBGGRR.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// The eight characters of entry `index` as they stand in a file the parser took: "ZQCL NNNN"
// then a blank and eight characters per entry.
std::string_view EntryText(std::string_view file, size_t index)
{
    // Entry 0 starts at 10, after nine characters and a blank, and entry 2 at 28. The view points
    // into `file`, which must outlive it, and `index` must be below the count the parser gave, as
    // substr throws past the end.
    return file.substr(10 + 9 * index, 8);
}

// Where the reading rule does not read an entry's text as written: unless the entry is
// FFFFFFFF (no colour), its first two characters are passed over and, of the six after them,
// any but '0'-'9' and 'A'-'F' is read as 0.
std::vector<std::string> Misreadings(std::string_view text)
{
    std::vector<std::string> found;
    // Only the exact upper-case text is no colour: "ffffffff" goes on and earns both messages
    // below.
    if (text == "FFFFFFFF")
        return found;
    // Both checks run, so one entry can give two messages; "12345678" gives only this one, its
    // last six being proper digits.
    if (text.substr(0, 2) != "00")
        found.push_back("its first two characters (\"" + tools::ShownBytes(text.substr(0, 2))
            + "\") are not read: a colour has no high byte");
    if (text.substr(2).find_first_not_of("0123456789ABCDEF") != std::string_view::npos)
        found.push_back(
            "its last six characters, read as hex digits, hold some other than 0-9 and A-F, each read as 0");
    return found;
}

// Prints the colours first and names the misread entries afterwards, and only if Finish answered
// 0: any other status is returned as it is and takes the place of kEntriesMisread.
int Show(tools::CommandLine& cli, const std::string& path)
{
    std::string problem;
    const std::optional<std::string> bytes = tools::ReadInputFile(path, problem);
    if (!bytes)
        return cli.Fail(problem);
    // The parser is handed the string's own bytes, and the loop takes its entry texts from the
    // same string, so `bytes` must stay unchanged until the loop ends.
    const auto colors
        = zqcolor::ParseColorLibrary({ reinterpret_cast<const std::byte*>(bytes->data()), bytes->size() });
    if (!colors)
        return cli.Fail(path + " is not a colour library (wrong magic, count or length)");
    std::vector<std::string> misread;
    for (size_t i = 0; i < colors->size(); ++i) {
        const COLORREF color = (*colors)[i];
        const std::string_view entry = EntryText(*bytes, i);
        // Escaped before printing, since %s would stop at a NUL byte within the entry.
        const std::string text = tools::ShownBytes(entry);
        for (const std::string& how : Misreadings(entry))
            misread.push_back("entry " + std::to_string(i) + " \"" + text + "\": " + how);
        // Tested before the split into bytes, which would show no colour as 255 255 255. Otherwise
        // red is the low byte: 0x00345678 prints as 120 86 52.
        if (color == 0xFFFFFFFF)
            cli.Print("%zu %s none\n", i, text.c_str());
        else
            cli.Print(
                "%zu %s %u %u %u\n", i, text.c_str(), color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    }
    const int status = cli.Finish(0);
    if (status != 0 || misread.empty())
        return status;
    for (const std::string& entry : misread)
        std::fprintf(stderr, "colorlib: %s: %s\n", path.c_str(), entry.c_str());
    return kEntriesMisread;
}

// Parses every colour, checks the name and builds the whole file in memory before a replacement is
// begun, so wrong usage is answered without writing anything.
int Write(tools::CommandLine& cli, const std::string& path, const std::vector<std::string>& texts)
{
    std::vector<COLORREF> colors;
    for (const std::string& text : texts) {
        const std::optional<COLORREF> color = ParseColor(text);
        if (!color)
            return cli.WrongUsage("not a colour: \"" + text + "\" (give #RRGGBB or none)");
        colors.push_back(*color);
    }
    static const tools::OutputForm kColorLibrary { "a colour library", {} };
    if (std::string why = tools::WhyNotAnOutput(path, {}, kColorLibrary); !why.empty())
        return cli.WrongUsage(why);
    // main passes at least one colour, so the refusal here concerns too many.
    const std::optional<std::string> file = zqcolor::FormatColorLibrary(colors);
    if (!file)
        return cli.WrongUsage("a library holds 1 to 9999 colours, not " + std::to_string(colors.size()));
    tools::FileReplacement output(path, "colorlib");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    // The bytes go to the temporary path, and OUT is replaced only by the Commit at the end, which
    // each failure above it skips.
    std::FILE* out = std::fopen(output.TemporaryPath().c_str(), "wb");
    if (!out)
        return cli.Fail("cannot write " + path + ": " + tools::Reason(errno));
    const bool written = std::fwrite(file->data(), 1, file->size(), out) == file->size();
    // Kept at once, because the fclose below can set errno anew.
    const int error = errno;
    // fclose comes first in the condition so that the file is closed after a short write too. It
    // also flushes what is still buffered, so a full disk may show only here. The reason is the
    // write's error if the write failed, else the close's.
    if (std::fclose(out) != 0 || !written)
        return cli.Fail("cannot write " + path + ": " + tools::Reason(written ? errno : error));
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("colorlib", kUsage);
    // Asked before the operands are counted, as "colorlib --help" alone has fewer than three
    // arguments.
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 3)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "show" && argc == 3)
        return Show(cli, argv[2]);
    // Needs at least one colour after OUT; "write OUT" alone falls through to the wrong usage
    // below.
    if (command == "write" && argc >= 4)
        return Write(cli, argv[2], std::vector<std::string>(argv + 3, argv + argc));
    return cli.WrongUsage("unknown command or wrong operands: " + command);
}
