// The SQL of a query's conditions: literals by type, names, one condition, and the WHERE text
// of the criteria tree as the scripts run it and Show SQL shows it.
#include "WhereSql.h"

#include "ScriptEscaping.h"

#include <regex>

namespace jvcgi32::sql {

namespace {

// Deeper trees than this are not built by the Criteria page; their deeper levels are left out
// rather than walked by a recursion a damaged document could make arbitrarily deep.
constexpr int kMaxWhereNesting = 64;

using WhereList = DQueryElementList<DQueryCondition>;

// The element after `pos` (a position in the list) when it is one level deeper, else null.
POSITION FirstChild(const WhereList& list, POSITION pos)
{
    const int depth = list.GetAt(pos)->m_nDepth;
    list.GetNext(pos);
    return pos && list.GetAt(pos)->m_nDepth == depth + 1 ? pos : nullptr;
}

// The next element of the same depth before any shallower one, else null.
POSITION NextSibling(const WhereList& list, POSITION pos)
{
    const int depth = list.GetAt(pos)->m_nDepth;
    list.GetNext(pos);
    while (pos) {
        const int next = list.GetAt(pos)->m_nDepth;
        if (next == depth)
            return pos;
        if (next < depth)
            return nullptr;
        list.GetNext(pos);
    }
    return nullptr;
}

CString NodeText(const WhereList& list, POSITION pos, const WhereSpelling& spelling, int nesting);

// The texts of `first` and its siblings joined by `separator`: nothing when none gives text, the
// one text as it is, else the joined texts in brackets.
CString JoinSiblings(
    const WhereList& list, POSITION first, const char* separator, const WhereSpelling& spelling, int nesting)
{
    CString joined;
    int parts = 0;
    for (POSITION pos = first; pos; pos = NextSibling(list, pos)) {
        const CString part = NodeText(list, pos, spelling, nesting);
        // A logic node without conditions below it adds nothing, not an empty pair of brackets.
        if (part.IsEmpty())
            continue;
        if (parts++)
            joined += separator;
        joined += part;
    }
    return parts > 1 ? "(" + joined + ")" : joined;
}

CString NodeText(const WhereList& list, POSITION pos, const WhereSpelling& spelling, int nesting)
{
    const DQueryCondition* element = list.GetAt(pos);
    if (element->IsCondition())
        return "(" + ConditionText(*element, spelling) + ")";
    if (nesting >= kMaxWhereNesting)
        return CString();
    POSITION child = FirstChild(list, pos);
    return child ? JoinSiblings(
               list, child, element->m_nLogic == DQ_LOGIC_OR ? " OR " : " AND ", spelling, nesting + 1)
                 : CString();
}

// What a field of a type that is not text holds, for messages.
const char* TypeText(int dataType)
{
    switch (dataType) {
    case DB_TYPE_BOOLEAN:
        return "Yes/No";
    case DB_TYPE_DATE:
        return "date";
    case DB_TYPE_TIME:
        return "time";
    default:
        return "number";
    }
}

const char* const kOperators[]
    = { "BETWEEN", "=", "<>", "CONTAINS", ">", "<", "<=", ">=", "BEGINS WITH", "ENDS WITH" };

} // namespace

WhereSpelling PlainSpelling()
{
    WhereSpelling spelling;
    spelling.text = [](const std::string& sql) { return sql; };
    spelling.control = [](unsigned long, const CString& name, int dataType) {
        const std::string quote = IsTextType(dataType) ? "'" : IsDateType(dataType) ? "#" : "";
        return quote + "%" + std::string(name) + "%" + quote;
    };
    spelling.refuse = [](const std::string&) {};
    return spelling;
}

bool IsTextType(int dataType)
{
    return dataType == DB_TYPE_VARCHAR || dataType == DB_TYPE_URL || dataType == DB_TYPE_MAIL
        || dataType == DB_TYPE_IMAGE || dataType == DB_TYPE_CHAR;
}

bool IsDateType(int dataType)
{
    return dataType == DB_TYPE_DATE || dataType == DB_TYPE_TIME;
}

bool IsNumber(const std::string& text)
{
    static const std::regex number(R"([+-]?[0-9]+(\.[0-9]+)?)");
    return std::regex_match(text, number);
}

bool IsKnownOperator(const CString& op)
{
    for (const char* known : kOperators)
        if (op == known)
            return true;
    return false;
}

std::string LiteralValue(const CString& value, int dataType)
{
    const std::string text(value);
    if (IsDateType(dataType) && text.find_first_of("#'") == std::string::npos)
        return "#" + text + "#";
    if (!IsTextType(dataType) && !IsDateType(dataType)) {
        if (IsNumber(text))
            return text;
        if (dataType == DB_TYPE_BOOLEAN
            && (value.CompareNoCase("YES") == 0 || value.CompareNoCase("NO") == 0)) {
            CString upper = value;
            upper.MakeUpper();
            return std::string(upper);
        }
    }
    return "'" + escape::SqlLiteral(text) + "'";
}

std::string Name(const CString& name, const WhereSpelling& spelling)
{
    std::string out;
    if (!escape::SqlIdentifier(std::string(name), out)) {
        spelling.refuse("The name \"" + std::string(name) + "\" cannot be used in SQL.");
        return "x";
    }
    return out;
}

std::string QualifiedName(const DQueryElement& element, const WhereSpelling& spelling)
{
    return Name(element.m_pTable ? element.m_pTable->m_strName : element.m_strTable, spelling) + "."
        + Name(element.m_pField ? element.m_pField->m_strName : element.m_strField, spelling);
}

CString ConditionText(const DQueryCondition& condition, const WhereSpelling& spelling)
{
    if (!condition.m_pField || !condition.m_pTable)
        spelling.refuse("The condition on " + std::string(condition.m_strTable) + "."
            + std::string(condition.m_strField) + " names a field that is not in the database definitions.");
    if (!IsKnownOperator(condition.m_strOperator))
        spelling.refuse(
            "The operator \"" + std::string(condition.m_strOperator) + "\" is not one a query can use.");
    // A value of a field no longer known is quoted as text: never SQL of its own.
    const int type = condition.m_pField ? condition.m_pField->m_nDataType : DB_TYPE_VARCHAR;
    std::string op(condition.m_strOperator);
    std::string before;
    std::string after;
    const bool pattern = op == "CONTAINS" || op == "BEGINS WITH" || op == "ENDS WITH";
    if (pattern && !IsTextType(type))
        spelling.refuse("The condition " + std::string(condition.m_strTable) + "."
            + std::string(condition.m_strField) + " " + op + " is on a " + TypeText(type) + " field: " + op
            + " compares only text.");
    if (IsTextType(type) && pattern) {
        before = op != "BEGINS WITH" ? "%" : "";
        after = op != "ENDS WITH" ? "%" : "";
        op = "LIKE";
    }
    auto operand = [&](const CString& text, unsigned long controlID, const DBObject* field) -> std::string {
        switch (condition.m_nOperandKind) {
        case DQ_OPERAND_CONTROL: {
            const std::string quoted = spelling.control(controlID, text, type);
            if ((before.empty() && after.empty()) || quoted.size() < 2)
                return quoted;
            // The wildcards stand inside the quotes, around the value.
            return quoted.substr(0, 1) + before + quoted.substr(1, quoted.size() - 2) + after
                + quoted.substr(quoted.size() - 1);
        }
        case DQ_OPERAND_FIELD:
            if (!field || !field->m_pParent) {
                spelling.refuse("A condition compares with a field that is not in the database definitions.");
                return "x";
            }
            return spelling.text(
                Name(field->m_pParent->m_strName, spelling) + "." + Name(field->m_strName, spelling));
        default:
            if (!before.empty() || !after.empty())
                return spelling.text("'" + before + escape::SqlLiteral(std::string(text)) + after + "'");
            return spelling.text(LiteralValue(text, type));
        }
    };
    std::string text = spelling.text(QualifiedName(condition, spelling) + " " + op + " ")
        + operand(condition.m_strOperand1, condition.m_nControlID1, condition.m_pOperandField1);
    if (condition.IsBetween())
        text += spelling.text(" AND ")
            + operand(condition.m_strOperand2, condition.m_nControlID2, condition.m_pOperandField2);
    return text.c_str();
}

CString WhereText(const DQueryElementList<DQueryCondition>& where, const WhereSpelling& spelling)
{
    POSITION head = where.GetHeadPosition();
    if (!head)
        return CString();
    // The roots join as the children of an AND node would; the outer brackets, of that node or
    // of a lone condition, go.
    const CString text = JoinSiblings(where, head, " AND ", spelling, 1);
    return text.IsEmpty() ? text : text.Mid(1, text.GetLength() - 2);
}

} // namespace jvcgi32::sql
