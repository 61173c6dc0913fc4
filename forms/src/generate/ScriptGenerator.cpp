// The language-neutral part of the script generators: the output file, the columns and
// controls of the query, and the SQL statement with references to the visitor's values.
#include <jvcgi32/DR_FrmFldPrp.h>
#include <jvcgi32/ScriptGenerator.h>

#include "database/ScriptEscaping.h"
#include "database/WhereSql.h"

namespace {

using jvcgi32::sql::IsDateType;
using jvcgi32::sql::IsTextType;

// The strictest check of two uses of one control: a number is also a sound date and text.
std::string StricterKind(const std::string& a, const std::string& b)
{
    // Ranks run check 3, number 2, date 1 and anything else 0. A control feeding a text and a
    // number column goes from "text" to "number", as 2 beats 0.
    auto rank = [](const std::string& kind) {
        return kind == "check" ? 3 : kind == "number" ? 2 : kind == "date" ? 1 : 0;
    };
    return rank(a) >= rank(b) ? a : b;
}

using Wrappers = CArray<DR_FrmFldPrp*, DR_FrmFldPrp*>;

// "Table.Field" of a field node, for messages.
std::string FieldText(const DBObject& field)
{
    return (field.m_pParent ? std::string(field.m_pParent->m_strName) + "." : std::string())
        + std::string(field.m_strName);
}

// "controlvalues" and the index in the language's brackets, after `sigil`; a missing control
// (already refused) stands as index 0.
std::string ControlReference(const std::string& sigil, char open, char close, int index)
{
    // With sigil "$", brackets "[" and "]" and index 2 this gives "$controlvalues[2]".
    return sigil + "controlvalues" + open + std::to_string(index < 0 ? 0 : index) + close;
}

} // namespace

// Splits at the first dot, so "orders.v2.pl" gives the name "orders" and the extension "v2.pl".
// The directory keeps its trailing slash. With a null file all three stay empty, and later writes
// do nothing.
DScriptGenerator::DScriptGenerator(CFile* file, CString pageURL)
    : m_strPageURL(pageURL)
    , m_pFile(file)
{
    if (!file)
        return;
    const std::string name(file->GetFileName());
    const size_t dot = name.find('.');
    m_strName = name.substr(0, dot == std::string::npos ? name.size() : dot);
    m_strExtension = dot == std::string::npos ? name : name.substr(dot + 1);
    const std::string path(file->GetFilePath());
    const size_t slash = path.find_last_of("\\/");
    m_strDirectory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The shared step only: it empties the file and answers 1, or 0 without a file. No script text is
// written here.
int DScriptGenerator::Generate()
{
    return PrepareOutputFile();
}

void DScriptGenerator::WriteErrorScript(int) { }

const char* DScriptGenerator::GenerationErrorText(int code)
{
    // Indexed by code, 0 meaning no error. Texts 2 and 3 are repeated word for word in
    // AppendInsertStatement and AppendUpdateStatement, so change them together.
    static const char* const kTexts[] = { "", "No table/fields/values in Command",
        "No table/values  in Insert Command", "No table/values in Update" };
    return code >= 0 && code < static_cast<int>(std::size(kTexts)) ? kTexts[code] : "";
}

int DScriptGenerator::PrepareOutputFile()
{
    if (!m_pFile)
        return 0;
    m_strFileName = m_pFile->GetFileName();
    // The file is emptied: a shorter script must not leave an older one's tail behind.
    m_pFile->SetLength(0);
    m_pFile->SeekToBegin();
    return 1;
}

void DScriptGenerator::WriteText(std::string_view text)
{
    if (m_pFile && !text.empty())
        m_pFile->Write(text.data(), static_cast<UINT>(text.size()));
}

void DScriptGenerator::Refuse(const std::string& why)
{
    if (m_refusal.empty())
        m_refusal = why;
}

std::string DScriptGenerator::GetColumnTypeKeyword(int dataType, int dateFormat)
{
    switch (dataType) {
    case DB_TYPE_BOOLEAN:
        return "BOOL";
    case DB_TYPE_DATE:
        // Formats outside 0..3 fall back to 0: format 2 gives "DATE_2", format 5 gives "DATE_0".
        return "DATE_" + std::to_string(dateFormat >= 0 && dateFormat <= 3 ? dateFormat : 0);
    case DB_TYPE_IMAGE:
        return "IMAGE";
    case DB_TYPE_MAIL:
        return "MAIL";
    case DB_TYPE_TIME:
        return "TIME";
    case DB_TYPE_URL:
        return "URL";
    default:
        return "NONE";
    }
}

// Ties the shared SQL writer to this generator: plain SQL goes through StatementSql, controls
// become references, and refusals land in m_refusal. The functions capture `this`, so the result
// must not outlive the generator. Control references resolve only after CollectColumns has filled
// m_controlIDs.
jvcgi32::sql::WhereSpelling DScriptGenerator::Spelling()
{
    jvcgi32::sql::WhereSpelling spelling;
    spelling.text = [this](const std::string& sql) { return StatementSql(sql); };
    spelling.control = [this](unsigned long controlID, const CString&, int dataType) {
        const int index = FindControlIndex(controlID);
        if (index < 0)
            Refuse("A form control the query uses is no longer on the form.");
        return ControlValue(index, dataType);
    };
    spelling.refuse = [this](const std::string& why) { Refuse(why); };
    return spelling;
}

std::string DScriptGenerator::SqlName(const std::string& name)
{
    return jvcgi32::sql::Name(name.c_str(), Spelling());
}

std::string DScriptGenerator::QualifiedName(const DQueryElement& element)
{
    return jvcgi32::sql::QualifiedName(element, Spelling());
}

// Fills the column lists and the control lists that the Append methods and ControlValue rely on,
// so it has to run before them. Here 0 means done and 1 means no query or an empty m_Select, the
// reverse of PrepareOutputFile. Problems found on the way go to Refuse and do not change the
// answer.
int DScriptGenerator::CollectColumns()
{
    DQuery* query = Query();
    if (!query || query->m_Select.IsEmpty())
        return 1;
    for (POSITION pos = query->m_Select.GetHeadPosition(); pos;) {
        const DQueryColumn* column = query->m_Select.GetNext(pos);
        if (!column->m_pField) {
            Refuse("The column " + std::string(column->m_strTable) + "." + std::string(column->m_strField)
                + " is not in the database definitions.");
            // Skips all four pushes below, so the column lists keep matching index for index.
            continue;
        }
        m_Columns.emplace_back(column->m_pField->m_strName);
        m_ColumnTypes.push_back(
            GetColumnTypeKeyword(column->m_pField->m_nDataType, column->m_pField->m_nDateFormat));
        m_QualifiedColumns.push_back(QualifiedName(*column));
        m_Captions.emplace_back(column->m_pField->m_strLocation);
    }

    // Every control the query uses, with what it feeds, in the query's order.
    struct Use {
        unsigned long id;
        const DBObject* field;
        bool selectsRows;
        bool inLikePattern;
    };
    std::vector<Use> uses;
    // Marks commands that alter existing rows. Only for these are controls in conditions flagged
    // as selecting rows or standing in a pattern; in a SELECT both flags stay false.
    const bool changes = query->m_strCommand == "UPDATE" || query->m_strCommand == "DELETE";
    // Only these two commands store values into columns, so only here can a column be fed by a
    // control.
    if (query->m_strCommand == "INSERT" || query->m_strCommand == "UPDATE")
        for (POSITION pos = query->m_Select.GetHeadPosition(); pos;) {
            const DQueryColumn* column = query->m_Select.GetNext(pos);
            if (column->m_nValueKind == DQ_OPERAND_CONTROL && column->m_pField)
                uses.push_back({ column->m_nControlID, column->m_pField, false, false });
        }
    if (query->m_strCommand != "INSERT")
        for (POSITION pos = query->m_Where.GetHeadPosition(); pos;) {
            const DQueryCondition* condition = query->m_Where.GetNext(pos);
            if (!condition->IsCondition() || condition->m_nOperandKind != DQ_OPERAND_CONTROL
                || !condition->m_pField)
                continue;
            const int type = condition->m_pField->m_nDataType;
            // The three operators count as patterns on text fields only; on a number or date the
            // flag stays false.
            const bool like = IsTextType(type)
                && (condition->m_strOperator == "CONTAINS" || condition->m_strOperator == "BEGINS WITH"
                    || condition->m_strOperator == "ENDS WITH");
            uses.push_back({ condition->m_nControlID1, condition->m_pField, changes, changes && like });
            // The second bound has its own control but is compared with the same field, so it
            // carries the same flags.
            if (condition->IsBetween())
                uses.push_back({ condition->m_nControlID2, condition->m_pField, changes, changes && like });
        }

    // m_pFormFields is an untyped pointer and must really point to this array type. If it is null
    // the loop is skipped, and every control in `uses` is refused at the end.
    auto* wrappers = static_cast<Wrappers*>(m_pSQL->m_pFormFields);
    for (INT_PTR i = 0; wrappers && i < wrappers->GetSize(); ++i) {
        DR_FrmFldPrp* wrapper = wrappers->GetAt(i);
        // Controls are numbered in the order of the form, not of the query, and those the query
        // does not use take no index.
        if (!wrapper || !query->UsesControl(wrapper->GetObjectID()))
            continue;
        const bool checkBox = wrapper->GetFieldType() == R_FF_CHECKBOX;
        std::string kind = checkBox ? "check" : "text";
        bool selects = false;
        bool like = false;
        const DBObject* fedNumber = nullptr;
        const DBObject* fedDate = nullptr;
        for (const Use& use : uses) {
            if (use.id != wrapper->GetObjectID())
                continue;
            const int type = use.field->m_nDataType;
            // Whatever is neither text nor date counts as a number here, DB_TYPE_BOOLEAN included
            // unless IsTextType or IsDateType claims it.
            const std::string fed = IsTextType(type) ? "text" : IsDateType(type) ? "date" : "number";
            if (!checkBox)
                kind = StricterKind(kind, fed);
            // The first number field and the first date field are remembered so that the refusals
            // below can name them.
            if (fed == "number" && !fedNumber)
                fedNumber = use.field;
            if (fed == "date" && !fedDate)
                fedDate = use.field;
            selects |= use.selectsRows;
            like |= use.inLikePattern;
        }
        // No value is both a number and a date, and a check box gives YES or NO, never a date:
        // such a control would fail every request.
        const std::string name(wrapper->GetName());
        if (fedDate && checkBox)
            Refuse("The check box " + name + " feeds " + FieldText(*fedDate)
                + ", a date or time: a check box gives YES or NO, never a date.");
        if (fedDate && fedNumber && !checkBox)
            Refuse("The control " + name + " feeds " + FieldText(*fedNumber) + ", a number, and "
                + FieldText(*fedDate) + ", a date or time: no value is both.");
        m_Controls.emplace_back(wrapper->GetName());
        // Browsers send nothing for an unchecked box, so its value starts as "NO" instead of
        // empty.
        m_ControlValues.emplace_back(checkBox ? "NO" : "");
        // Flags follow the kind as words: a control compared with a number field in a DELETE gives
        // "number where", and one used with CONTAINS on a text field there gives "text where
        // like".
        m_controlKinds.push_back(kind + (selects ? " where" : "") + (like ? " like" : ""));
        // Pushed together with the three lists above, so the position found here by
        // FindControlIndex is also the index in the script's controlvalues.
        m_controlIDs.push_back(wrapper->GetObjectID());
    }
    // Catches controls the query still names but the loop never met, because they have left the
    // form.
    for (const Use& use : uses)
        if (FindControlIndex(use.id) < 0)
            Refuse("A form control the query uses is no longer on the form.");
    return 0;
}

int DScriptGenerator::FindControlIndex(unsigned long controlID) const
{
    for (size_t i = 0; i < m_controlIDs.size(); ++i)
        if (m_controlIDs[i] == controlID)
            return static_cast<int>(i);
    return -1;
}

std::string DScriptGenerator::ControlValue(int index, int dataType)
{
    // Text is wrapped in single quotes, dates in "#", and numbers stand bare. The quotes sit
    // outside m_strValueOpen and m_strValueClose, so they belong to the SQL and not to the value.
    const std::string quote = IsTextType(dataType) ? "'" : IsDateType(dataType) ? "#" : "";
    return quote + m_strValueOpen + ControlReference(m_strEscapedSigil, m_chIndexOpen, m_chIndexClose, index)
        + m_strValueClose + quote;
}

// Checks and returns the text unchanged; it escapes nothing. Pass only SQL without control
// references, since a genuine reference would be refused as if it had been typed into the query.
std::string DScriptGenerator::StatementSql(const std::string& sql)
{
    // Control references are the only "$controlvalues[" the script may find in a statement.
    if (sql.find("$controlvalues[") != std::string::npos)
        Refuse("The text \"$controlvalues[\" cannot stand in a query.");
    return sql;
}

std::string DScriptGenerator::FirstTableName()
{
    DQuery* query = Query();
    if (!query || query->m_From.IsEmpty()) {
        Refuse("The query names no table.");
        return "x";
    }
    const DQueryTable* table = query->m_From.GetHead();
    if (!table->m_pTable)
        Refuse("The table " + std::string(table->m_strTable) + " is not in the database definitions.");
    // Prefers the name from the database definitions; for an unresolved table the name stored in
    // the query is used, after the refusal.
    return SqlName(std::string(table->m_pTable ? table->m_pTable->m_strName : table->m_strTable));
}

int DScriptGenerator::AppendSelectStatement(std::string& statement)
{
    DQuery* query = Query();
    std::string columns;
    // Built by CollectColumns, so without that call the column list is empty. Two columns A and B
    // come out as "A,B".
    for (const std::string& column : m_QualifiedColumns)
        columns += (columns.empty() ? "" : ",") + column;
    std::string tables;
    for (POSITION pos = query ? query->m_From.GetHeadPosition() : nullptr; pos;) {
        const DQueryTable* table = query->m_From.GetNext(pos);
        if (!table->m_pTable)
            Refuse("The table " + std::string(table->m_strTable) + " is not in the database definitions.");
        tables += (tables.empty() ? "" : ",")
            + SqlName(std::string(table->m_pTable ? table->m_pTable->m_strName : table->m_strTable));
    }
    if (tables.empty())
        Refuse("The query names no table.");
    // Opens a string literal that this method leaves open. The conditions can still be appended,
    // and whoever completes the statement must close it.
    statement += "\"";
    statement += StatementSql("SELECT " + columns);
    // Added outside StatementSql, because these two pieces are script text for carrying on the
    // string and not SQL.
    statement += m_strLineBreak + m_strResume;
    statement += StatementSql(" FROM " + tables);
    return 1;
}

// Produces two forms of a column's value: `value` for the SQL statement and `entry` for the
// script's own list. False means the column has no value or no field; both outputs are then
// untouched and no caption is added.
bool DScriptGenerator::ColumnValueText(const DQueryColumn& column, std::string& value, std::string& entry)
{
    if (!column.m_bValueSet || !column.m_pField)
        return false;
    const int type = column.m_pField->m_nDataType;
    if (column.m_nValueKind == DQ_OPERAND_CONTROL) {
        const int index = FindControlIndex(column.m_nControlID);
        if (index < 0)
            Refuse("A form control the query uses is no longer on the form.");
        value = ControlValue(index, type);
        // Uses the plain sigil, whereas ControlValue uses the escaped one for the reference inside
        // the statement.
        entry = ControlReference(m_strSigil, m_chIndexOpen, m_chIndexClose, index);
    } else {
        value = StatementSql(jvcgi32::sql::LiteralValue(column.m_strValue, type));
        entry = "\"" + EntryText(std::string(column.m_strValue)) + "\"";
    }
    // Added only on success, and both callers then push one entry to m_ColumnValues, so the two
    // lists stay paired. The caption falls back to the field name when its location is empty.
    m_valueCaptions.emplace_back(column.m_pField->m_strLocation.IsEmpty() ? column.m_pField->m_strName
                                                                          : column.m_pField->m_strLocation);
    return true;
}

// Needs an existing query. If A and C have values and B has none, the result is "(A,C)" followed
// by two values in the same order.
int DScriptGenerator::AppendInsertStatement(std::string& statement)
{
    DQuery* query = Query();
    std::string columns;
    std::string values;
    for (POSITION pos = query->m_Select.GetHeadPosition(); pos;) {
        const DQueryColumn* column = query->m_Select.GetNext(pos);
        std::string value;
        std::string entry;
        if (!ColumnValueText(*column, value, entry))
            continue;
        m_ColumnValues.push_back(entry);
        // Only the columns that get a value are listed: the lists must pair up.
        columns
            += (columns.empty() ? "" : ",") + StatementSql(SqlName(std::string(column->m_pField->m_strName)));
        // `value` is not passed through StatementSql here: literals were checked in
        // ColumnValueText, and a control reference would be refused.
        values += (values.empty() ? "" : ",") + value;
    }
    if (values.empty())
        Refuse("No table/values  in Insert Command");
    statement += "\"";
    statement += StatementSql("INSERT INTO " + FirstTableName() + "(");
    statement += columns;
    statement += ")";
    statement += m_strLineBreak + m_strResume;
    statement += " VALUES (";
    statement += values;
    statement += ")";
    return 1;
}

int DScriptGenerator::AppendUpdateStatement(std::string& statement)
{
    DQuery* query = Query();
    std::string assignments;
    for (POSITION pos = query->m_Select.GetHeadPosition(); pos;) {
        const DQueryColumn* column = query->m_Select.GetNext(pos);
        std::string value;
        std::string entry;
        if (!ColumnValueText(*column, value, entry))
            continue;
        m_ColumnValues.push_back(entry);
        // Only the name and "=" are checked; the value is joined afterwards for the same reason as
        // in the INSERT.
        assignments += (assignments.empty() ? "" : ",")
            + StatementSql(SqlName(std::string(column->m_pField->m_strName)) + "=") + value;
    }
    if (assignments.empty())
        Refuse("No table/values in Update");
    statement += "\"";
    statement += StatementSql("UPDATE " + FirstTableName());
    statement += m_strLineBreak + m_strResume;
    statement += " SET ";
    statement += assignments;
    return 1;
}

// Writes only the head of the statement, in a literal left open. The text of GetWhereClause has to
// follow, or the command covers the whole table.
int DScriptGenerator::AppendDeleteStatement(std::string& statement)
{
    statement += "\"";
    statement += StatementSql("DELETE FROM " + FirstTableName());
    return 1;
}

std::string DScriptGenerator::GetConditionText(const DQueryCondition& condition)
{
    return std::string(jvcgi32::sql::ConditionText(condition, Spelling()));
}

// Gives the conditions with "WHERE " in front but no leading space, so the caller must separate
// them from what precedes. An empty condition list gives empty text without a refusal.
std::string DScriptGenerator::GetWhereClause()
{
    DQuery* query = Query();
    if (!query || query->m_Where.IsEmpty())
        return {};
    const std::string text(jvcgi32::sql::WhereText(query->m_Where, Spelling()));
    // Conditions exist but yield no text. A SELECT then simply runs without a WHERE, while an
    // UPDATE or DELETE is refused.
    if (text.empty()) {
        if (query->m_strCommand == "UPDATE" || query->m_strCommand == "DELETE")
            Refuse("The conditions of this " + std::string(query->m_strCommand)
                + " select no rows: it would change every row.");
        return {};
    }
    return "WHERE " + text;
}
