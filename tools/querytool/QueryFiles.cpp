// querytool's document files: the forms sample's document written and read as blocks, with the
// tools' reasons for what fails.
#include "QueryFiles.h"

#include <tools/BlockFiles.h>
#include <tools/MemberLists.h>

namespace querytool {

using formsample::QueryDocument;

std::string SaveQueries(QueryDocument& document, const std::string& path, const std::string& shownPath)
{
    const auto failure = tools::WriteBlockFile(path, tools::BlockFileSharing::Shared, [&](DRIFF& riff) {
        bool ok = riff.OpenNewBlock("QDOC", MMIO_CREATERIFF) == 0
            && riff.OpenNewBlock("DBAS", MMIO_CREATELIST) == 0 && document.ddb.Save(riff, 0)
            && riff.CloseBlock() == 0 && riff.OpenNewBlock("FLDS", MMIO_CREATELIST) == 0;
        for (size_t i = 0; ok && i < document.fields.size(); ++i)
            ok = riff.OpenNewBlock("FLD", MMIO_CREATELIST) == 0 && document.fields[i]->Save(riff, 0)
                && riff.CloseBlock() == 0;
        ok = ok && riff.CloseBlock() == 0 && riff.OpenNewBlock("QRYS", MMIO_CREATELIST) == 0;
        for (size_t i = 0; ok && i < document.actions.size(); ++i)
            ok = riff.OpenNewBlock("QURY", MMIO_CREATELIST) == 0 && document.actions[i]->Save(riff, 0)
                && riff.CloseBlock() == 0;
        return ok && riff.CloseBlock() == 0 && riff.CloseBlock() == 0;
    });
    return failure ? failure->Message(shownPath.empty() ? path : shownPath) : std::string();
}

std::string LoadQueries(QueryDocument& document, const std::string& path)
{
    std::string why;
    BIO_HANDLE file = tools::OpenBlockInput(path, why);
    if (!file)
        return "cannot read " + path + (why.empty() ? "" : ": " + why);
    DRIFF riff { 0, file };
    DWORD size = 0;
    std::string problem;
    if (riff.FindBlock("QDOC", &size) != BIO_RIFF) {
        problem = "no query document in " + path;
    } else {
        if (riff.FindBlock("DBAS", &size) == BIO_LIST)
            document.ddb.Open(riff);
        riff.ExitFromBlock();
        const std::string fields = tools::ReadMemberLists(riff, "FLDS", "field", [&](DRIFF& field) {
            auto wrapper = std::make_unique<DR_FrmFldPrp>();
            // A kind this program does not know holds no field, and is no damage.
            const bool whole = wrapper->Open(field) || !wrapper->GetField();
            document.fieldArray.Add(wrapper.get());
            document.fields.push_back(std::move(wrapper));
            return whole;
        });
        const std::string queries = tools::ReadMemberLists(
            riff, "QRYS", "query", [&](DRIFF& query) { return document.AddAction().Open(query) != 0; });
        problem = !fields.empty() ? fields : queries;
    }
    riff.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    return problem;
}

} // namespace querytool
