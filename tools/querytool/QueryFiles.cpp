// querytool's document files: the forms sample's document written and read as blocks, with the
// tools' reasons for what fails.
#include "QueryFiles.h"

#include <tools/BlockFiles.h>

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
    DWORD id = 0;
    std::string problem;
    if (riff.FindBlock("QDOC", &size) != BIO_RIFF) {
        problem = "no query document in " + path;
    } else {
        if (riff.FindBlock("DBAS", &size) == BIO_LIST)
            document.ddb.Open(riff);
        riff.ExitFromBlock();
        if (riff.FindBlock("FLDS", &size) == BIO_LIST) {
            for (DWORD found = riff.EnterIntoBlock(&id, &size); found == BIO_LIST || found == BIO_DATA;
                 found = riff.NextBlock(&id, &size)) {
                if (found != BIO_LIST)
                    continue;
                auto wrapper = std::make_unique<DR_FrmFldPrp>();
                // A kind this program does not know holds no field, and is no damage.
                if (!wrapper->Open(riff) && wrapper->GetField() && problem.empty())
                    problem = "field " + std::to_string(document.fields.size() + 1) + " is damaged";
                document.fieldArray.Add(wrapper.get());
                document.fields.push_back(std::move(wrapper));
            }
            riff.ExitFromBlock();
        }
        riff.ExitFromBlock();
        if (riff.FindBlock("QRYS", &size) == BIO_LIST) {
            for (DWORD found = riff.EnterIntoBlock(&id, &size); found == BIO_LIST || found == BIO_DATA;
                 found = riff.NextBlock(&id, &size)) {
                if (found != BIO_LIST)
                    continue;
                DR_SQL& action = document.AddAction();
                if (!action.Open(riff) && problem.empty())
                    problem = "query " + std::to_string(document.actions.size()) + " is damaged";
            }
            riff.ExitFromBlock();
        }
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    return problem;
}

} // namespace querytool
