// wordtool: "new" writes a block document holding one flow built from the command line (its
// paragraphs, list items, boxes and tables); "dump" prints the tree of the flow a document holds;
// "lines" lays it out and lists its lines; "render" lays it out and draws it into a PNG picture;
// "replay" plays a script of keys and mouse steps into it shown in a view, then prints its text
// and the undo actions; "import", "text" and "find" (in files of their own) read RTF, Write and
// text files through the engine.
#include "FindCommand.h"
#include "FlowDump.h"
#include "FlowFiles.h"
#include "FlowLines.h"
#include "FlowRender.h"
#include "FlowReplay.h"
#include "FlowText.h"
#include "ImportCommand.h"
#include "SpellCommand.h"
#include "TableRequest.h"
#include "TextCommand.h"

#include <wordhost/WordHost.h>

#include <tools/CommandLine.h>
#include <tools/FileReasons.h>
#include <tools/InputFile.h>
#include <tools/LocaleText.h>
#include <tools/MetafileLosses.h>
#include <tools/OutputCheck.h>

#include <win32/CodePages.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char kUsage[]
    = "usage: wordtool new OUT [--face NAME | --text TEXT | --item TEXT | --box WxH | TABLE]...\n"
      "       wordtool dump FILE\n"
      "       wordtool lines FILE --width N\n"
      "       wordtool render FILE --width N OUT.png\n"
      "       wordtool replay FILE SCRIPT [--out FILE] [--png OUT.png]\n"
      "       wordtool import IN OUT\n"
      "       wordtool text FILE\n"
      "       wordtool find FILE TEXT\n"
      "       wordtool spell FILE\n"
      "new writes a block document to OUT holding one flow of rich text: each --text adds a\n"
      "paragraph, each --item a paragraph numbered in a list, each --box a paragraph holding a\n"
      "box of that size; --face sets the font of the text that follows (\"Unit\" measures\n"
      "every character one unit wide). An existing OUT is replaced whole once the new document\n"
      "is written.\n"
      "A TABLE is --table ROWSxCOLUMNS (at most 5000 cells) followed by any of: --header N and\n"
      "--footer N rows; --caption TEXT, above the table unless --caption-below follows;\n"
      "--span ROW,COLUMN,COLUMNSxROWS, the cell at ROW and COLUMN (from 1) covering that many\n"
      "columns and rows; --cell TEXT, the text of the next cell, row by row over the cells no\n"
      "span covers (cells without one stay empty). The table goes in a paragraph of its own.\n"
      "dump prints the tree of the flow that FILE holds: one line per piece, with its text or\n"
      "attributes; a table's line gives its rows, columns, header and footer rows and caption,\n"
      "and a line under it each cell's row, column, spans and text.\n"
      "lines lays the flow out in a view N units wide and prints one row per line: the\n"
      "character offsets of its first and last positions from the head of the flow (each\n"
      "paragraph mark counts one), its width and its height.\n"
      "render lays the flow out in a view N units (pixels) wide and writes its picture to OUT as\n"
      "a PNG, white where nothing is drawn, as tall as the laid-out content up to 32767 pixels;\n"
      "taller content is cut there, which it says (status 3). Right-to-left text (Hebrew, Arabic)\n"
      "is drawn left to right in the order stored, Arabic letters unjoined: its characters are\n"
      "named on standard error (status 3).\n"
      "An existing OUT is replaced whole once the new picture is written.\n"
      "An output that is one of the inputs is refused (but replay's --out may name the document it\n"
      "edits), and so is a name whose extension names another form than the one written (.png for\n"
      "render and --png, .doc for documents): status 2, nothing written. A name without an\n"
      "extension the tools know is written as given.\n"
      "replay shows the flow in a view 600 by 400 pixels on the virtual desktop and plays\n"
      "SCRIPT into it, one step a line: type TEXT, key [Shift+][Ctrl+]NAME [COUNT],\n"
      "click X Y, doubleclick X Y, drag X Y TO_X TO_Y (Shift or Ctrl may follow the\n"
      "coordinates), undo [COUNT], redo [COUNT]; cut, copy and paste through the engine's\n"
      "clipboard; replace FIND WITH, every match through the Replace dialog's Replace All\n"
      "(each a word or in quotes, WITH maybe \"\"), in the cells too; bold, italic and\n"
      "underline, which turn the selection's first run's style over for each selected run,\n"
      "font NAME and size N (the characters' height in units), each run keeping its other\n"
      "properties; these steps act in the flow that holds the caret, a table's cell too.\n"
      "key Insert switches typing between inserting and overwriting the character after\n"
      "the caret (a double-byte character typed is inserted).\n"
      "'#' starts a comment line. It prints the flow's text, a line per paragraph, then\n"
      "after a line \"--\" the name of every undo action the view received and every undo\n"
      "and redo, in order. --out saves the edited document, --png the window's picture,\n"
      "naming right-to-left text it drew as render does.\n"
      "The script is read, and the text printed, in the locale's encoding.\n"
      "import reads IN, an RTF, Windows Write or plain-text file told apart by how it starts,\n"
      "into a flow and writes it to OUT as a block document (OUT is replaced whole once\n"
      "written). A block document is refused: it needs no import. So is, by its first\n"
      "bytes, a file of another known form (a compound file, a picture or metafile, a\n"
      "spelling dictionary, a stored text line), by text and find too. A text file that starts\n"
      "with a UTF-16 byte-order mark (of either byte order) is read as UTF-16; one that\n"
      "starts with the UTF-8 mark, or that holds UTF-8 characters past ASCII whose bytes are\n"
      "at least as many as its bytes that are not UTF-8 (a tie is UTF-8; a character cut\n"
      "short by the end of the file counts neither way), as UTF-8; any other as the code\n"
      "page. Each byte that is not UTF-8 (a character cut short by the end of the file too)\n"
      "and each UTF-16 unit that is no character (a surrogate without its other half) is\n"
      "stored as \"?\".\n"
      "Of an RTF file the flow keeps the body: its text, paragraphs, lists, tables (a table\n"
      "in a cell as a table in that cell; nested past 8 deep, as the cell's text, tabs\n"
      "between cells) and pictures; a text box's or drawing object's text as paragraphs\n"
      "where it is anchored; an embedded object's result, picture or text, where it\n"
      "stands. Footnotes and endnotes, headers, footers and annotations are left out, and\n"
      "so are drawings without text and embedded objects without a result. Of\n"
      "the pictures it keeps Windows metafiles that draw something, shown in a box at their\n"
      "size; PNG, JPEG, enhanced metafiles and bitmaps are left out (a picture given in two\n"
      "forms counts once, kept when one form is such a metafile).\n"
      "What a damaged file holds past its damage (binary data cut short, groups never closed,\n"
      "table cells past the limit, which follow their table as text, bytes that are not\n"
      "UTF-8 or UTF-16, UTF-8 in a text read as the code page) is imported as far as it can\n"
      "be read. Each damage is named on standard error with its byte offset, and so are the\n"
      "pictures, texts, drawings and objects left out and the tables read as text, the\n"
      "formatting not kept (header rows, right indents, line spacing, hidden text,\n"
      "highlighting and shading, capitals), how many of each kind, and the characters the\n"
      "code page lacks (how many, which), each stored as \"?\" or the stand-in RTF gives;\n"
      "the status is 3 then. text, find and spell say so the same way.\n"
      "text prints the plain text of FILE, a block document or a file import reads: a line\n"
      "per paragraph and per line break, tabs as tabs. A table\n"
      "starts a line; its caption has a line of its own and each row is a line of its cells'\n"
      "texts with a tab between two cells.\n"
      "find prints where TEXT is in the flow of FILE (a document or a file import reads), one\n"
      "match a line, in order: its offset from the head of the flow, each paragraph mark, tab,\n"
      "break or box counting one (the first mark is offset 0). A match in a table's cell is\n"
      "the table's offset, the cell's row and column (row 0 the caption) and the offset in the\n"
      "cell, as OFFSET:ROW,COLUMN:OFFSET. Case is ignored and matches may lie inside words, as\n"
      "the Find dialog starts.\n"
      "spell checks the spelling of the flow of FILE (a document or a file import reads) with\n"
      "the dictionaries beside the engine and prints the words the check stops at, one a\n"
      "line, in order (every stop answered \"Ignore\"): the flow's own words, then those of\n"
      "each table's caption and cells, row by row.\n"
      "A damaged document is named on standard error with the piece or block and what it\n"
      "cost: dump, lines, text, find and spell show the pieces before the damage (status 3;\n"
      "status 1 when none could be read), render and replay refuse it and write nothing.\n"
      "A block the reader knows stored at another size than its writer's is named the same\n"
      "way (status 3), every piece shown; render and replay refuse the document.\n"
      "Blocks a document holds that the reader does not know are named and passed over\n"
      "(status 3); replay --out then saves the document without them.\n"
      "A file to import or a script larger than 64 MiB is refused.\n"
      "Documents hold their text in the system's ANSI code page, now ";
// The help goes on after the page's number.
constexpr char kUsageAfterPage[]
    = " (PRAVANE_ACP names it,\n"
      "1252 when unset; a page it names that no converter opens is refused, status 1), one or\n"
      "two bytes a character. An import converts a file's text into it (RTF text from the page\n"
      "of its font's character set or \\cpg, else the document's); a document made under one\n"
      "page shows other letters past ASCII when opened under another, with nothing said.\n"
      "Text given on the command line is read in the locale's encoding (LC_ALL, LC_CTYPE,\n"
      "LANG), and dump, text and spell print in it; a character the code page lacks\n"
      "is refused. In the C locale bytes pass as they are. A character the locale's encoding\n"
      "cannot show is printed as \"?\": dump, text, spell and replay say how many and which\n"
      "(status 3).\n"
      "Exit status: 0 done; 1 failed, with the reason on standard error; 2 a wrong command\n"
      "line; 3 done but not whole: a file was imported or a document read with damage,\n"
      "characters the code page lacks, blocks, pictures or texts left out, a picture was\n"
      "cut short, or characters were printed as \"?\", as standard error says, and what could\n"
      "be read and held was used.\n";

std::string Usage()
{
    return kUsage + std::to_string(GetACP()) + kUsageAfterPage;
}

bool ParseSize(const char* text, SIZE* size)
{
    char* end = nullptr;
    const long cx = std::strtol(text, &end, 10);
    if (end == text || *end != 'x')
        return false;
    const char* second = end + 1;
    const long cy = std::strtol(second, &end, 10);
    if (end == second || *end || cx <= 0 || cy <= 0 || cx > 100000 || cy > 100000)
        return false;
    *size = SIZE { static_cast<LONG>(cx), static_cast<LONG>(cy) };
    return true;
}

// A whole number from 0 to DTable::kMaxCells.
bool ParseRowCount(const char* text, int* count)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value < 0 || value > DTable::kMaxCells)
        return false;
    *count = static_cast<int>(value);
    return true;
}

// The options of "new" whose values are text of the user's, in the locale's encoding.
bool TakesText(const std::string& option)
{
    return option == "--face" || option == "--text" || option == "--item" || option == "--caption"
        || option == "--cell";
}

int New(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc < 3)
        return cli.WrongUsage("new needs an output file");
    const std::string path = argv[2];
    if (std::string why = tools::WhyNotAnOutput(path, {}, tools::kBlockDocument); !why.empty())
        return cli.WrongUsage(why);
    const tools::LocaleText locale;
    wordhost::Flow flow;
    wordhost::TextFormat format = wordhost::DefaultFormat();
    std::optional<wordtool::TableRequest> table; // built when the next paragraph or the end comes
    auto finishTable = [&]() {
        std::string why = table ? wordtool::AddTable(flow, *table) : std::string();
        table.reset();
        return why;
    };
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--caption-below") {
            if (!table || !table->hasCaption)
                return cli.WrongUsage("--caption-below follows a --caption");
            table->captionBelow = true;
            continue;
        }
        if (++i >= argc)
            return cli.WrongUsage(option + " needs a value");
        const char* value = argv[i];
        std::string text; // the value in the documents' code page, for the options taking text
        if (TakesText(option)) {
            std::string why;
            const auto converted = locale.FromInput(value, &why);
            if (!converted)
                return cli.WrongUsage(option + ": " + why);
            text = *converted;
            value = text.c_str();
        }
        const bool tableOption = option == "--header" || option == "--footer" || option == "--caption"
            || option == "--span" || option == "--cell";
        if (tableOption && !table)
            return cli.WrongUsage(option + " follows a --table");
        if (!tableOption && option != "--face") {
            if (std::string why = finishTable(); !why.empty())
                return cli.WrongUsage(why);
        }
        if (option == "--face") {
            if (!*value || std::strlen(value) >= LF_FACESIZE)
                return cli.WrongUsage("--face takes a font name of 1 to 31 characters");
            std::strcpy(format.font.lfFaceName, value);
        } else if (option == "--text") {
            flow.AddParagraph();
            if (*value) // an empty paragraph holds no run
                flow.AddText(value, format);
        } else if (option == "--item") {
            wordhost::Mark* mark = flow.AddParagraph();
            if (*value)
                flow.AddText(value, format);
            // The number is drawn in the default format, with room for it before the text.
            auto* number = new wordhost::Number;
            number->format = wordhost::DefaultFormat();
            mark->SetNumber(number);
        } else if (option == "--box") {
            SIZE size {};
            if (!ParseSize(value, &size))
                return cli.WrongUsage(
                    "--box takes WIDTHxHEIGHT in positive whole units, not \"" + std::string(value) + "\"");
            flow.AddParagraph();
            flow.AddBox(size, 18);
        } else if (option == "--table") {
            table.emplace();
            table->format = format;
            if (!wordtool::ParseTableSize(value, &table->rows, &table->columns))
                return cli.WrongUsage("--table takes ROWSxCOLUMNS, each from 1, at most 5000 cells, not \""
                    + std::string(value) + "\"");
        } else if (option == "--header" || option == "--footer") {
            if (!ParseRowCount(value, option == "--header" ? &table->headerRows : &table->footerRows))
                return cli.WrongUsage(option + " takes a number of rows, not \"" + std::string(value) + "\"");
        } else if (option == "--caption") {
            table->hasCaption = true;
            table->caption = value;
        } else if (option == "--span") {
            wordtool::TableSpan span {};
            if (!wordtool::ParseTableSpan(value, &span))
                return cli.WrongUsage(
                    "--span takes ROW,COLUMN,COLUMNSxROWS, each from 1, not \"" + std::string(value) + "\"");
            table->spans.push_back(span);
        } else if (option == "--cell") {
            table->cells.emplace_back(value);
        } else {
            return cli.WrongUsage("unknown option " + option);
        }
    }
    if (std::string why = finishTable(); !why.empty())
        return cli.WrongUsage(why);
    if (const std::string why = wordtool::SaveFlow(path, flow); !why.empty())
        return cli.Fail(why);
    return cli.Finish(0);
}

int Dump(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 3)
        return cli.WrongUsage("dump takes one file");
    wordhost::Flow flow;
    if (std::string why = wordtool::ReadStoredFlow(argv[2], flow); !why.empty())
        return cli.Fail(why);
    tools::LocaleOutput shown;
    cli.Print("%s", shown(wordtool::DumpFlow(flow)).c_str());
    return cli.Finish(shown.Said(cli, wordtool::ReportStoredRead(cli, argv[2], flow)));
}

// A positive whole number of units, at most a million.
bool ParseWidth(const char* text, int* width)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value <= 0 || value > 1000000)
        return false;
    *width = static_cast<int>(value);
    return true;
}

int Lines(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[3], "--width") != 0)
        return cli.WrongUsage("lines takes one file and --width N");
    int width = 0;
    if (!ParseWidth(argv[4], &width))
        return cli.WrongUsage(
            "--width takes a whole number of units from 1 to 1000000, not \"" + std::string(argv[4]) + "\"");
    wordhost::Flow flow;
    if (std::string why = wordtool::ReadStoredFlow(argv[2], flow); !why.empty())
        return cli.Fail(why);
    cli.Print("%s", wordtool::ListLines(flow, width).c_str());
    return cli.Finish(wordtool::ReportStoredRead(cli, argv[2], flow));
}

int Render(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 6 || std::strcmp(argv[3], "--width") != 0)
        return cli.WrongUsage("render takes one file, --width N and an output file");
    int width = 0;
    if (!ParseWidth(argv[4], &width) || width > 32767)
        return cli.WrongUsage(
            "--width takes a whole number of pixels from 1 to 32767, not \"" + std::string(argv[4]) + "\"");
    if (std::string why = tools::WhyNotAnOutput(argv[5], { argv[2] }, tools::kPngPicture); !why.empty())
        return cli.WrongUsage(why);
    wordhost::Flow flow;
    if (std::string why = wordtool::ReadStoredFlow(argv[2], flow); !why.empty())
        return cli.Fail(why);
    const std::string path = argv[5];
    if (std::string why = wordtool::WhyNotWrittenFrom(argv[2], flow); !why.empty())
        return cli.Fail(why);
    int contentHeight = 0;
    const auto picture = wordtool::RenderFlow(flow, width, &contentHeight);
    if (!picture)
        return cli.Fail(path + ": not enough memory for the picture; nothing was replaced");
    if (const std::string why = picture->WritePng(path, "wordtool"); !why.empty())
        return cli.Fail(why);
    const int passedOver
        = tools::SayTextDrawnAsStored(cli, path, wordtool::ReportStoredRead(cli, argv[2], flow));
    if (contentHeight <= wordtool::kLargestPictureHeight)
        return cli.Finish(passedOver);
    cli.Fail(path + ": the content is " + std::to_string(contentHeight)
        + " pixels tall; the picture holds its first " + std::to_string(wordtool::kLargestPictureHeight));
    return cli.Finish(wordtool::kDoneWithDamage);
}

int Replay(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc < 4)
        return cli.WrongUsage("replay takes a document and a script");
    std::string out;
    std::string png;
    for (int i = 4; i < argc; i += 2) {
        const std::string option = argv[i];
        if (option != "--out" && option != "--png")
            return cli.WrongUsage("unknown option " + option);
        if (i + 1 >= argc || !*argv[i + 1])
            return cli.WrongUsage(option + " needs a file");
        (option == "--out" ? out : png) = argv[i + 1];
    }
    std::string why;
    // --out may replace the document the script edits: saving the edit is its job.
    if (!out.empty()
        && !(why = tools::WhyNotAnOutput(out, { argv[3] }, tools::kBlockDocument, { png })).empty())
        return cli.WrongUsage(why);
    if (!png.empty()
        && !(why = tools::WhyNotAnOutput(png, { argv[2], argv[3] }, tools::kPngPicture, { out })).empty())
        return cli.WrongUsage(why);
    const std::optional<std::string> text = tools::ReadInputFile(argv[3], why);
    if (!text)
        return cli.Fail(why);
    wordtool::ReplayScript script = wordtool::ParseReplayScript(*text);
    if (!script.error.empty())
        return cli.Fail(std::string(argv[3]) + ": " + script.error);
    // The script is the user's text, in the locale's encoding; the view is typed the code page's.
    const tools::LocaleText locale;
    for (wordtool::ReplayStep& step : script.steps) {
        for (std::string* text : { &step.text, &step.with }) {
            const auto converted = locale.FromInput(*text, &why);
            if (!converted)
                return cli.Fail(std::string(argv[3]) + ": line " + std::to_string(step.line) + ": " + why);
            *text = *converted;
        }
    }
    wordhost::Flow flow;
    if (why = wordtool::ReadStoredFlow(argv[2], flow); !why.empty())
        return cli.Fail(why);
    // A script replayed over a damaged document would show, and save, another document.
    if (why = wordtool::WhyNotWrittenFrom(argv[2], flow); !why.empty())
        return cli.Fail(why);

    wordtool::FlowReplay replay(flow);
    for (const wordtool::ReplayStep& step : script.steps)
        replay.Play(step);
    tools::LocaleOutput shown(locale);
    cli.Print("%s--\n", shown(wordtool::FlowText(flow)).c_str());
    for (const std::string& action : replay.Actions())
        cli.Print("%s\n", shown(action).c_str());
    if (!png.empty()) {
        if (why = replay.SavePicture(png); !why.empty())
            return cli.Fail(why);
    }
    if (!out.empty()) {
        if (why = wordtool::SaveFlow(out, flow); !why.empty())
            return cli.Fail(why);
    }
    // What the read passed over is not in what was shown or saved; the window's picture shows
    // what the view drew while the script played.
    const int status = shown.Said(cli, wordtool::ReportStoredRead(cli, argv[2], flow));
    return cli.Finish(png.empty() ? status : tools::SayTextDrawnAsStored(cli, png, status));
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("wordtool", Usage());
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "new")
        return New(cli, argc, argv);
    if (command == "dump")
        return Dump(cli, argc, argv);
    if (command == "lines")
        return Lines(cli, argc, argv);
    if (command == "render")
        return Render(cli, argc, argv);
    if (command == "replay")
        return Replay(cli, argc, argv);
    if (command == "import")
        return wordtool::ImportCommand(cli, argc, argv);
    if (command == "text")
        return wordtool::TextCommand(cli, argc, argv);
    if (command == "find")
        return wordtool::FindCommand(cli, argc, argv);
    if (command == "spell")
        return wordtool::SpellCommand(cli, argc, argv);
    return cli.WrongUsage("unknown command " + command);
}
