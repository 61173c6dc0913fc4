// querytool's document files: the forms sample's document written and read as blocks, with the
// tools' reasons for what fails.
#include "QueryFiles.h"

#include <chunkio32/BlockList.h>
#include <jvcgi32/PassedOverBlocks.h>
#include <pravane/kernel/Corruption.h>
#include <tools/BlockFiles.h>
#include <tools/MemberLists.h>

namespace querytool {

using formsample::QueryDocument;

// Writes and reads the same QDOC layout through the tools' block file helpers, keeping damage
// apart from mere notes. SaveQueries hands WriteBlockFile a function that writes the blocks and
// turns a failure into a message. LoadQueries gathers everything in one BlockReading while it goes
// through the database list, the fields and the queries, then checks the root's blocks. Damage
// becomes the returned text, empty when there is none, and the notes go to the caller who asks for
// them.
std::string SaveQueries(QueryDocument& document, const std::string& path, const std::string& shownPath)
{
    // The function only writes blocks and answers whether all of them succeeded; it neither opens
    // nor closes the file.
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

std::string LoadQueries(QueryDocument& document, const std::string& path, std::vector<std::string>* notes)
{
    std::string why;
    // On failure `why` may stay empty, and then the message ends after the path. `notes` is left
    // untouched on this way out.
    BIO_HANDLE file = tools::OpenBlockInput(path, why);
    if (!file)
        return "cannot read " + path + (why.empty() ? "" : ": " + why);
    DRIFF riff { 0, file };
    DWORD size = 0;
    tools::BlockReading reading;
    if (riff.FindBlock("QDOC", &size) != BIO_RIFF) {
        reading.Damage("no query document in " + path);
    } else {
        // The definitions' reader answers 1 whatever it met and reports damage to the corruption
        // report; so do the queries'.
        const chunkio::Found definitions = chunkio::FindList(riff, "DBAS", &size);
        if (definitions == chunkio::Found::Block) {
            // Both listeners are made before the reading and end with this block, so what they
            // hold belongs to the database list alone.
            kernel::FirstCorruption heard;
            jvcgi32::PassedOverBlocks passed;
            document.ddb.Open(riff);
            if (heard.What())
                reading.Damage("the database list is damaged");
            for (const std::string& note : passed.Notes())
                reading.notes.push_back("the database list: " + note);
        } else if (definitions == chunkio::Found::Damaged) {
            reading.Damage("the database list is damaged");
        }
        riff.ExitFromBlock();
        tools::NoteOtherMembers(riff, "DBAS", "DBOb", "the database nodes", reading);
        tools::ReadMemberLists(riff, "FLDS", "FLD", "field", reading, [&](DRIFF& field) {
            auto wrapper = std::make_unique<DR_FrmFldPrp>();
            const jvcgi32::PassedOverBlocks passed;
            // A kind this program does not know holds no field, and is no damage.
            const bool whole
                = wrapper->Open(field) || (!wrapper->GetField() && DR_FrmFldPrp::StoresUnknownKind(field));
            // Counted before the field is added: with two fields held, this one is "field 3".
            const std::string where = "field " + std::to_string(document.fields.size() + 1);
            for (const std::string& note : passed.Notes())
                reading.notes.push_back(where + ": " + note);
            // Reading counted as whole but no field came of it: this gives a note, not damage.
            if (whole && !wrapper->GetField())
                reading.notes.push_back(where + " is of a kind querytool does not know: it was passed over");
            // The wrapper is added even when damaged or without a field, so later fields keep
            // their numbers. Code that walks the fields must expect GetField to give null.
            document.fieldArray.Add(wrapper.get());
            document.fields.push_back(std::move(wrapper));
            return whole;
        });
        // Counts the queries met in this file, whatever actions the document held before.
        size_t number = 0;
        tools::ReadMemberLists(riff, "QRYS", "QURY", "query", reading, [&](DRIFF& query) {
            kernel::FirstCorruption heard;
            jvcgi32::PassedOverBlocks passed;
            // Open runs first, then the corruption report is asked; a query is whole only if both
            // are good. The action is in the document already, so a damaged query stays there.
            const bool whole = document.AddAction().Open(query) != 0 && !heard.What();
            ++number;
            for (const std::string& note : passed.Notes())
                reading.notes.push_back("query " + std::to_string(number) + ", " + note);
            // The query's reader passes over elements of kinds it does not know.
            const std::string where = "the elements of query " + std::to_string(number);
            // Each pair is a list within the query and the kind of element expected in it; other
            // members are noted under this query's number.
            for (const auto& [list, element] : { std::pair { "elfr", "frel" }, std::pair { "elsl", "slel" },
                     std::pair { "elor", "orel" }, std::pair { "elwr", "wrel" } })
                tools::NoteOtherMembers(query, list, element, where, reading);
            return whole;
        });
        // Runs after the three lists have been read, and only when QDOC was found.
        tools::CheckRootBlocks(riff, "the query document",
            { { "DBAS", true, "the database list" }, { "FLDS", true, "the field list" },
                { "QRYS", true, "the query list" } },
            reading);
    }
    riff.ExitFromBlock();
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    // The caller's vector is replaced, not added to; with a null pointer the notes are dropped.
    if (notes)
        *notes = std::move(reading.notes);
    return reading.damage;
}

} // namespace querytool
