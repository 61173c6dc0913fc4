// dingbattool: the dingbat picker's icons from the command line.
//   dingbattool names
//   dingbattool number NAME
//   dingbattool sheet OUT.png
#include <dingbat/DingbatWin.h>
#include <pravane/gdi/Guards.h>
#include <tools/CommandLine.h>
#include <tools/PictureCanvas.h>
#include <tools/OutputCheck.h>

#include <string>
#include <string_view>

namespace {

// Prints the dingbat icons' numbers and names and draws them as a labelled sheet, with DDingbatWin
// as the one source of names, numbers and pictures. The entry point checks the command word and
// its exact argument count, then passes its CommandLine to one function per command. That
// function's result, from Finish, Fail or WrongUsage, becomes the exit status.
constexpr char kUsage[] = "usage: dingbattool names | number NAME | sheet OUT.png\n"
                          "names prints each icon's number and name, one icon a line.\n"
                          "number prints the number of the icon named NAME (case matters).\n"
                          "sheet draws the 41 icons, each above its name, into a PNG picture; a name\n"
                          "whose extension names another form is refused (status 2).\n";

constexpr int kColumns = 6;
constexpr int kCellWidth = 128;
constexpr int kCellHeight = 64;
constexpr int kIconSize = 32;

int Names(tools::CommandLine& cli)
{
    for (int i = 0; i < DDingbatWin::kIconCount; ++i)
        cli.Print("%d\t%s\n", i, static_cast<LPCTSTR>(DDingbatWin::GetName(i)));
    return cli.Finish(0);
}

int Number(tools::CommandLine& cli, std::string_view name)
{
    // The picker answers 0 for a name it does not know; only "archive" really is 0.
    const CString wanted(name.data(), static_cast<int>(name.size()));
    const int number = DDingbatWin::GetNumber(wanted);
    // Turning the number back into a name settles what 0 means: "Archive" gives 0, whose name
    // "archive" differs in case, so it is refused.
    if (DDingbatWin::GetName(number) != wanted)
        return cli.Fail("\"" + std::string(name.substr(0, 80)) + "\" names no icon (see dingbattool names)");
    cli.Print("%d\n", number);
    return cli.Finish(0);
}

int Sheet(tools::CommandLine& cli, const std::string& out)
{
    // Comes before any drawing, so a refused name costs no work; an empty answer means the name
    // will do.
    if (std::string why = tools::WhyNotAnOutput(out, {}, tools::kPngPicture); !why.empty())
        return cli.WrongUsage(why);
    // Rounds up so that a part-filled last row still gets its height: 41 icons give 46 / 6 = 7
    // rows, the last holding 5.
    const int rows = (DDingbatWin::kIconCount + kColumns - 1) / kColumns;
    tools::PictureCanvas canvas(kColumns * kCellWidth, rows * kCellHeight);
    HDC dc = canvas.Dc();
    if (!dc)
        return cli.Fail("the picture could not be made");
    // Declared before the selection, so it is destroyed after it: a font must not be deleted while
    // a device context still holds it.
    const gdi::GdiObject<HFONT> font(
        CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    const gdi::ScopedSelect selected(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < DDingbatWin::kIconCount; ++i) {
        // % and / bind as tightly as * and group from the left, so icon 7 gets 7 % 6 * 128 = 128
        // here and 7 / 6 * 64 = 64 below.
        const int left = i % kColumns * kCellWidth;
        const int top = i / kColumns * kCellHeight;
        DDingbatWin::Draw(dc, POINT { left + (kCellWidth - kIconSize) / 2, top + 6 }, i);
        const CString name = DDingbatWin::GetName(i);
        // The label starts 42 pixels down the cell, 4 below the icon, which leaves 22 for the
        // text. DrawTextA clips to this rectangle, so a long name cannot run into the next cell.
        RECT label { left + 2, top + 6 + kIconSize + 4, left + kCellWidth - 2, top + kCellHeight };
        DrawTextA(dc, name, name.GetLength(), &label, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    const std::string problem = canvas.WritePng(out, "dingbattool");
    return problem.empty() ? cli.Finish(0) : cli.Fail(problem);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("dingbattool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    // Must precede the read of argv[1], which is null when no command is given.
    if (argc < 2)
        return cli.WrongUsage();
    const std::string_view command = argv[1];
    if (command == "names")
        return argc == 2 ? Names(cli) : cli.WrongUsage("names takes no argument");
    if (command == "number")
        return argc == 3 ? Number(cli, argv[2]) : cli.WrongUsage("number takes one name");
    if (command == "sheet")
        return argc == 3 ? Sheet(cli, argv[2]) : cli.WrongUsage("sheet takes one output file");
    return cli.WrongUsage("unknown command " + std::string(command));
}
