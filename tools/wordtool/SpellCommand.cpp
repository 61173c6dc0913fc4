// The spelling check run as a person would who answers "Ignore" at every stop: the flow (of a
// stored document, or of a file the engine imports) is shown in a view on the virtual desktop
// and checked through the engine's own dialog, so the words listed are those the check stops
// at, with the dictionaries beside the engine (the main ones and the first user dictionary
// there, as a check with no choices made uses them). The check goes on through the captions and
// cells of the flow's tables, as a chain of flows.
#include "SpellCommand.h"

#include "FlowFiles.h"
#include "FlowReplay.h"
#include "FlowTables.h"

#include <tools/LocaleText.h>

#include <wordhost/FlowChain.h>
#include <wordhost/WordHost.h>

#include <jvword32/DSpellProcess.h>
#include <jvword32/StringIds.h>

#include <testkit/Pump.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wordtool {

namespace {

// The words in order; false when the check could not start (no library or dictionaries).
bool CheckSpelling(wordhost::Flow& flow, std::vector<std::string>* stops)
{
    FlowReplay shown(flow);
    // The engine owns the job from here on.
    const HWND dialog = flow.SpellChecker(new wordhost::FlowChain<DSpellProcess>(FlowsOf(flow)));
    if (!dialog)
        return false;
    while (IsWindow(dialog)) {
        char word[64] = {};
        GetDlgItemTextA(dialog, IDC_SPELL_WORD, word, sizeof word);
        if (!word[0])
            break;
        stops->push_back(word);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_SPELL_IGNORE, BN_CLICKED), 0);
        testkit::PumpMessages();
    }
    // A check with nothing to stop at has closed its dialog already; the last step closes it.
    testkit::PumpMessages();
    if (IsWindow(dialog))
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    testkit::PumpMessages();
    return true;
}

} // namespace

int SpellCommand(tools::CommandLine& cli, int argc, char** argv)
{
    if (argc != 3)
        return cli.WrongUsage("spell takes one file");
    const std::string path = argv[2];
    ImportReport report;
    std::string why;
    const auto flow = OpenFlow(path, &report, &why);
    if (!flow)
        return cli.Fail(why);
    std::vector<std::string> stops;
    if (!CheckSpelling(*flow, &stops))
        return cli.Fail("the spelling library or its dictionaries could not be opened beside the engine");
    tools::LocaleOutput shown;
    for (const std::string& word : stops)
        cli.PrintLine(shown(word));
    return cli.Finish(
        shown.Said(cli, std::max({ ReportImport(cli, path, report), ReportStoredRead(cli, path, *flow) })));
}

} // namespace wordtool
