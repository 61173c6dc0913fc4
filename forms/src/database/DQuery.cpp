// The query model: copies and clones of elements, following database nodes as they are copied,
// reloaded or deleted, the controls a query uses, and the condition and WHERE texts.
#include <jvcgi32/DQuery.h>

#include "NewQuery.h"
#include "WhereSql.h"

#include <classlib/Archive.h>

// Keeps a query's four lists of columns, tables, sort fields and conditions in step with the
// database nodes they refer to. Each element holds both node pointers and names: the pointers
// serve while the nodes live, and the names let the Relink methods find the nodes again after a
// copy or a reload. Columns, sort fields and conditions also point at a table element in m_From,
// so that list has to be filled before they are relinked. DropNode removes what refers to a node
// about to go, and the counters follow the lists.
IMPLEMENT_SERIAL(DQuery, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

CString NameOf(const DBObject* node)
{
    // An empty string for null lets the callers build names without testing every ancestor.
    return node ? node->m_strName : CString();
}

bool IsQuotedTextType(int type)
{
    // Types whose literal values GetConditionText puts in quotes.
    return type == DB_TYPE_VARCHAR || type == DB_TYPE_URL || type == DB_TYPE_MAIL || type == DB_TYPE_IMAGE;
}

} // namespace

CString QualifiedFieldName(const DBObject* field)
{
    if (!field)
        return CString();
    // Gives "Shop.Orders.Id" for field Id of table Orders in database Shop. Missing ancestors
    // leave their parts empty but keep the dots: a field without a table gives "..Id".
    const DBObject* table = field->m_pParent;
    const DBObject* database = table ? table->m_pParent : nullptr;
    return NameOf(database) + "." + NameOf(table) + "." + field->m_strName;
}

CString TableFieldName(const DBObject* field)
{
    if (!field)
        return CString();
    // The two-part form, such as "Orders.Id", which linked field operands carry.
    return NameOf(field->m_pParent) + "." + field->m_strName;
}

void DQueryElement::TakeNamesFromNodes()
{
    // The database name comes through the table, so an element without a table pointer loses it
    // even if its field is set. A null pointer empties its name.
    m_strField = NameOf(m_pField);
    m_strTable = NameOf(m_pTable);
    m_strDatabase = m_pTable ? NameOf(m_pTable->m_pParent) : CString();
}

bool DQueryElement::Matches(const DBObject* node) const
{
    if (!node)
        return false;
    // A field is compared with m_pField and a table with m_pTable, so a table matches every
    // element that uses one of its fields. A database never matches.
    return node->m_nLevel == DB_LEVEL_FIELD ? m_pField == node
                                            : node->m_nLevel == DB_LEVEL_TABLE && m_pTable == node;
}

DQueryTable* DQueryTable::Clone(DQueryElementList<DQueryTable>& list) const
{
    // The copy takes over all pointers, then refreshes its names from the nodes they lead to. The
    // target list owns it from here on.
    auto* clone = new DQueryTable(*this);
    clone->TakeNamesFromNodes();
    list.AddTail(clone);
    return clone;
}

DQueryColumn* DQueryColumn::Clone(DQueryElementList<DQueryColumn>& list) const
{
    auto* clone = new DQueryColumn(*this);
    clone->TakeNamesFromNodes();
    // A column not yet linked to its node keeps the name it was made or read with.
    if (!m_pField)
        clone->m_strField = m_strField;
    list.AddTail(clone);
    return clone;
}

DQueryOrder* DQueryOrder::Clone(DQueryElementList<DQueryOrder>& list) const
{
    auto* clone = new DQueryOrder(*this);
    clone->TakeNamesFromNodes();
    list.AddTail(clone);
    return clone;
}

DQueryCondition* DQueryCondition::Clone(DQueryElementList<DQueryCondition>& list) const
{
    auto* clone = new DQueryCondition(*this);
    clone->m_strVar0.Empty();
    if (IsCondition()) {
        clone->TakeNamesFromNodes();
        // Linked field operands are written out in the three-part form, which is what RelinkField
        // and RelinkAll look for when the copy is attached to new nodes. "Orders.Id" becomes
        // "Shop.Orders.Id" here and goes back to "Orders.Id" once relinked. An unlinked operand
        // keeps the text it had.
        if (m_nOperandKind == DQ_OPERAND_FIELD) {
            if (m_pOperandField1)
                clone->m_strOperand1 = QualifiedFieldName(m_pOperandField1);
            if (IsBetween() && m_pOperandField2)
                clone->m_strOperand2 = QualifiedFieldName(m_pOperandField2);
        }
    } else {
        // An entry that is not a condition refers to no field or table, so its copy drops such
        // pointers and names.
        clone->m_pField = clone->m_pTable = nullptr;
        clone->m_pTableElement = nullptr;
        clone->m_strField.Empty();
        clone->m_strTable.Empty();
        clone->m_strDatabase.Empty();
    }
    list.AddTail(clone);
    return clone;
}

DQuery::DQuery() = default;

DQuery::~DQuery()
{
    ClearLists();
    // The owner is detached only if it still exists and still points at this query; by now it may
    // serve another one.
    if (DQueryOwner::IsLive(m_pOwner) && m_pOwner->m_pQuery == this)
        m_pOwner->Relink(nullptr, nullptr);
}

void DQuery::CopyFrom(const DQuery& src)
{
    m_strDatabase = src.m_strDatabase;
    m_strQueryName = src.m_strQueryName;
    CopySettings(src);
    // The database is the one being built at this moment, not the source's. It and the owner must
    // be set before UpdateOwner, which passes both on.
    m_pDatabase = DBObject::s_pBuilding;
    m_pOwner = src.m_pOwner;
    UpdateOwner();
    AssignContent(src);
}

void DQuery::CopySettings(const DQuery& src)
{
    // The four counters are copied here, while AssignContent copies only the elements. A caller
    // that takes one without the other must set the counters to fit the lists.
    m_strCommand = src.m_strCommand;
    m_nSelectCount = src.m_nSelectCount;
    m_nFromCount = src.m_nFromCount;
    m_nOrderCount = src.m_nOrderCount;
    m_nWhereCount = src.m_nWhereCount;
    m_bBorder = src.m_bBorder;
    m_nAlign = src.m_nAlign;
    m_nImageMode = src.m_nImageMode;
    m_strHeading = src.m_strHeading;
    m_nResultPortion = src.m_nResultPortion;
    m_bEnumerate = src.m_bEnumerate;
    m_bFieldCaptions = src.m_bFieldCaptions;
    m_nStyle = src.m_nStyle;
}

void DQuery::AssignContent(const DQuery& src)
{
    // Empties the lists first, so src has to be a different query; a query assigned to itself
    // would lose its content.
    ClearLists();
    CloneList(m_From, src.m_From);
    CloneList(m_Select, src.m_Select);
    CloneList(m_Order, src.m_Order);
    CloneList(m_Where, src.m_Where);
    // Clones point at the source's table elements until relinked; point them at their own.
    auto retarget = [this](auto& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* element = list.GetNext(pos);
            // Searched by name in this query's own m_From, which is complete at this point. The
            // pointer becomes null when no table element has both names.
            if (element->m_pTableElement)
                element->m_pTableElement
                    = FindTableElementByName(element->m_strTable, element->m_strDatabase);
        }
    };
    retarget(m_Select);
    retarget(m_Order);
    retarget(m_Where);
}

void DQuery::UpdateOwner()
{
    if (DQueryOwner::IsLive(m_pOwner))
        m_pOwner->Relink(m_pDatabase, this);
}

void DQuery::ClearLists()
{
    m_Select.DeleteAll();
    m_From.DeleteAll();
    m_Order.DeleteAll();
    m_Where.DeleteAll();
}

DQueryTable* DQuery::FindTableElement(DBObject* table)
{
    // A null table ends the loop at once, so elements not yet linked to a node are not returned
    // for it.
    for (POSITION pos = m_From.GetHeadPosition(); table && pos;) {
        DQueryTable* element = m_From.GetNext(pos);
        if (element->m_pTable == table)
            return element;
    }
    return nullptr;
}

DQueryTable* DQuery::FindTableElementByName(const CString& table, const CString& database)
{
    // Runs from the tail, so the element added last wins if two have the same names.
    for (POSITION pos = m_From.GetTailPosition(); pos;) {
        DQueryTable* element = m_From.GetPrev(pos);
        if (element->m_strTable == table && element->m_strDatabase == database)
            return element;
    }
    return nullptr;
}

void DQuery::RelinkTable(DBObject* table)
{
    if (!table || !table->m_pParent)
        return;
    for (POSITION pos = m_From.GetHeadPosition(); pos;) {
        DQueryTable* element = m_From.GetNext(pos);
        // A table element keeps the table node in both pointers. Tables of the same name in
        // another database are left alone.
        if (element->m_strTable == table->m_strName && element->m_strDatabase == table->m_pParent->m_strName)
            element->m_pField = element->m_pTable = table;
    }
}

void DQuery::RelinkField(DBObject* field)
{
    // Attaches a new field node to every element with the same field, table and database name. A
    // field without a table or a database is ignored, because its full name cannot be formed.
    DBObject* table = field ? field->m_pParent : nullptr;
    if (!table || !table->m_pParent)
        return;
    const CString& database = table->m_pParent->m_strName;
    auto relink = [&](auto& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            DQueryElement* element = list.GetNext(pos);
            if (element->m_strField == field->m_strName && element->m_strTable == table->m_strName
                && element->m_strDatabase == database) {
                element->m_pField = field;
                element->m_pTable = table;
                element->m_pTableElement = FindTableElementByName(table->m_strName, database);
            }
        }
    };
    relink(m_Select);
    relink(m_Order);
    relink(m_Where);
    // Operands are matched by their three-part text and then shortened to two parts. An operand
    // already shortened no longer matches here and keeps its pointer.
    const CString qualified = QualifiedFieldName(field);
    for (POSITION pos = m_Where.GetHeadPosition(); pos;) {
        DQueryCondition* condition = m_Where.GetNext(pos);
        if (condition->m_nOperandKind != DQ_OPERAND_FIELD)
            continue;
        if (condition->m_strOperand1 == qualified) {
            condition->m_pOperandField1 = field;
            condition->m_strOperand1 = TableFieldName(field);
        }
        if (condition->m_strOperand2 == qualified) {
            condition->m_pOperandField2 = field;
            condition->m_strOperand2 = TableFieldName(field);
        }
    }
}

void DQuery::RelinkAll(const std::function<DBObject*(const std::string& path, int level)>& find)
{
    // Does for the whole query what RelinkTable and RelinkField do for one node, but asks find for
    // each path, such as "Shop.Orders" or "Shop.Orders.Id". Where find returns null, the element
    // keeps its pointers and names.
    for (POSITION pos = m_From.GetHeadPosition(); pos;) {
        DQueryTable* element = m_From.GetNext(pos);
        if (DBObject* table = find(
                std::string(element->m_strDatabase) + "." + std::string(element->m_strTable), DB_LEVEL_TABLE))
            element->m_pField = element->m_pTable = table;
    }
    auto relink = [&](auto& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            DQueryElement* element = list.GetNext(pos);
            DBObject* field = find(std::string(element->m_strDatabase) + "."
                    + std::string(element->m_strTable) + "." + std::string(element->m_strField),
                DB_LEVEL_FIELD);
            if (!field)
                continue;
            element->m_pField = field;
            element->m_pTable = field->m_pParent;
            element->m_pTableElement = FindTableElementByName(element->m_strTable, element->m_strDatabase);
        }
    };
    relink(m_Select);
    relink(m_Order);
    relink(m_Where);
    for (POSITION pos = m_Where.GetHeadPosition(); pos;) {
        DQueryCondition* condition = m_Where.GetNext(pos);
        if (condition->m_nOperandKind != DQ_OPERAND_FIELD)
            continue;
        if (DBObject* field = find(std::string(condition->m_strOperand1), DB_LEVEL_FIELD)) {
            condition->m_pOperandField1 = field;
            condition->m_strOperand1 = TableFieldName(field);
        }
        if (DBObject* field = find(std::string(condition->m_strOperand2), DB_LEVEL_FIELD)) {
            condition->m_pOperandField2 = field;
            condition->m_strOperand2 = TableFieldName(field);
        }
    }
}

void DQuery::DropNode(DBObject* node)
{
    if (!node)
        return;
    // Removes the columns, sort fields and conditions that use the node, and takes the counters
    // down with them. It compares pointers, so it has to run before the node is deleted.
    for (POSITION pos = m_Select.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the removal, so at names the current entry and pos stays
        // valid when it goes.
        POSITION at = pos;
        DQueryColumn* column = m_Select.GetNext(pos);
        if (!column->Matches(node))
            continue;
        m_Select.RemoveAt(at);
        --m_nSelectCount;
        // Columns share a table element and count their uses in it. A count of 2 falls to 1 with
        // the first column and the table stays; the second brings it to 0 and the table leaves
        // m_From as well.
        if (DQueryTable* table = column->m_pTableElement; table && --table->m_nUseCount <= 0) {
            if (POSITION tablePos = m_From.Find(table)) {
                m_From.RemoveAt(tablePos);
                --m_nFromCount;
                // Nothing may keep pointing at the deleted table element.
                auto forget = [table](auto& list) {
                    for (POSITION p = list.GetHeadPosition(); p;) {
                        auto* element = list.GetNext(p);
                        if (element->m_pTableElement == table)
                            element->m_pTableElement = nullptr;
                    }
                };
                forget(m_Select);
                forget(m_Order);
                forget(m_Where);
                delete table;
            }
        }
        // Deleted last, since the table element was reached through it.
        delete column;
    }
    for (POSITION pos = m_Order.GetHeadPosition(); pos;) {
        POSITION at = pos;
        DQueryOrder* order = m_Order.GetNext(pos);
        if (order->Matches(node)) {
            m_Order.RemoveAt(at);
            --m_nOrderCount;
            delete order;
        }
    }
    for (POSITION pos = m_Where.GetHeadPosition(); pos;) {
        POSITION at = pos;
        DQueryCondition* condition = m_Where.GetNext(pos);
        // Entries that are not conditions refer to no node and stay in the list.
        if (!condition->IsCondition())
            continue;
        if (condition->Matches(node)) {
            m_Where.RemoveAt(at);
            --m_nWhereCount;
            delete condition;
            continue;
        }
        if (condition->m_nOperandKind != DQ_OPERAND_FIELD)
            continue;
        // The condition's own field remains, so the condition is kept and compares that field with
        // itself: if Items.Price is dropped from "Orders.Total < Items.Price", the result is
        // "Orders.Total < Orders.Total".
        if (condition->m_pOperandField1 == node) {
            condition->m_pOperandField1 = condition->m_pField;
            condition->m_strOperand1 = TableFieldName(condition->m_pField);
        }
        if (condition->IsBetween() && condition->m_pOperandField2 == node) {
            condition->m_pOperandField2 = condition->m_pField;
            condition->m_strOperand2 = TableFieldName(condition->m_pField);
        }
    }
}

int DQuery::IsNodeUsed(DBObject* node)
{
    if (!node)
        return 0;
    // Looks at columns, sort fields and conditions but not at m_From, so a table listed there
    // without any element using it does not count as used.
    for (POSITION pos = m_Select.GetHeadPosition(); pos;)
        if (m_Select.GetNext(pos)->Matches(node))
            return 1;
    for (POSITION pos = m_Order.GetHeadPosition(); pos;)
        if (m_Order.GetNext(pos)->Matches(node))
            return 1;
    for (POSITION pos = m_Where.GetHeadPosition(); pos;) {
        const DQueryCondition* condition = m_Where.GetNext(pos);
        if (!condition->IsCondition())
            continue;
        // Operand pointers count only while the operand kind is a field, and the second only for a
        // between condition; otherwise they may be left over from an earlier setting.
        const bool byField = condition->m_nOperandKind == DQ_OPERAND_FIELD;
        if (condition->Matches(node) || (byField && condition->m_pOperandField1 == node)
            || (byField && condition->IsBetween() && condition->m_pOperandField2 == node))
            return 1;
    }
    return 0;
}

int DQuery::UsesControl(unsigned long id)
{
    // Columns carry values only in INSERT and UPDATE, and conditions are looked at for every
    // command except INSERT. An UPDATE is therefore searched in both lists.
    if (m_strCommand == "INSERT" || m_strCommand == "UPDATE")
        for (POSITION pos = m_Select.GetHeadPosition(); pos;) {
            const DQueryColumn* column = m_Select.GetNext(pos);
            if (column->m_nValueKind == DQ_OPERAND_CONTROL && column->m_nControlID == id)
                return 1;
        }
    if (m_strCommand != "INSERT")
        for (POSITION pos = m_Where.GetHeadPosition(); pos;) {
            const DQueryCondition* condition = m_Where.GetNext(pos);
            if (condition->IsCondition() && condition->m_nOperandKind == DQ_OPERAND_CONTROL
                && (condition->m_nControlID1 == id
                    || (condition->IsBetween() && condition->m_nControlID2 == id)))
                return 1;
        }
    return 0;
}

CString DQuery::BuildWhereText() const
{
    // The conditions are only read here; the spelling object decides how the parts are written.
    return jvcgi32::sql::WhereText(m_Where, jvcgi32::sql::PlainSpelling());
}

CString GetConditionText(const DQueryCondition* condition)
{
    if (!condition)
        return CString();
    CString first = condition->m_strOperand1;
    CString second = condition->m_strOperand2;
    // Without a linked field the type counts as integer, so a literal is shown without quotes.
    const int type = condition->m_pField ? condition->m_pField->m_nDataType : DB_TYPE_INTEGER;
    switch (condition->m_nOperandKind) {
    case DQ_OPERAND_LITERAL:
        // For a text field the value Red shows as "Red" in quotes. A boolean is trimmed and put in
        // capitals, so " true " shows as TRUE.
        if (IsQuotedTextType(type)) {
            first = "\"" + first + "\"";
            second = "\"" + second + "\"";
        } else if (type == DB_TYPE_BOOLEAN) {
            first.TrimLeft(' ');
            first.TrimRight(' ');
            first.MakeUpper();
        }
        break;
    case DQ_OPERAND_CONTROL:
        // Percent signs mark the operand as the name of a control, not a value.
        first = "%" + first + "%";
        second = "%" + second + "%";
        break;
    case DQ_OPERAND_FIELD:
        // Taken from the linked node instead of the stored text, so a renamed field shows its new
        // name. With no linked field the operand is empty.
        first = TableFieldName(condition->m_pOperandField1);
        if (condition->IsBetween())
            second = TableFieldName(condition->m_pOperandField2);
        break;
    default:
        break;
    }
    // With operator BETWEEN and literals 5 and 10 on an integer field Total, a between condition
    // reads "Orders.Total BETWEEN 5 AND 10".
    CString text
        = condition->m_strTable + "." + condition->m_strField + " " + condition->m_strOperator + " " + first;
    if (condition->IsBetween())
        text += " AND " + second;
    return text;
}

DQuery* NewQueryOf(DBObject* database, CString name)
{
    if (!database)
        return nullptr;
    // The new query joins the end of the database's own list, and the returned pointer refers to
    // that same object. The database name is stored beside the pointer. A null database gives null
    // and creates nothing.
    auto* query = new DQuery;
    query->SetName(name);
    query->m_pDatabase = database;
    query->m_strDatabase = database->m_strName;
    database->m_Queries.AddTail(query);
    return query;
}
