// Chart documents through the block protocol.
#include "ChartDocument.h"

#include <jvchart/Chart.h>

#include <chunkio32/DRIFF.h>
#include <tools/BlockCodes.h>
#include <tools/FileReasons.h>

namespace charttool {

std::string WriteChartDocument(const std::string& path, DChart& chart, bool settingsOnly)
{
    SetLastError(ERROR_SUCCESS);
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE | MMIO_EXCLUSIVE);
    if (!file)
        return tools::LastErrorReason();
    DRIFF riff { 0, file };
    DWORD result = riff.OpenNewBlock("CHRT", MMIO_CREATERIFF);
    bool saved = false;
    if (result == 0) {
        saved = chart.Save(riff, settingsOnly ? 1 : 0) != 0;
        result = riff.CloseBlock();
    }
    const DWORD closed = BIO_CloseFile(file);
    if (result == 0)
        result = closed;
    if (!saved && result == 0)
        return "a block could not be written";
    return result == 0 ? std::string() : tools::BlockFailureReason(result);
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
