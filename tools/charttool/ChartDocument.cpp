// Chart documents through the block protocol.
#include "ChartDocument.h"

#include <jvchart/Chart.h>
#include <jvchart/PassedOverBlocks.h>

#include <tools/BlockCodes.h>
#include <tools/BlockFiles.h>
#include <tools/FileReasons.h>

#include <chunkio32/BlockList.h>
#include <pravane/kernel/Corruption.h>

#include <fstream>
#include <string_view>

namespace charttool {
namespace {

// Whether the file starts with a RIFF form's id, as a block document cut short does.
bool StartsAsRiff(const std::string& path)
{
    // Zeroed first, so a file that cannot be opened or holds fewer than four bytes compares
    // unequal to the id.
    char head[4] = {};
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    return std::string_view(head, sizeof head) == "RIFF";
}

} // namespace

std::string WriteChartDocument(const std::string& path, DChart& chart, bool settingsOnly)
{
    bool saved = false;
    const std::optional<DWORD> result
        = tools::WriteBlockFileCodes(path, tools::BlockFileSharing::Exclusive, [&](DRIFF& riff) {
              DWORD code = riff.OpenNewBlock("CHRT", MMIO_CREATERIFF);
              if (code == 0) {
                  saved = chart.Save(riff, settingsOnly ? 1 : 0) != 0;
                  // The form was opened, so it is closed even when Save failed; its code then
                  // takes the place of the open's 0.
                  code = riff.CloseBlock();
              }
              return code;
          });
    if (!result)
        return tools::LastErrorReason();
    // Save reports failure by its own return value, not by a block code, so a chart that was not
    // saved while the codes say 0 needs its own text. A code other than 0 gives the more exact
    // reason below.
    if (!saved && *result == 0)
        return "a block could not be written";
    return *result == 0 ? std::string() : tools::BlockFailureReason(*result);
}

std::string ReadChartDocument(
    const std::string& path, DChart& chart, std::string* damage, std::vector<std::string>* passedOver)
{
    if (const std::string why = tools::WhyUnreadable(path); !why.empty())
        return why;
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ | MMIO_DENYWRITE);
    if (!file)
        return tools::LastErrorReason();
    DRIFF riff { 0, file };
    DWORD id = 0;
    DWORD size = 0;
    std::string problem;
    const char* damaged = nullptr;
    if (riff.EnterIntoBlock(&id, &size) != BIO_RIFF) {
        problem = StartsAsRiff(path) ? "it is damaged: its RIFF form runs past the end of the file"
                                     : "not a block document";
    } else {
        // The type block is looked for ahead of Open only to tell a form without a chart from one
        // whose chart cannot be reached.
        const DWORD type = riff.FindBlock("type", &size);
        riff.ExitFromBlock();
        // Neither collector is handed to Open, so both must exist before it runs, and what they
        // gathered is fetched before this scope ends.
        const kernel::FirstCorruption heard;
        const jvchart::PassedOverBlocks passed;
        if (chunkio::IsEndAnswer(type))
            problem = "holds no chart";
        else if (type != BIO_DATA)
            problem = "it is damaged: the chart's type cannot be reached";
        else if (!chart.Open(riff))
            problem = "the stored chart's type or counts are out of range";
        damaged = heard.What();
        if (passedOver)
            *passedOver = passed.Notes();
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    // A problem found above wins over damage. The caller's string is written only here, so after a
    // clean read or a failed one it still holds what it held before.
    if (problem.empty() && damaged) {
        if (!damage)
            return std::string("it is damaged: ") + damaged;
        *damage = damaged;
    }
    return problem;
}

} // namespace charttool
