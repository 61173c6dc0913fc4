// querytool's document: writing, reading and listing database definitions, fields and queries.
#include "QueryDocument.h"

#include <jvcgi32/ScriptGenerator.h>
#include <tools/InputFile.h>

#include <classlib/MemFile.h>

#include <tools/FileReasons.h>

namespace querytool {

// Keeps a query document in memory, stores it as nested RIFF blocks, reads it back and lists it as
// text. The objects in `fields` are lent as plain pointers through `fieldArray`, and the actions
// made by AddAction see them there, so the two field lists have to grow together. SaveQueries and
// LoadQueries share one layout: QDOC holds the lists DBAS, FLDS and QRYS, in that order. Both
// answer an empty string for success and a message otherwise. DumpQueries prints what the document
// holds and runs the script generator to show a query's statement.
QueryDocument::~QueryDocument()
{
    // The actions point at fieldArray, and fieldArray at objects that `fields` owns. Each is
    // emptied before what it points to, so no pointer to a destroyed field is left behind at any
    // step.
    actions.clear();
    fieldArray.RemoveAll();
    fields.clear();
}

DR_FrmFldPrp& QueryDocument::AddField(R_FFType type, const char* name)
{
    // Each field is a heap object of its own, so the returned reference and the pointer in
    // fieldArray stay good when the vector grows.
    fields.push_back(std::make_unique<DR_FrmFldPrp>(type));
    fields.back()->SetName(name);
    fieldArray.Add(fields.back().get());
    return *fields.back();
}

DR_SQL& QueryDocument::AddAction()
{
    actions.push_back(std::make_unique<DR_SQL>());
    // The form's fields are set before Attach, and so before LoadQueries opens the action from a
    // file.
    actions.back()->m_pFormFields = &fieldArray;
    actions.back()->Attach();
    return *actions.back();
}

// Gives the first action whose query has that name, or null. An action without a query is passed
// over before its name is read.
DR_SQL* QueryDocument::FindAction(const std::string& queryName) const
{
    for (const auto& action : actions)
        if (action->m_pQuery && std::string(action->m_pQuery->m_strQueryName) == queryName)
            return action.get();
    return nullptr;
}

// `path` is the file written; `shownPath`, when not empty, only takes its place in the messages.
std::string SaveQueries(QueryDocument& document, const std::string& path, const std::string& shownPath)
{
    const std::string& shown = shownPath.empty() ? path : shownPath;
    SetLastError(ERROR_SUCCESS); // the reason of a failure is the error of a call below
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_CREATE | MMIO_READWRITE);
    if (!file)
        return "cannot create " + shown + ": " + tools::LastErrorReason();
    DRIFF riff { 0, file };
    // The steps are chained with &&, so the first failure stops all further writing. FLDS is left
    // open here for the loop below to fill.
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
    // The first close ends QRYS, the second QDOC itself.
    ok = ok && riff.CloseBlock() == 0 && riff.CloseBlock() == 0;
    std::string reason = ok ? std::string() : tools::LastErrorReason(); // before the close sets its own
    // The file is closed whether or not the writing worked. A failing close counts only after good
    // writing; otherwise the earlier reason is kept.
    if (BIO_CloseFile(file) != 0 && ok) {
        ok = false;
        reason = tools::LastErrorReason();
    }
    return ok ? std::string() : "cannot write " + shown + ": " + reason;
}

// A damaged field or query does not stop the reading: the document keeps what could be read, and
// the answer names the first problem only.
std::string LoadQueries(QueryDocument& document, const std::string& path)
{
    // Opening a pipe would wait for a writer that may never come.
    if (const std::string why = tools::WhyNotAnInput(path); !why.empty())
        return "cannot read " + path + ": " + why;
    BIO_HANDLE file = BIO_OpenFile(path.c_str(), MMIO_READ);
    if (!file)
        return "cannot read " + path;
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
        // The fields are read before the queries, so fieldArray is already filled when each action
        // is opened. Without this list the document simply gets no fields from the file.
        if (riff.FindBlock("FLDS", &size) == BIO_LIST) {
            for (DWORD found = riff.EnterIntoBlock(&id, &size); found == BIO_LIST || found == BIO_DATA;
                 found = riff.NextBlock(&id, &size)) {
                // Data blocks between the lists are stepped over; the loop ends at the first
                // answer that is neither a list nor data.
                if (found != BIO_LIST)
                    continue;
                auto wrapper = std::make_unique<DR_FrmFldPrp>();
                // The field is not in the vector yet, hence the + 1: with two fields held, the one
                // being read is "field 3". The queries below need none, since AddAction has
                // already added theirs.
                if (!wrapper->Open(riff) && problem.empty())
                    problem = "field " + std::to_string(document.fields.size() + 1) + " is damaged";
                // The plain pointer is taken before the move, which leaves `wrapper` null.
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
    // The file handle is the key here, so this comes before the handle is closed.
    DR_ObjReg::ForgetDocument(file);
    BIO_CloseFile(file);
    return problem;
}

namespace {

const char* const kLevels[] = { "database", "table", "field" };

// Cuts the first statement out of the generated script and puts it on one line. A refusal by the
// generator is given as text in its place.
std::string Statement(DR_SQL& action)
{
    CMemFile file;
    DPerlGenerator generator(&file, "");
    generator.m_pSQL = &action;
    std::string script = generator.BuildScript();
    if (!generator.GetRefusal().empty())
        return "refused: " + generator.GetRefusal();
    const size_t start = script.find("$stmt0 = ");
    const size_t end = script.find("\";\r\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return "no statement";
    // The 9 is the length of "$stmt0 = ", and the + 1 keeps the closing quote. With start 0 and
    // the script $stmt0 = "AB"; the quote is at 12, so 4 characters are taken: "AB" with both
    // quotes.
    std::string statement = script.substr(start + 9, end + 1 - start - 9);
    std::string flat;
    for (char c : statement)
        if (c != '\r' && c != '\n')
            flat += c;
    return flat;
}

} // namespace

std::string DumpQueries(QueryDocument& document)
{
    std::string text;
    // The nodes come from the static list of DDB, not through the `document` argument. Entries
    // that are not a DBObject are skipped.
    for (POSITION pos = DDB::pDDBList->GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetNext(pos));
        if (!node)
            continue;
        // A level outside 0 to 2 is shown as 2, which keeps the index within kLevels: level 5
        // prints as "field" behind four spaces.
        const int level = node->m_nLevel >= 0 && node->m_nLevel <= 2 ? node->m_nLevel : 2;
        text += std::string(static_cast<size_t>(level) * 2, ' ') + kLevels[level] + " "
            + std::string(node->m_strName);
        if (level == DB_LEVEL_FIELD)
            text += " "
                + std::string(DScriptGenerator::GetColumnTypeKeyword(node->m_nDataType, node->m_nDateFormat))
                + " type " + std::to_string(node->m_nDataType);
        text += "\n";
    }
    for (const auto& field : document.fields)
        text += "control " + std::string(field->GetName()) + " kind " + std::to_string(field->GetFieldType())
            + "\n";
    for (const auto& action : document.actions) {
        DQuery* query = action->m_pQuery;
        // An action may have no query; it still gets a line, so the listing shows as many queries
        // as there are actions.
        if (!query) {
            text += "query (none)\n";
            continue;
        }
        text += "query " + std::string(query->m_strQueryName) + " " + std::string(query->m_strCommand)
            + " on " + std::string(query->m_pDatabase ? query->m_pDatabase->m_strName : "(missing)") + ": "
            + std::to_string(query->m_From.GetCount()) + " tables, "
            + std::to_string(query->m_Select.GetCount()) + " columns, "
            + std::to_string(query->m_Order.GetCount()) + " orders, "
            + std::to_string(query->m_Where.GetCount()) + " conditions\n";
        text += "  where " + std::string(query->BuildWhereText()) + "\n";
        text += "  statement " + Statement(*action) + "\n";
    }
    return text;
}

} // namespace querytool
