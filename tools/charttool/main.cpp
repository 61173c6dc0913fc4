// charttool: charts from the command line.
//   charttool create [--type T] [--subtype N] [--data FILE.csv] [--settings-only] OUT
//   charttool dump FILE
//   charttool render [--type T] [--subtype N] [--data FILE.csv] [FILE] --size WxH OUT.png|.bmp|.wmf|.emf
//   charttool sheet [--type bar|line|pie|hilo] OUT.png
//   charttool fit --curve N --data FILE.csv
//   charttool dialog [--tab 0|1|2] [FILE] OUT.png
#include "ChartDialog.h"
#include "ChartDocument.h"
#include "ChartDump.h"
#include "ChartFit.h"
#include "ChartOptions.h"
#include "ChartPicture.h"
#include "EngineMessages.h"

#include <jvchart/Chart.h>

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/MetafileLosses.h>
#include <tools/PictureCanvas.h>
#include <tools/OutputCheck.h>

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// The exit status of a command done but not whole: a dump of what a damaged chart held, a chart
// that cut a label.
constexpr int kDoneNotWhole = 3;

// The pieces are joined without a break between them, so a line ends just where \n is written. The
// text repeats values the code holds, such as status 3 and the picture sides of 1 to 8192, so a
// change to one needs a change to the other.
constexpr char kUsage[]
    = "usage: charttool create [--type T] [--subtype N] [--data FILE.csv] [--settings-only] OUT | charttool "
      "dump FILE\n"
      "       | charttool render [--type T] [--subtype N] [--data FILE.csv] [FILE] --size WxH OUT\n"
      "       | charttool sheet [--type bar|line|pie|hilo] OUT.png\n"
      "       | charttool fit --curve N --data FILE.csv | charttool dialog [--tab 0|1|2] [FILE] OUT.png\n"
      "create: writes a block document OUT holding one chart: the default chart of type T (bar,\n"
      "line, pie or hilo; bar when not given) with subtype N (the type's first when not given),\n"
      "or the table of FILE.csv, whose first line names the series after one unread cell and\n"
      "whose further lines (one at least) each give a category's label and its values. With\n"
      "--settings-only the table is left out. An existing OUT is replaced whole once the new one\n"
      "reads back.\n"
      "A table is comma-separated: a cell in double quotes may hold commas, line breaks and \"\"\n"
      "for a quote, and blank lines are skipped. It is read as UTF-8 when it starts with the\n"
      "UTF-8 mark or is well-formed UTF-8, else as text of the locale's encoding (LC_ALL,\n"
      "LC_CTYPE, LANG), bytes that are not such text as the code page's. Documents hold the names\n"
      "in the code page (1252): a name holding a character it lacks is refused with its line. A\n"
      "series name or category label is stored in a 26-byte slot, so it keeps at most 25\n"
      "characters: a longer one is cut there, which create and render name by line and cell\n"
      "(status 3).\n"
      "dump: prints the settings, series and values of the chart stored in FILE, the names in\n"
      "the locale's encoding (in UTF-8 in the C locale). A character the locale's encoding\n"
      "cannot show is printed as \"?\": dump says how many and which (status 3).\n"
      "A damaged chart (a block that cannot be read or stepped over, a list whose blocks do not\n"
      "fill it or whose id is damaged, a setting stored twice) is named on standard error with\n"
      "what it lost: dump shows what could be read (status 3); render and dialog draw nothing\n"
      "(status 1). A block of an id the reader does not know, beside whole blocks, is passed over:\n"
      "dump, render and dialog name it and where it stood, and each setting missing beside it,\n"
      "and do their work (status 3).\n"
      "So are a table whose row or series count disagrees with its blocks (values, series records,\n"
      "colours, or more labels than the counts take; fewer labels leave the rest empty), a block of\n"
      "another size than it is stored in, and a setting out of its range: the chart is read as far\n"
      "as its blocks go, what they lack kept as the default chart has it and a setting brought into\n"
      "its range, and each is named (status 3).\n"
      "render: draws a chart into a picture of W x H pixels on white: the chart stored in FILE as\n"
      "it is, or the one create would store from the options. OUT.png or OUT.bmp, or a Windows\n"
      "(OUT.wmf, with a placeable header) or enhanced (OUT.emf) metafile of W x H units; the labels\n"
      "of a metafile follow the chart's own sizes for metafile text, smaller than those of a PNG\n"
      "or BMP of the same size, as a host's metafile of the chart has them. A bar or\n"
      "line chart has its legend along the foot, each series' colour and name (left out below a\n"
      "height of 128). --view SHFX,SHFY,BWDT sets the turn, tilt and depth (0..100 each); a line\n"
      "chart is drawn in 3D unless its tilt is 0 (--view 50,0,50 draws it flat). --curve N sets\n"
      "every series' curve style (0 line, 2 interpolated curve, 1 and 3 to 6 least-squares\n"
      "models). A pie chart draws a pie for each category (a line of the table) and in it a\n"
      "sector for each series (a column); --cut N cuts the first pie's first sector out to level\n"
      "N (2..255). A table cell NA, an empty one and one a line leaves out are missing values:\n"
      "a line chart leaves them out, a bar or pie chart draws no bar or sector for them, and\n"
      "dump shows them as NA. A high-low chart takes each series' first four values as its\n"
      "High, Low, Close and Depth; --show-depth gives each bar its Depth and --full-rotation\n"
      "turns the box instead of slanting it. A chart the engine will not draw (a line chart of\n"
      "one category; a high-low chart with a value below 0, above 1000000 or missing, a Low\n"
      "above its High or a Close outside them) is refused with the engine's reason, and no\n"
      "picture is written. Right-to-left text (Hebrew, Arabic) is drawn left to right in the order\n"
      "stored, Arabic letters unjoined: render and dialog name its characters (status 3).\n"
      "sheet: draws every bar kind and 3D solid of the sample chart on one picture, OUT.png;\n"
      "with --type line, flat and 3D lines, curves and areas of the sample chart; with --type pie,\n"
      "each pie subtype and the settings that change how a pie looks; with --type hilo, the four\n"
      "high-low kinds slanted, turned and flat.\n"
      "fit: fits every series of the table as a line chart with curve style N and prints per\n"
      "series whether it has a curve, its coefficients, the curve's extremes and its steepness.\n"
      "dialog: pictures the properties dialog of the chart stored in FILE (the default chart\n"
      "without one) as it opens on tab 0 Type (the default), 1 Style or 2 Colors && Data, into\n"
      "OUT.png; the dialog is then cancelled.\n"
      "A table larger than 64 MiB is refused.\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "written (.doc for create; .png, .bmp, .wmf or .emf for render and .png for sheet and dialog,\n"
      "which their outputs must have), is refused with status 2 and nothing is written.\n"
      "Exit status: 0 done; 1 failed, with the reason on standard error; 2 a wrong command\n"
      "line; 3 done but not whole, as standard error says.\n";

// Notes of a document, each after its name.
std::vector<std::string> NamedIn(const std::string& path, const std::vector<std::string>& notes)
{
    // A note "x" of a.doc becomes "a.doc: x"; no notes give an empty list. The order of the notes
    // is kept.
    std::vector<std::string> named;
    for (const std::string& note : notes)
        named.push_back(path + ": " + note);
    return named;
}

// Checks the command line, builds the chart, writes it to a temporary file, reads that file back
// and then commits it. A return before Commit leaves an existing output as it was.
int Create(tools::CommandLine& cli, int argc, char** argv)
{
    charttool::ChartOptions options;
    // The 2 is the index of the first argument to parse, after the program's and the command's
    // names.
    if (const std::string problem = charttool::ParseChartOptions(argc, argv, 2, true, options);
        !problem.empty())
        return cli.WrongUsage(problem);
    if (options.operands.size() != 1)
        return cli.WrongUsage("create takes one output file");
    // Comes before the table is read, so an output that is also the input is refused while nothing
    // has been opened for writing.
    if (const std::string why = tools::WhyNotAnOutput(
            options.operands[0], { options.dataPath.value_or("") }, tools::kBlockDocument);
        !why.empty())
        return cli.WrongUsage(why);
    DChart chart;
    // Holds what MakeChart had to leave out, such as the end of a long label. That doesn't stop
    // the command: the document is still written, and the notes are reported at the end and decide
    // the exit status.
    std::vector<std::string> notes;
    if (const std::string problem = charttool::MakeChart(options, chart, &notes); !problem.empty())
        return cli.Fail(problem);

    const std::string& path = options.operands[0];
    // The new document goes to the temporary path, and Commit puts it in place of the output. The
    // other commands that use a FileReplacement keep the same order.
    tools::FileReplacement output(path, "charttool");
    // A temporary that could not be named says why, rather than the writer's error for no name.
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    if (const std::string problem
        = charttool::WriteChartDocument(output.TemporaryPath(), chart, options.settingsOnly);
        !problem.empty())
        return cli.Fail(path + ": writing failed: " + problem + "; nothing was replaced");
    // A second chart takes what is read back, so the test rests on the written file and not on the
    // chart in memory. It must come before Commit, while the old document can still be kept.
    DChart check;
    if (const std::string problem = charttool::ReadChartDocument(output.TemporaryPath(), check);
        !problem.empty())
        return cli.Fail(
            path + ": the new document does not read back (" + problem + "); nothing was replaced");
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    // The counts come from the chart that was read back, so the line tells what the document
    // holds.
    cli.Print("Wrote %s: a %s chart of %d series over %d categories\n", path.c_str(),
        charttool::TypeName(check.m_Type), check.m_Data.cols, check.m_Data.rows);
    return cli.Finish(cli.ReportLeftOut(notes));
}

// Prints what could be read even of a damaged chart, and then lets the exit status tell whether it
// was whole.
int Dump(tools::CommandLine& cli, int argc, char** argv)
{
    // The count is tested first, so argv[2] is not read when it is absent. A file whose name
    // starts with two dashes can be given as ./--name.
    if (argc != 3 || std::strncmp(argv[2], "--", 2) == 0)
        return cli.WrongUsage("dump takes one chart document");
    const std::string path = argv[2];
    DChart chart;
    std::string damage;
    std::vector<std::string> passedOver;
    // With a place to put the damage, a damaged chart can still come back as read. Render and
    // Dialog pass null there and take the returned problem as the end of the command.
    if (const std::string problem = charttool::ReadChartDocument(path, chart, &damage, &passedOver);
        !problem.empty())
        return cli.Fail("cannot read a chart from " + path + ": " + problem);
    // Shared by DumpChart and Said: the first prints names through it, the second reports what the
    // locale could not show. Said must therefore come after the dump.
    tools::LocaleOutput shown(charttool::ChartLocale());
    charttool::DumpChart(cli, chart, shown);
    if (damage.empty())
        return cli.Finish(shown.Said(cli, cli.ReportLeftOut(NamedIn(path, passedOver))));
    // Called for its message on standard error. The status it returns is dropped on purpose, since
    // a dump of a damaged chart ends with 3 and not with the status of a failure.
    cli.Fail(path + " is damaged: " + damage + "; what could be read is shown");
    return cli.Finish(shown.Said(cli, kDoneNotWhole));
}

// Draws either a stored chart or one made from the options. The picture is written to a temporary
// file and committed only once the engine has raised no message box about it.
int Render(tools::CommandLine& cli, int argc, char** argv)
{
    // --size is this command's own; the chart options are read from what is left.
    std::vector<char*> rest(argv, argv + argc);
    // Stays without a value until --size is met; that is tested after the other options have been
    // parsed, so a problem in those is named first.
    std::optional<SIZE> size;
    for (size_t i = 2; i < rest.size(); ++i) {
        if (std::strcmp(rest[i], "--size") != 0)
            continue;
        // The value is read from the next place, so a --size at the very end must be refused
        // before that.
        if (i + 1 == rest.size())
            return cli.WrongUsage("--size needs WxH");
        size = charttool::ParsePictureSize(rest[i + 1]);
        if (!size)
            return cli.WrongUsage(
                std::string("--size takes WxH, each 1 to 8192, not \"") + rest[i + 1] + "\"");
        // Takes out the option and its value together. "render --size 400x300 a.png" leaves
        // "render a.png", and a.png becomes the one operand.
        rest.erase(
            rest.begin() + static_cast<std::ptrdiff_t>(i), rest.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        // One --size is taken. A second one stays in the list and goes to ParseChartOptions with
        // the rest.
        break;
    }
    charttool::ChartOptions options;
    if (const std::string problem
        = charttool::ParseChartOptions(static_cast<int>(rest.size()), rest.data(), 2, false, options);
        !problem.empty())
        return cli.WrongUsage(problem);
    if (!size)
        return cli.WrongUsage("render needs --size WxH");
    if (options.operands.empty() || options.operands.size() > 2)
        return cli.WrongUsage("render takes an optional chart document and one output file");
    // With two operands the first is the document to read and the last the picture to write; with
    // one, the chart comes from the options.
    const bool stored = options.operands.size() == 2;
    // A stored chart is drawn with its own settings, so options that describe a chart would have
    // nothing to act on.
    if (stored && charttool::DescribesAChart(options))
        return cli.WrongUsage("render draws a stored chart as it is: give FILE or the chart's options");
    const std::string& path = options.operands.back();
    // These extensions must agree with the ones PictureFormatOf knows, because the format is used
    // below without a test of its own.
    static const tools::OutputForm kChartPicture { "a picture or a metafile", { "png", "bmp", "wmf", "emf" },
        true };
    if (const std::string why = tools::WhyNotAnOutput(
            path, { options.dataPath.value_or(""), stored ? options.operands[0] : "" }, kChartPicture);
        !why.empty())
        return cli.WrongUsage(why);
    // Has a value here, since an output with another extension was refused just above.
    const auto format = charttool::PictureFormatOf(path);
    DChart chart;
    std::vector<std::string> notes;
    if (stored) {
        // Null in place of the damage text: a damaged chart is then a failure, and no picture is
        // begun.
        if (const std::string problem
            = charttool::ReadChartDocument(options.operands[0], chart, nullptr, &notes);
            !problem.empty())
            return cli.Fail("cannot read a chart from " + options.operands[0] + ": " + problem);
        notes = NamedIn(options.operands[0], notes);
        // A document written with --settings-only reads back well but has no table, so it is
        // refused here with a reason.
        if (chart.IsEmpty())
            return cli.Fail(options.operands[0] + " holds a chart without a table: nothing to draw");
    } else if (const std::string problem = charttool::MakeChart(options, chart, &notes); !problem.empty()) {
        return cli.Fail(problem);
    }

    tools::FileReplacement output(path, "charttool");
    if (!output.IsReady())
        return cli.Fail(path + ": " + output.Problem());
    // Must exist before the drawing starts, since it collects just the boxes shown during its
    // life. It lasts to the end of the function, so the texts can be read after the picture is
    // written.
    const charttool::EngineMessages messages;
    // An empty result means that the file was written, not that the engine drew the chart; the
    // texts collected are looked at next.
    if (const std::string problem = charttool::WriteChartPicture(chart, *size, *format, output);
        !problem.empty())
        return cli.Fail(path + ": " + problem + "; nothing was replaced");
    // The engine tells why it leaves a chart undrawn in a message box; its picture would be blank.
    if (!messages.Texts().empty()) {
        std::string reasons;
        // Two texts A and B are joined as "A; B"; the first gets no separator before it.
        for (const std::string& text : messages.Texts())
            reasons += (reasons.empty() ? "" : "; ") + text;
        // Returns before Commit, so a file already at the output path is kept.
        return cli.Fail("the chart cannot be drawn: " + reasons + "; " + path + " was not written");
    }
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    // The status passes from the inside out: the notes give the first one, the check for text
    // drawn as stored may add its own message, and Finish gets the result.
    return cli.Finish(tools::SayTextDrawnAsStored(cli, path, cli.ReportLeftOut(notes)));
}

// Draws the sheet of one chart type on a bitmap of fixed size and writes it as PNG. The sample
// data is all it draws, so no document or table is read.
int Sheet(tools::CommandLine& cli, int argc, char** argv)
{
    charttool::ChartOptions options;
    if (const std::string problem = charttool::ParseChartOptions(argc, argv, 2, false, options);
        !problem.empty())
        return cli.WrongUsage(problem);
    // The parser is shared with the other commands and accepts options that would change nothing
    // on a sheet. They are refused here rather than passed over in silence, so a new chart option
    // needs a place in this test too.
    if (options.operands.size() != 1 || options.subtype || options.dataPath || options.view || options.curve
        || options.showDepth || options.fullRotation)
        return cli.WrongUsage("sheet takes [--type bar|line|pie|hilo] and one output file");
    const DCHARTTYPE type = options.type.value_or(CT_BAR);
    const std::string& path = options.operands[0];
    if (const std::string why = tools::WhyNotAnOutput(path, {}, tools::kPngPictureNamedPng); !why.empty())
        return cli.WrongUsage(why);
    const SIZE size = charttool::kContactSheetSize;
    // The sheets place their cells by kContactSheetSize, so the canvas must have that very size.
    const tools::PictureCanvas canvas(size.cx, size.cy);
    if (!canvas.Dc())
        return cli.Fail("no bitmap for the sheet could be made");
    // Bar is both the default type and the last branch. A further chart type needs a branch here,
    // or it would get the bar sheet.
    if (type == CT_LINE)
        charttool::DrawLineContactSheet(canvas.Dc());
    else if (type == CT_PIE)
        charttool::DrawPieContactSheet(canvas.Dc());
    else if (type == CT_HILO)
        charttool::DrawHiLoContactSheet(canvas.Dc());
    else
        charttool::DrawContactSheet(canvas.Dc());
    // The canvas takes the output path itself and returns the reason when it fails, so no
    // FileReplacement is made here.
    if (const std::string why = canvas.WritePng(path, "charttool"); !why.empty())
        return cli.Fail(why);
    return cli.Finish(0);
}

// Makes a line chart of the table with the asked curve style and prints its fits. It writes no
// file, so it takes no operand.
int Fit(tools::CommandLine& cli, int argc, char** argv)
{
    charttool::ChartOptions options;
    if (const std::string problem = charttool::ParseChartOptions(argc, argv, 2, false, options);
        !problem.empty())
        return cli.WrongUsage(problem);
    // Even --type line is refused, since the type is set by the command itself.
    if (!options.curve || !options.dataPath || !options.operands.empty() || options.type)
        return cli.WrongUsage("fit takes --curve N and --data FILE.csv");
    // Set after the test above, which needs to see whether the user gave a type, and before
    // MakeChart, which builds the chart from the options.
    options.type = CT_LINE;
    DChart chart;
    if (const std::string problem = charttool::MakeChart(options, chart); !problem.empty())
        return cli.Fail(problem);
    charttool::PrintFits(cli, chart);
    return cli.Finish(0);
}

// Reads its few arguments itself, without ParseChartOptions: the dialog shows a stored chart or
// the default one, so options that describe a chart have no use here.
int Dialog(tools::CommandLine& cli, int argc, char** argv)
{
    int tab = 0;
    std::vector<std::string> operands;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tab") {
            if (i + 1 == argc)
                return cli.WrongUsage("--tab needs 0, 1 or 2");
            // Steps over the value as well, so that it isn't taken for an operand. When --tab is
            // given twice, the later one counts.
            const std::string value = argv[++i];
            // The whole text is compared, so "01" and "1x" are refused and the value is known to
            // be one digit.
            if (value != "0" && value != "1" && value != "2")
                return cli.WrongUsage("--tab takes 0, 1 or 2, not \"" + value + "\"");
            // The digit's distance from '0' is the tab number: '2' gives 2.
            tab = value[0] - '0';
        } else if (arg.starts_with("--")) {
            return cli.WrongUsage("dialog takes no option " + arg);
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.empty() || operands.size() > 2)
        return cli.WrongUsage("dialog takes an optional chart document and one output file");
    // The last operand is the output and the first of two the document, as in Render.
    const std::string& path = operands.back();
    if (const std::string why = tools::WhyNotAnOutput(
            path, { operands.size() == 2 ? operands[0] : "" }, tools::kPngPictureNamedPng);
        !why.empty())
        return cli.WrongUsage(why);
    // Without a document this chart stays as constructed and is the one the dialog shows. Unlike
    // Render, a stored chart without a table is not refused.
    DChart chart;
    std::vector<std::string> notes;
    if (operands.size() == 2) {
        if (const std::string problem = charttool::ReadChartDocument(operands[0], chart, nullptr, &notes);
            !problem.empty())
            return cli.Fail("cannot read a chart from " + operands[0] + ": " + problem);
        notes = NamedIn(operands[0], notes);
    }
    tools::FileReplacement output(path, "charttool");
    // The picture is written by path, so a temporary file without a name is as much a failure as
    // one that could not be made.
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    if (const std::string problem = charttool::WriteDialogPicture(chart, tab, output.TemporaryPath());
        !problem.empty())
        return cli.Fail(path + ": " + problem + "; nothing was replaced");
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    return cli.Finish(tools::SayTextDrawnAsStored(cli, path, cli.ReportLeftOut(notes)));
}

} // namespace

// Picks the command by its exact name and returns that command's status as the exit status. The
// commands get argv whole, which is why they start at index 2.
int main(int argc, char** argv)
{
    tools::CommandLine cli("charttool", kUsage);
    // Asked before the count of arguments and the command are looked at, so a request for help is
    // answered first.
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    // Guards the read of argv[1] below.
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "create")
        return Create(cli, argc, argv);
    if (command == "dump")
        return Dump(cli, argc, argv);
    if (command == "render")
        return Render(cli, argc, argv);
    if (command == "sheet")
        return Sheet(cli, argc, argv);
    if (command == "fit")
        return Fit(cli, argc, argv);
    if (command == "dialog")
        return Dialog(cli, argc, argv);
    // Reached when no name matched; case counts, so "Render" ends here.
    return cli.WrongUsage("unknown command \"" + command + "\"");
}
