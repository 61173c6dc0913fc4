// The working set of the query sheet: columns and order elements added by field, each pointed
// at the table element of its table, and tables removed with everything that points at them.
#include <jvcgi32/DQuery.h>

namespace {

// Compares nodes, not names. A null `field` would match an element that has no node, so callers
// reject null first.
template <class Element>
bool HasFieldElement(const DQueryElementList<Element>& list, const DBObject* field)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (list.GetNext(pos)->m_pField == field)
            return true;
    return false;
}

// Removes `element` from `list` and deletes it; false when the list does not hold it.
template <class Element>
bool RemoveAndDelete(DQueryElementList<Element>& list, Element* element)
{
    // A null element counts as not held. Checking membership before the delete keeps a pointer
    // that is not in the list from being freed here.
    POSITION pos = element ? list.Find(element) : nullptr;
    if (!pos)
        return false;
    list.RemoveAt(pos);
    delete element;
    return true;
}

} // namespace

DQueryWorkSet::~DQueryWorkSet()
{
    m_Columns.DeleteAll();
    m_Tables.DeleteAll();
    m_Orders.DeleteAll();
    m_Conditions.DeleteAll();
}

// Returns null when the field is null, has no table or already has a column. The text argument is
// unused; the names come from the nodes.
DQueryColumn* DQueryWorkSet::AddColumn(CString, DBObject* field)
{
    if (!field || !field->m_pParent || HasFieldElement(m_Columns, field))
        return nullptr;
    DBObject* table = field->m_pParent;
    auto* column = new DQueryColumn;
    column->m_pField = field;
    column->m_pTable = table;
    column->m_bValueSet = 1;
    m_Columns.AddTail(column);
    ++m_nColumnCount;
    for (POSITION pos = m_Tables.GetHeadPosition(); pos;) {
        DQueryTable* element = m_Tables.GetNext(pos);
        if (element->m_pTable == table) {
            // The use count is the number of columns on the table: a second column from the same
            // table raises it from 1 to 2. RemoveColumn relies on it to know when the table can
            // go.
            ++element->m_nUseCount;
            column->m_pTableElement = element;
        }
    }
    // The first column of a table brings the table into the sheet, with a count of 1.
    if (!column->m_pTableElement) {
        auto* element = new DQueryTable;
        element->m_pField = element->m_pTable = table;
        element->m_nUseCount = 1;
        element->TakeNamesFromNodes();
        m_Tables.AddTail(element);
        ++m_nTableCount;
        column->m_pTableElement = element;
    }
    column->TakeNamesFromNodes();
    return column;
}

// Returns the number of columns left, unchanged when the column is null or not held.
int DQueryWorkSet::RemoveColumn(DQueryColumn* column)
{
    if (!column || !m_Columns.Find(column))
        return m_nColumnCount;
    --m_nColumnCount;
    if (DQueryTable* table = column->m_pTableElement) {
        // The last column takes its table along, with the orders and conditions on it. RemoveTable
        // clears this column's pointer while the column is still in the list; the column itself is
        // deleted below.
        if (table->m_nUseCount <= 1)
            RemoveTable(table);
        else
            --table->m_nUseCount;
    }
    RemoveAndDelete(m_Columns, column);
    return m_nColumnCount;
}

void DQueryWorkSet::RemoveAllColumns()
{
    // The tail is certainly in the list, so each call shortens it and the loop ends.
    while (!m_Columns.IsEmpty())
        RemoveColumn(m_Columns.GetTail());
}

// An order neither creates a table element nor raises its use count. `m_pTableElement` stays null
// if no column has brought the table in.
DQueryOrder* DQueryWorkSet::AddOrder(CString, DBObject* field)
{
    if (!field || !field->m_pParent || HasFieldElement(m_Orders, field))
        return nullptr;
    auto* order = new DQueryOrder;
    order->m_pField = field;
    order->m_pTable = field->m_pParent;
    order->m_pTableElement = FindTableElement(field->m_pParent);
    order->TakeNamesFromNodes();
    m_Orders.AddTail(order);
    ++m_nOrderCount;
    return order;
}

int DQueryWorkSet::RemoveOrder(DQueryOrder* order)
{
    // The count falls only when something was really removed.
    if (RemoveAndDelete(m_Orders, order))
        --m_nOrderCount;
    return m_nOrderCount;
}

void DQueryWorkSet::RemoveAllOrders()
{
    while (!m_Orders.IsEmpty())
        RemoveOrder(m_Orders.GetTail());
}

int DQueryWorkSet::RemoveCondition(DQueryCondition* condition)
{
    if (RemoveAndDelete(m_Conditions, condition))
        --m_nConditionCount;
    return m_nConditionCount;
}

// Everything that points at the table element is removed or unlinked before the element is
// deleted, so no pointer to freed memory remains in these lists.
void DQueryWorkSet::RemoveTable(DQueryTable* table)
{
    POSITION tablePos = table ? m_Tables.Find(table) : nullptr;
    if (!tablePos)
        return;
    for (POSITION pos = m_Orders.GetHeadPosition(); pos;) {
        // GetNext has moved `pos` on before the order is deleted, so removing the current element
        // does not break the walk. The conditions below rely on the same order of steps.
        DQueryOrder* order = m_Orders.GetNext(pos);
        if (order->m_pTableElement == table)
            RemoveOrder(order);
    }
    for (POSITION pos = m_Conditions.GetHeadPosition(); pos;) {
        DQueryCondition* condition = m_Conditions.GetNext(pos);
        if (condition->m_pTableElement == table)
            RemoveCondition(condition);
    }
    // Columns of the table that stay (the table was removed on its own) lose the pointer.
    for (POSITION pos = m_Columns.GetHeadPosition(); pos;) {
        DQueryColumn* column = m_Columns.GetNext(pos);
        if (column->m_pTableElement == table)
            column->m_pTableElement = nullptr;
    }
    // `tablePos` is still valid, because only the other lists were changed since it was found.
    m_Tables.RemoveAt(tablePos);
    --m_nTableCount;
    delete table;
}

DQueryTable* DQueryWorkSet::FindTableElement(DBObject* table)
{
    // A null table ends the loop at once; otherwise it would match an element without a node.
    for (POSITION pos = m_Tables.GetHeadPosition(); table && pos;) {
        DQueryTable* element = m_Tables.GetNext(pos);
        if (element->m_pTable == table)
            return element;
    }
    return nullptr;
}
