// A query on one database of the document's definitions: its command, the tables it reads
// (FROM), its columns and their values, its sort order, its WHERE tree and the look of its
// result page, with the working set through which the query sheet edits the element lists.
#pragma once

#include <jvcgi32/DDB.h>

#include <classlib/List.h>
#include <classlib/String.h>

#include <cstdint>
#include <functional>
#include <string>

class CArchive;
class DQuery;
class DQueryTable;

// Operators of a condition, by their position in the Criteria page's list.
enum DQueryOperator : int {
    DQ_OP_BETWEEN = 0,
    DQ_OP_EQUAL,
    DQ_OP_NOT_EQUAL,
    DQ_OP_CONTAINS,
    DQ_OP_GREATER,
    DQ_OP_LESS,
    DQ_OP_LESS_EQUAL,
    DQ_OP_GREATER_EQUAL,
    DQ_OP_BEGINS_WITH,
    DQ_OP_ENDS_WITH,
};
// What gives a column's value or a condition's operands.
enum DQueryOperandKind : int { DQ_OPERAND_LITERAL = 0, DQ_OPERAND_CONTROL = 1, DQ_OPERAND_FIELD = 2 };
enum DQueryItemKind : int { DQ_ITEM_LOGIC = 0, DQ_ITEM_CONDITION = 1 };
enum DQueryLogic : int { DQ_LOGIC_AND = 0, DQ_LOGIC_OR = 1 };

// A pointer list of one kind of element; the query or working set holding it owns them.
template <class Element>
class DQueryElementList : public CList<Element*, Element*> {
public:
    DQueryElementList()
        : CList<Element*, Element*>(10)
    {
    }
    // Deletes the elements from the tail and leaves the list empty.
    void DeleteAll()
    {
        while (!this->IsEmpty())
            delete this->RemoveTail();
    }
};

// Elements refer to nodes they do not own, and keep the names by which they find them again.
class JVCGI32_API DQueryElement {
public:
    DQueryElement() = default;
    DQueryElement(const DQueryElement&) = default;
    DQueryElement& operator=(const DQueryElement&) = default;
    virtual ~DQueryElement() = default;

    // The names of the element's nodes as they are now (database, table, field).
    void TakeNamesFromNodes();
    // Whether `node` is this element's field (for a field node) or table (for a table node).
    bool Matches(const DBObject* node) const;

    DBObject* m_pField = nullptr; // a table element's own table
    DBObject* m_pTable = nullptr;
    DQueryTable* m_pTableElement = nullptr;
    CString m_strField;
    CString m_strTable;
    CString m_strDatabase;
};

class JVCGI32_API DQueryTable : public DQueryElement {
public:
    DQueryTable* Clone(DQueryElementList<DQueryTable>& list) const;
    int m_nUseCount = 0;
};

class JVCGI32_API DQueryColumn : public DQueryElement {
public:
    DQueryColumn* Clone(DQueryElementList<DQueryColumn>& list) const;
    CString m_strValue;
    int m_bValueSet = 0;
    int m_nValueKind = DQ_OPERAND_LITERAL; // literal or control
    void* m_pControl = nullptr;
    unsigned long m_nControlID = 0;
};

class JVCGI32_API DQueryOrder : public DQueryElement {
public:
    DQueryOrder* Clone(DQueryElementList<DQueryOrder>& list) const;
    int m_nNumber = 0;
    int m_bDescending = 0;
};

class JVCGI32_API DQueryCondition : public DQueryElement {
public:
    DQueryCondition* Clone(DQueryElementList<DQueryCondition>& list) const;
    bool IsBetween() const { return m_strOperator == "BETWEEN"; }
    // Any item kind but 0 (a logic node) is a condition.
    bool IsCondition() const { return m_nItemKind != DQ_ITEM_LOGIC; }

    unsigned long m_nControlID2 = 0;
    unsigned long m_nControlID1 = 0;
    int m_nItemKind = DQ_ITEM_LOGIC;
    DBTreeItem m_TreeItem;
    DBObject* m_pOperandField1 = nullptr;
    DBObject* m_pOperandField2 = nullptr;
    int m_nOperator = DQ_OP_BETWEEN;
    CString m_strOperator;
    int m_nOperandKind = DQ_OPERAND_LITERAL;
    int m_nLogic = DQ_LOGIC_AND;
    int m_nDepth = 0; // 1 for a root of the criteria tree
    int m_nDataTypeNumber = 0;
    CString m_strVar0;
    CString m_strOperand1;
    CString m_strOperand2;
};

class JVCGI32_API DQuery : public CObject {
    DECLARE_SERIAL(DQuery)

public:
    DQuery();
    ~DQuery() override;
    DQuery(const DQuery&) = delete;
    DQuery& operator=(const DQuery&) = delete;

    void SetName(CString name) { m_strQueryName = name; }
    CString GetName() const { return m_strQueryName; }

    // Copies settings and clones the lists; the copy takes the node being built as its database
    // and takes over the source's owner record.
    void CopyFrom(const DQuery& src);
    // The command, counts and feedback settings of `src`.
    void CopySettings(const DQuery& src);
    // Replaces the element lists by clones of those of `src`, pointed at this query's tables.
    void AssignContent(const DQuery& src);
    template <class Element>
    static void CloneList(DQueryElementList<Element>& dest, const DQueryElementList<Element>& src)
    {
        for (POSITION pos = src.GetHeadPosition(); pos;)
            src.GetNext(pos)->Clone(dest);
    }
    // Deletes every element; the counts stay.
    void ClearLists();
    DQueryTable* FindTableElement(DBObject* table);
    // The last FROM element with these names.
    DQueryTable* FindTableElementByName(const CString& table, const CString& database);

    void RelinkTable(DBObject* table);
    void RelinkField(DBObject* field);
    // RelinkTable and RelinkField for every node at once: `find` answers a table by
    // "database.table" or a field by "database.table.field" (level 1 or 2), or null.
    void RelinkAll(const std::function<DBObject*(const std::string& path, int level)>& find);
    // Removes the elements that use `node`, a table or field about to be deleted.
    void DropNode(DBObject* node);
    int IsNodeUsed(DBObject* node);
    // Whether the form control with this id feeds the query.
    int UsesControl(unsigned long id);
    // The WHERE text as the query's scripts run it (after "WHERE "), a form control shown as
    // %name%: every root of the criteria tree joined with AND, each logic node joining its
    // children with its own operator, in stored order.
    CString BuildWhereText() const;
    // Sets the owner record's members to this query and its database.
    void UpdateOwner();

    int Save(DRIFF& riff, int flag);
    int Open(DRIFF& riff);
    void Serialize(CArchive& ar) override;

    DQueryOwner* m_pOwner = nullptr;
    CString m_strDatabase;
    CString m_strQueryName;
    DBObject* m_pDatabase = nullptr;
    DQueryElementList<DQueryColumn> m_Select;
    DQueryElementList<DQueryTable> m_From;
    DQueryElementList<DQueryOrder> m_Order;
    DQueryElementList<DQueryCondition> m_Where;
    CString m_strCommand;
    int m_nSelectCount = 0;
    int m_nFromCount = 0;
    int m_nOrderCount = 0;
    int m_nWhereCount = 0;
    int m_bBorder = 0;
    int m_nAlign = 0;
    int m_nImageMode = 0;
    CString m_strHeading;
    int m_nResultPortion = 1;
    int m_bEnumerate = 0;
    int m_bFieldCaptions = 0;
    int m_nStyle = 0;
};

// database.table.field of a field node; empty for a null node.
JVCGI32_API CString QualifiedFieldName(const DBObject* field);
// table.field of a field node.
JVCGI32_API CString TableFieldName(const DBObject* field);
// One condition as the Criteria page labels it: text values in double quotes, form fields as
// %name%.
JVCGI32_API CString GetConditionText(const DQueryCondition* condition);

// The element lists of a query while the query sheet edits them.
class JVCGI32_API DQueryWorkSet {
public:
    DQueryWorkSet() = default;
    ~DQueryWorkSet();
    DQueryWorkSet(const DQueryWorkSet&) = delete;
    DQueryWorkSet& operator=(const DQueryWorkSet&) = delete;

    DQueryColumn* AddColumn(CString unused, DBObject* field);
    int RemoveColumn(DQueryColumn* column);
    void RemoveAllColumns();
    DQueryOrder* AddOrder(CString unused, DBObject* field);
    int RemoveOrder(DQueryOrder* order);
    void RemoveAllOrders();
    int RemoveCondition(DQueryCondition* condition);
    void RemoveTable(DQueryTable* table);
    DQueryTable* FindTableElement(DBObject* table);
    int HasTable(DBObject* table) { return FindTableElement(table) != nullptr; }

    // Clones of the query's elements, pointed at this set's table elements (load tables first).
    template <class Element>
    void LoadList(DQueryElementList<Element>& dest, const DQueryElementList<Element>& src)
    {
        for (POSITION pos = src.GetHeadPosition(); pos;) {
            const Element* element = src.GetNext(pos);
            Element* clone = element->Clone(dest);
            clone->m_pTableElement = FindTableElement(element->m_pTable);
        }
    }
    // Moves every element of `src` to the head of `dest`, keeping their order.
    template <class Element>
    static void MoveList(DQueryElementList<Element>& dest, DQueryElementList<Element>& src)
    {
        while (!src.IsEmpty())
            dest.AddHead(src.RemoveTail());
    }

    int m_nTableCount = 0;
    int m_nColumnCount = 0;
    int m_nOrderCount = 0;
    int m_nConditionCount = 0;
    DQueryElementList<DQueryColumn> m_Columns;
    DQueryElementList<DQueryTable> m_Tables;
    DQueryElementList<DQueryOrder> m_Orders;
    DQueryElementList<DQueryCondition> m_Conditions;
};
