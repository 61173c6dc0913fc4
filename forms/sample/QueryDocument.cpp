// The sample's query document: its fields and actions, and its definitions and queries listed
// as text.
#include "QueryDocument.h"

#include <jvcgi32/ScriptGenerator.h>

#include <classlib/MemFile.h>

namespace formsample {

// Owns a form's fields and actions, and lists them with the definitions as text. The actions point
// at fieldArray, which holds plain pointers to the objects in fields, so teardown runs in that
// order; ddb, the first member, is destroyed after all of them. For the listing, each action's
// statement is cut out of a Perl script built in memory, so it shows what the generator would
// write.
QueryDocument::~QueryDocument()
{
    actions.clear();
    fieldArray.RemoveAll();
    fields.clear();
}

// The field lives behind a unique_ptr, so the returned reference and the pointer in fieldArray
// stay valid when the vector grows.
DR_FrmFldPrp& QueryDocument::AddField(R_FFType type, const char* name)
{
    fields.push_back(std::make_unique<DR_FrmFldPrp>(type));
    fields.back()->SetName(name);
    fieldArray.Add(fields.back().get());
    return *fields.back();
}

// The action gets the address of the document's one array, so it also sees fields added after it.
DR_SQL& QueryDocument::AddAction()
{
    actions.push_back(std::make_unique<DR_SQL>());
    actions.back()->m_pFormFields = &fieldArray;
    actions.back()->Attach();
    return *actions.back();
}

// The name must match exactly; among equal names the first action wins, and actions without a
// query are passed over.
DR_SQL* QueryDocument::FindAction(const std::string& queryName) const
{
    for (const auto& action : actions)
        if (action->m_pQuery && std::string(action->m_pQuery->m_strQueryName) == queryName)
            return action.get();
    return nullptr;
}

namespace {

const char* const kLevels[] = { "database", "table", "field" };

std::string Statement(DR_SQL& action)
{
    CMemFile file;
    DPerlGenerator generator(&file, "");
    generator.m_pSQL = &action;
    std::string script = generator.BuildScript();
    if (!generator.GetRefusal().empty())
        return "refused: " + generator.GetRefusal();
    // A missing start makes the second search fail too, as it then begins at npos. The marker has
    // 9 characters, so start + 9 is the opening quote, and end + 1 keeps the closing one.
    const size_t start = script.find("$stmt0 = ");
    const size_t end = script.find("\";\r\n", start);
    if (start == std::string::npos || end == std::string::npos)
        return "no statement";
    std::string statement = script.substr(start + 9, end + 1 - start - 9);
    // Line breaks are dropped so that the statement takes one line of the listing.
    std::string flat;
    for (char c : statement)
        if (c != '\r' && c != '\n')
            flat += c;
    return flat;
}

} // namespace

std::string DumpQueries(QueryDocument& document, std::string (*shown)(std::string_view))
{
    std::string text;
    for (POSITION pos = DDB::pDDBList->GetHeadPosition(); pos;) {
        auto* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetNext(pos));
        if (!node)
            continue;
        // A level outside 0 to 2 is listed as a field, which keeps the index into kLevels in
        // range; a node of level 7 therefore also gets its type printed below.
        const int level = node->m_nLevel >= 0 && node->m_nLevel <= 2 ? node->m_nLevel : 2;
        text += std::string(static_cast<size_t>(level) * 2, ' ') + kLevels[level] + " "
            + shown(static_cast<LPCSTR>(node->m_strName));
        if (level == DB_LEVEL_FIELD)
            text += " "
                + std::string(DScriptGenerator::GetColumnTypeKeyword(node->m_nDataType, node->m_nDateFormat))
                + " type " + std::to_string(node->m_nDataType);
        text += "\n";
    }
    for (const auto& field : document.fields)
        text += "control " + shown(static_cast<LPCSTR>(field->GetName())) + " kind "
            + std::to_string(field->GetFieldType()) + "\n";
    for (const auto& action : document.actions) {
        DQuery* query = action->m_pQuery;
        if (!query) {
            text += "query (none)\n";
            continue;
        }
        text += "query " + shown(static_cast<LPCSTR>(query->m_strQueryName)) + " "
            + shown(static_cast<LPCSTR>(query->m_strCommand)) + " on "
            + (query->m_pDatabase ? shown(static_cast<LPCSTR>(query->m_pDatabase->m_strName)) : "(missing)")
            + ": " + std::to_string(query->m_From.GetCount()) + " tables, "
            + std::to_string(query->m_Select.GetCount()) + " columns, "
            + std::to_string(query->m_Order.GetCount()) + " orders, "
            + std::to_string(query->m_Where.GetCount()) + " conditions\n";
        text += "  where " + shown(static_cast<LPCSTR>(query->BuildWhereText())) + "\n";
        text += "  statement " + shown(Statement(*action)) + "\n";
    }
    return text;
}

} // namespace formsample
