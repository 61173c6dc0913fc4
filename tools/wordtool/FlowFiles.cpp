#include "FlowFiles.h"

#include "BinaryForms.h"

#include <jvword32/DPoint.h>
#include <jvword32/DUpdateWord.h>
#include <jvword32/SelectText.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <tools/InputFile.h>

#include <algorithm>
#include <cstdint>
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
    // The engine takes any file that is not RTF or Write for text: another form's bytes would
    // become a document of stray characters.
    if (const std::string form = BinaryFormOf(path); !form.empty()) {
        *why = path + ": " + form + ", not RTF, Write or text; nothing was imported";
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

std::string DamagedDocumentId(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const auto length = static_cast<uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
    char header[12] {};
    file.seekg(0);
    if (!file.read(header, sizeof header))
        return {};
    const std::string_view id(header, 4), form(header + 8, 4);
    uint64_t size = 0;
    for (int i = 3; i >= 0; --i)
        size = size << 8 | static_cast<uint8_t>(header[4 + i]);
    // A text's bytes read as a size are over a hundred megabytes: more than such a file holds.
    if (id == "RIFF" || form != wordhost::kDocumentForm || size + 8 > length)
        return {};
    return "its first id is not \"RIFF\", though the rest of its header is a document's; nothing was read";
}

std::string ReadStoredFlow(const std::string& path, wordhost::Flow& flow)
{
    if (std::string why = tools::WhyUnreadable(path); !why.empty())
        return path + ": " + why;
    std::string damage;
    if (wordhost::ReadDocument(path, flow, &damage))
        return {};
    if (!IsBlockFile(path))
        damage = DamagedDocumentId(path);
    if (damage.empty())
        return path + ": not a document holding a flow";
    if (flow.LastRead().piecesRead == 0)
        return path + ": damaged: " + damage;
    return {};
}

int ReportStoredRead(const tools::CommandLine& cli, const std::string& path, const wordhost::Flow& flow)
{
    const wordhost::ReadReport& read = flow.LastRead();
    for (const std::string& odd : read.oddBlocks)
        cli.Fail(path + ": damaged: " + odd);
    if (!read.damage.empty())
        cli.Fail(path + ": damaged: " + read.damage);
    for (const std::string& passed : read.passedOver)
        cli.Fail(path + ": " + passed);
    return read.damage.empty() && read.oddBlocks.empty() && read.passedOver.empty() ? 0 : kDoneWithDamage;
}

std::string WhyNotWrittenFrom(const std::string& path, const wordhost::Flow& flow)
{
    // A block of another size than its writer's was read as missing or in part: what would be
    // written from it is another document.
    const wordhost::ReadReport& read = flow.LastRead();
    const std::string& damage
        = read.damage.empty() && !read.oddBlocks.empty() ? read.oddBlocks.front() : read.damage;
    return damage.empty() ? std::string() : path + ": damaged: " + damage + "; nothing was written";
}

std::unique_ptr<wordhost::Flow> OpenFlow(const std::string& path, ImportReport* report, std::string* why)
{
    if (*why = tools::WhyUnreadable(path); !why->empty()) {
        *why = path + ": " + *why;
        return nullptr;
    }
    // A block file is a stored document or refused, never read as text; so is a document whose
    // first id is damaged.
    if (!IsBlockFile(path) && DamagedDocumentId(path).empty())
        return ImportFlow(path, report, why);
    auto stored = std::make_unique<wordhost::Flow>();
    if (*why = ReadStoredFlow(path, *stored); !why->empty())
        return nullptr;
    return stored;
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
