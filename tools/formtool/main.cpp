// formtool: form documents from the command line.
//   formtool sample [--count N] OUT
//   formtool dump FILE
//   formtool html FILE OUT.html
//   formtool copy IN OUT
#include "FormDocument.h"
#include "FormDump.h"

#include <FormHtml.h>

#include <tools/CommandLine.h>
#include <tools/FileReplacement.h>
#include <tools/LocaleText.h>
#include <tools/OutputCheck.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs one formtool command from argument checks to exit status. The command, the number of
// operands and the output name are checked before a form is loaded, and each mistake there ends as
// wrong usage. The commands dump, html and copy then share one load, while sample builds its form
// in memory. Both sample and copy write through Save; html writes its page itself. Notes gathered
// while loading are reported last, after the output is in place.
constexpr char kUsage[]
    = "usage: formtool sample [--count N] OUT | formtool dump FILE | formtool html FILE OUT.html | formtool "
      "copy "
      "IN OUT\n"
      "sample: writes a block document OUT holding one form with a field of each kind, a custom\n"
      "action buffer and remote CGI settings; with --count, N fields cycling through the kinds.\n"
      "dump: prints every field wrapper of the form in FILE, the controls a page shows for them\n"
      "and the class counters after reading; of a damaged form, what could be read, naming the\n"
      "damage, with the status 1. Its texts are printed in the locale's encoding (LC_ALL,\n"
      "LC_CTYPE, LANG); a character the locale's encoding cannot show is printed as \"?\": dump\n"
      "says how many and which (status 3).\n"
      "A block the form holds that formtool does not know is passed over and named, and so is a\n"
      "number block of another size than it is stored in, read as far as it goes, with the\n"
      "status 3 (dump, html and copy). A field whose stored kind disagrees with its wrapper's, or\n"
      "a list field whose item count disagrees with its items, is damage.\n"
      "html: writes the form in FILE as a page, OUT.html, as a host writes it.\n"
      "copy: reads every field wrapper of IN and writes them again into OUT; a damaged form is\n"
      "refused and nothing is written.\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "written (.doc for sample and copy, .htm or .html for html), is refused\n"
      "with status 2 and nothing is written; a name without an extension the tools know is\n"
      "written as given.\n";

// Writes `form` to `path` through a temporary renamed into place.
int Save(tools::CommandLine& cli, const formtool::FormDocument& form, const std::string& path,
    const std::vector<std::string>& notes = {})
{
    // SaveForm writes to a file by name, so a replacement without a temporary path is refused here
    // too; html hands over bytes instead and needs no path.
    tools::FileReplacement output(path, "formtool");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return cli.Fail(path + ": " + output.Problem());
    // Returning here skips Commit, so a form that could not be saved is not renamed over what
    // `path` held.
    if (std::string problem = formtool::SaveForm(form, output.TemporaryPath(), path); !problem.empty())
        return cli.Fail(problem);
    if (!output.Commit())
        return cli.Fail(path + ": " + output.Problem());
    return cli.Finish(cli.ReportLeftOut(notes));
}

int Sample(tools::CommandLine& cli, int argc, char** argv)
{
    // Stays 0 without --count; the option itself accepts nothing below 1, so the two cases cannot
    // be confused.
    int count = 0;
    std::string out;
    for (int i = 2; i < argc; ++i) {
        // A --count with nothing after it fails this test and is reported below as an unknown
        // option.
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc) {
            char* end = nullptr;
            // The checks below need no errno: "20x" leaves `end` at the x, an empty argument gives
            // 0, and a number too large for long comes back as LONG_MAX, above the limit.
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end || n < 1 || n > 1000000)
                return cli.WrongUsage("--count takes a number from 1 to 1000000");
            count = static_cast<int>(n);
        } else if (argv[i][0] == '-') {
            return cli.WrongUsage(std::string("unknown option ") + argv[i]);
        } else if (out.empty()) {
            out = argv[i];
        } else {
            return cli.WrongUsage("sample takes one output file");
        }
    }
    if (out.empty())
        return cli.WrongUsage("sample takes one output file");
    if (std::string why = tools::WhyNotAnOutput(out, {}, tools::kBlockDocument); !why.empty())
        return cli.WrongUsage(why);
    formtool::FormDocument form;
    formtool::MakeSample(form, count);
    return Save(cli, form, out);
}

} // namespace

int main(int argc, char** argv)
{
    tools::CommandLine cli("formtool", kUsage);
    if (tools::CommandLine::AsksForHelp(argc, argv))
        return cli.ShowHelp();
    if (argc < 2)
        return cli.WrongUsage();
    const std::string command = argv[1];
    if (command == "sample")
        return Sample(cli, argc, argv);
    if (command != "dump" && command != "html" && command != "copy")
        return cli.WrongUsage("unknown command " + command);
    // The count must match exactly, program name and command included: dump needs argc 3, html and
    // copy need 4.
    const int operands = command == "dump" ? 1 : 2;
    if (argc != 2 + operands)
        return cli.WrongUsage(
            command + (operands == 1 ? " takes one file" : " takes an input and an output file"));
    static const tools::OutputForm kPage { "an HTML page", { "htm", "html" } };
    if (operands == 2)
        if (std::string why
            = tools::WhyNotAnOutput(argv[3], { argv[2] }, command == "html" ? kPage : tools::kBlockDocument);
            !why.empty())
            return cli.WrongUsage(why);
    formtool::FormDocument form;
    // Separates a damaged form, which dump still prints, from a file that gave no form, where dump
    // fails as the others do.
    bool found = false;
    std::vector<std::string> notes;
    const std::string problem = formtool::LoadForm(form, argv[2], &found, &notes);
    // A damaged form is kept as far as it was read: the dump shows that, the others refuse.
    if (!problem.empty() && (command != "dump" || !found))
        return cli.Fail(problem);
    if (command == "dump") {
        tools::LocaleOutput shown;
        // The text goes through "%s" because a form's names and values may hold percent signs.
        cli.Print("%s", shown(formtool::DumpForm(form)).c_str());
        // With damage, only the problem is reported after the dump; the notes and the count of
        // replaced characters are left out.
        if (!problem.empty())
            return cli.Finish(cli.Fail(problem));
        // `shown` is asked only after the conversion above, since that is when it meets the
        // characters it cannot show.
        return cli.Finish(shown.Said(cli, cli.ReportLeftOut(notes)));
    }
    if (command == "copy")
        return Save(cli, form, argv[3], notes);
    const std::string page = formhtml::FormPage("Form", form.action, form.Controls());
    tools::FileReplacement output(argv[3], "formtool");
    if (!output.IsReady())
        return cli.Fail(std::string(argv[3]) + ": " + output.Problem());
    // Commit runs only if Write succeeded, so a partly written page does not replace an existing
    // one.
    if (!output.Write({ reinterpret_cast<const uint8_t*>(page.data()), page.size() }) || !output.Commit())
        return cli.Fail(std::string(argv[3]) + ": " + output.Problem());
    return cli.Finish(cli.ReportLeftOut(notes));
}
