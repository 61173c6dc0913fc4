// querytool: database definitions, forms and their queries from the command line.
//   querytool sample OUT [--sqlite DIR]
//   querytool dump FILE
//   querytool generate FILE QUERY OUT.pl [--page-url URL]
//   querytool generate --asp FILE QUERY OUT.asp
#include <QueryFiles.h>

#include <jvcgi32/ScriptGenerator.h>

#include <tools/ClassFileOutput.h>
#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/LocaleText.h>
#include <tools/OutputCheck.h>
#include <tools/ShownBytes.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns the command line into one of three jobs: writing a sample document, listing a stored one,
// or publishing one of its queries as a script. main picks the job from argv[1]. Sample builds its
// document in memory, while dump and Generate load theirs through LoadQueries. Problems travel as
// strings, empty meaning success, and blocks passed over travel as notes that change the exit
// status without stopping the work. The document and the script replace an existing file only
// after a whole write. Each way out goes through the one tools::CommandLine, whose result is the
// exit status.
constexpr char kUsage[]
    = "usage: querytool sample OUT [--sqlite DIR] | querytool dump FILE | querytool generate FILE QUERY "
      "OUT.pl "
      "[--page-url URL] | querytool generate --asp FILE QUERY OUT.asp\n"
      "sample: writes a block document OUT holding the database Catalog (a table Items with a column\n"
      "of every kind), a form of text lines, a check box and a button, and five query actions; with\n"
      "--sqlite, also DIR/Catalog.sqlite with the Items table and 23 rows.\n"
      "dump: lists the nodes, controls and queries of FILE with each query's statement, in the\n"
      "locale's encoding (LC_ALL, LC_CTYPE, LANG). A character the locale's encoding cannot show is\n"
      "printed as \"?\": dump says how many and which (status 3).\n"
      "generate: writes the Perl CGI script of the query named QUERY (with --asp, its Active Server\n"
      "Pages page); a query that cannot be published as it is writes nothing, says why and gives the\n"
      "status 1.\n"
      "A damaged FILE is named and nothing is written from it (status 1): among the damage, a\n"
      "database node whose level disagrees with its parent's, or whose data type, date format or\n"
      "data source type is none of the codes; a query whose result style, image mode or alignment\n"
      "is none it has, or whose element counts disagree with its lists. A block FILE holds that\n"
      "querytool does not know is passed over and named, and so is a number block of another size\n"
      "than it is stored in, read as far as it goes, with the status 3.\n"
      "Running a script here, as a web server does: the folder perl beside querytool (build/bin/perl)\n"
      "holds the Win32::ODBC it uses, and PRAVANE_DSN_DIR names the folder of the data files, a data\n"
      "source DSN being DSN.sqlite there (sample --sqlite writes Catalog.sqlite):\n"
      "  PERL5LIB=build/bin/perl PRAVANE_DSN_DIR=/tmp/catalog-data REQUEST_METHOD=GET \\\n"
      "    QUERY_STRING='NameBox=Item&MinPrice=20&MaxPrice=50' perl /tmp/query.pl\n"
      "A data source that cannot be opened gives the DATASOURCE OPEN ERROR page, and the reason on\n"
      "standard error (the web server's log). docs/query-scripts.md tells how a web server runs them.\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "written (.doc for sample, .pl or .asp for generate), is refused\n"
      "with status 2 and nothing is written; a name without an extension the tools know is\n"
      "written as given.\n";

// Checks all arguments before it writes anything; argv[1] is the command itself, so the loop
// starts at 2.
int Sample(tools::CommandLine& cli, int argc, char** argv)
{
    std::string out;
    std::string sqliteFolder;
    for (int i = 2; i < argc; ++i) {
        // The i + 1 < argc test keeps the loop inside argv: for `sample a.qdoc --sqlite`, i is 3
        // and argc 4, so the option falls to the next branch and is refused as unknown.
        if (std::strcmp(argv[i], "--sqlite") == 0 && i + 1 < argc)
            sqliteFolder = argv[++i];
        else if (argv[i][0] == '-')
            return cli.WrongUsage(std::string("unknown option ") + argv[i]);
        else if (out.empty())
            out = argv[i];
        else
            return cli.WrongUsage("sample takes one output file");
    }
    // Also catches an empty string given as the name, which the loop stores like any other.
    if (out.empty())
        return cli.WrongUsage("sample takes one output file");
    // Sample reads no file, so the input list is empty; the last list holds the database path that
    // --sqlite leads to, or an empty string without it.
    if (std::string why = tools::WhyNotAnOutput(
            out, {}, tools::kBlockDocument, { sqliteFolder.empty() ? "" : sqliteFolder + "/Catalog.sqlite" });
        !why.empty())
        return cli.WrongUsage(why);
    // The database goes first, into a folder that must exist: a failure leaves OUT unwritten.
    std::error_code error;
    // The error_code overloads return false instead of throwing when the path cannot be examined,
    // so such a path is refused too. exists only picks the wording: /dev/null "is not a folder", a
    // missing name is "no such folder".
    if (!sqliteFolder.empty() && !std::filesystem::is_directory(sqliteFolder, error))
        return cli.Fail(sqliteFolder
            + (std::filesystem::exists(sqliteFolder, error) ? ": is not a folder" : ": no such folder"));
    if (!sqliteFolder.empty())
        if (std::string problem = formsample::WriteSampleDatabase(sqliteFolder); !problem.empty())
            return cli.Fail(problem);
    formsample::QueryDocument document;
    formsample::MakeSample(document);
    tools::FileReplacement output(out, "querytool");
    // SaveQueries is handed a path, so a replacement without a temporary path cannot be used here
    // even when it is ready.
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(out + ": " + output.Problem());
    // Returning before Commit leaves an existing OUT in place, though a database written above
    // stays.
    if (std::string problem = querytool::SaveQueries(document, output.TemporaryPath(), out); !problem.empty())
        return cli.Fail(problem);
    if (!output.Commit())
        return cli.Fail(out + ": " + output.Problem());
    return cli.Finish(0);
}

// Two kinds of failure are kept apart: `refusal` is the generator's reason for not publishing the
// query, `problem` is trouble with the file.
int Generate(tools::CommandLine& cli, int argc, char** argv)
{
    std::string pageURL;
    std::string operands[3];
    int count = 0;
    bool asp = false;
    for (int i = 2; i < argc; ++i) {
        // Options may stand anywhere, since only other words advance count: `--asp a.qdoc Q b.asp`
        // and `a.qdoc Q b.asp --asp` fill the operands alike.
        if (std::strcmp(argv[i], "--page-url") == 0 && i + 1 < argc)
            pageURL = argv[++i];
        else if (std::strcmp(argv[i], "--asp") == 0)
            asp = true;
        else if (argv[i][0] == '-')
            return cli.WrongUsage(std::string("unknown option ") + argv[i]);
        else if (count < 3)
            operands[count++] = argv[i];
        else
            return cli.WrongUsage("generate takes a file, a query name and an output file");
    }
    if (count != 3)
        return cli.WrongUsage("generate takes a file, a query name and an output file");
    static const tools::OutputForm kScript { "a Perl script", { "pl" } };
    static const tools::OutputForm kAspPage { "an Active Server Pages page", { "asp" } };
    // The document counts as an input, so `generate a.qdoc Q a.qdoc` is refused; --asp also
    // decides which extension fits.
    if (std::string why = tools::WhyNotAnOutput(operands[2], { operands[0] }, asp ? kAspPage : kScript);
        !why.empty())
        return cli.WrongUsage(why);
    formsample::QueryDocument document;
    std::vector<std::string> notes;
    if (std::string problem = querytool::LoadQueries(document, operands[0], &notes); !problem.empty())
        return cli.Fail(problem);
    // Query names are held in the code page; the name given is text of the user's locale. One
    // the page cannot hold names no query.
    std::string why;
    // With a UTF-8 locale, the typed bytes C3 AF are looked up as the single code page byte EF.
    // The action found is used again inside the callback below, so document must outlive it.
    DR_SQL* action
        = document.FindAction(tools::LocaleText().FromInput(operands[1], &why).value_or(operands[1]));
    if (!action)
        return cli.Fail("no query named " + operands[1] + " in " + operands[0]);
    // The script replaces the old one only when whole: a failed write or a full disk keeps it,
    // and so does a refused query, whose script could never run.
    std::string refusal;
    const std::string problem = tools::ReplaceThroughClassFile(operands[2], "querytool", [&](CFile& file) {
        // The script names itself after the file: the user's name, not the temporary's.
        file.SetFilePath(operands[2].c_str());
        std::unique_ptr<DScriptGenerator> generator;
        if (asp)
            generator = std::make_unique<DASPGenerator>(&file, pageURL.c_str());
        else
            generator = std::make_unique<DPerlGenerator>(&file, pageURL.c_str());
        // The generator reads its query from m_pSQL, so this must be set before Generate; the
        // refusal is known only afterwards.
        generator->m_pSQL = action;
        generator->Generate();
        refusal = generator->GetRefusal();
        return refusal.empty();
    });
    // Tested before `problem`, so that a refused query is reported with its own reason, whatever
    // the stopped replacement returned.
    if (!refusal.empty())
        return cli.Fail(operands[1] + ": " + refusal + " Nothing was written.");
    if (!problem.empty())
        return cli.Fail(problem);
    // Notes do not hold the script back: it is already written here, and they only raise the
    // status to 3.
    return cli.Finish(cli.ReportLeftOut(notes));
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("querytool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    // argv[1] exists only because the argc check above has returned otherwise.
    const std::string command = argv[1];
    if (command == "sample")
        return Sample(cli, argc, argv);
    if (command == "generate")
        return Generate(cli, argc, argv);
    // With the other names ruled out, what goes on below this test is dump.
    if (command != "dump")
        return cli.WrongUsage("unknown command " + command);
    if (argc != 3)
        return cli.WrongUsage("dump takes one file");
    formsample::QueryDocument document;
    std::vector<std::string> notes;
    if (std::string problem = querytool::LoadQueries(document, argv[2], &notes); !problem.empty())
        return cli.Fail(problem);
    // One object serves both calls: it converts the text for the locale, and Said then reports the
    // characters it could not show.
    tools::LocaleOutput shown;
    // The dump goes through "%s" because names and statements may hold percent signs, which a
    // format string would take as conversions.
    cli.Print("%s", shown(formsample::DumpQueries(document, tools::ShownName)).c_str());
    return cli.Finish(shown.Said(cli, cli.ReportLeftOut(notes)));
}
