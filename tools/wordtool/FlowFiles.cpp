#include "FlowFiles.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/SelectText.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>

#include <fstream>
#include <string_view>
#include <vector>

namespace wordtool {

namespace {

// The readers' work buffer: text arrives in chunks one byte shorter.
constexpr int kImportChunk = 64 * 1024;

} // namespace

std::unique_ptr<wordhost::Flow> ImportFlow(const std::string& path, ImportReport* report, std::string* why)
{
    // The engine reads the file itself; a file past the tools' limit would make a flow too
    // large to hold.
    if (*why = tools::WhyNotAnInput(path); !why->empty()) {
        *why = path + ": " + *why;
        return nullptr;
    }
    auto flow = std::make_unique<wordhost::Flow>();
    flow->AddParagraph();
    std::vector<char> buffer(kImportChunk);
    SELECTTEXT part { buffer.data(), kImportChunk, 0, 0 };
    if (!ImportTextReporting(*flow, path.c_str(), &part, UNDO_NONE, nullptr, *report)) {
        *why = path + ": nothing could be imported (an empty file, a damaged Write file or RTF without text)";
        return nullptr;
    }
    return flow;
}

bool IsBlockFile(const std::string& path)
{
    char start[4] {};
    std::ifstream(path, std::ios::binary).read(start, sizeof start);
    return std::string_view(start, sizeof start) == "RIFF";
}

std::unique_ptr<wordhost::Flow> OpenFlow(const std::string& path, ImportReport* report, std::string* why)
{
    if (*why = tools::WhyUnreadable(path); !why->empty()) {
        *why = path + ": " + *why;
        return nullptr;
    }
    auto stored = std::make_unique<wordhost::Flow>();
    if (wordhost::ReadDocument(path, *stored))
        return stored;
    // A block file that is not a flow's document is refused, not read as text.
    if (IsBlockFile(path)) {
        *why = path + ": not a document holding a flow";
        return nullptr;
    }
    return ImportFlow(path, report, why);
}

int ReportImport(const tools::CommandLine& cli, const std::string& path, const ImportReport& report)
{
    for (const ImportDamage& damage : report.damage)
        cli.Fail(path + ": damaged at " + DescribeImportDamage(damage));
    for (const std::string& loss : DescribeImportLoss(report))
        cli.Fail(path + ": " + loss);
    return report.IsWhole() ? 0 : kDoneWithDamage;
}

std::string SaveFlow(const std::string& path, DWord& flow)
{
    // A flow built or imported without a view has not counted its lists: it is stored with the
    // numbers a view that opens it shows.
    DPoint head = flow.GetCaretPosition();
    head.GoToHead();
    flow.GetUpdate()->UpdateNumbering(head, 0, 0, nullptr);
    tools::FileReplacement output(path, "wordtool");
    if (!output.IsReady() || output.TemporaryPath().empty())
        return path + ": " + output.Problem();
    if (!wordhost::WriteDocument(output.TemporaryPath(), flow))
        return path + ": writing failed: " + tools::LastErrorReason() + "; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return {};
}

} // namespace wordtool
