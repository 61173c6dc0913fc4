// Chart documents through the block protocol.
#include "ChartDocument.h"

#include <jvchart/Chart.h>

#include <tools/BlockCodes.h>
#include <tools/BlockFiles.h>
#include <tools/FileReasons.h>

namespace charttool {

std::string WriteChartDocument(const std::string& path, DChart& chart, bool settingsOnly)
{
    bool saved = false;
    const std::optional<DWORD> result
        = tools::WriteBlockFileCodes(path, tools::BlockFileSharing::Exclusive, [&](DRIFF& riff) {
              DWORD code = riff.OpenNewBlock("CHRT", MMIO_CREATERIFF);
              if (code == 0) {
                  saved = chart.Save(riff, settingsOnly ? 1 : 0) != 0;
                  code = riff.CloseBlock();
              }
              return code;
          });
    if (!result)
        return tools::LastErrorReason();
    if (!saved && *result == 0)
        return "a block could not be written";
    return *result == 0 ? std::string() : tools::BlockFailureReason(*result);
}

std::string ReadChartDocument(const std::string& path, DChart& chart)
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
    if (riff.EnterIntoBlock(&id, &size) != BIO_RIFF) {
        problem = "not a block document";
    } else {
        const bool hasChart = riff.FindBlock("type", &size) == BIO_DATA;
        riff.ExitFromBlock();
        if (!hasChart)
            problem = "holds no chart";
        else if (!chart.Open(riff))
            problem = "the stored chart's type or counts are out of range";
    }
    riff.ExitFromBlock();
    BIO_CloseFile(file);
    return problem;
}

} // namespace charttool
