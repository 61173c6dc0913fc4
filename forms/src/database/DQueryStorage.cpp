// A query's blocks and archive form. Elements name their nodes by text; reading finds the nodes
// again among the document's database definitions, which are read first.
#include <jvcgi32/DQuery.h>
#include <jvcgi32/DR_Entity.h>

#include "StoredMembers.h"
#include "fields/SingleBlocks.h"

#include <chunkio32/BlockList.h>
#include <classlib/Archive.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Archives of schema 1 lack control ids, value flags and the feedback settings.
constexpr UINT kFirstQuerySchemaWithBindings = 2;
// A list's archive count is 16 bits wide.
constexpr INT_PTR kMaxArchivedElements = 0xFFFF;

using jvcgi32::BlockReader;
using jvcgi32::BlockWriter;

// A stored control id, as the object that stored it is known in this process.
void ReadControlID(DRIFF& riff, const char* name, unsigned long& id)
{
    // `id` is assigned only when the reader succeeds, so a failed read leaves the caller's value
    // as it was. The translation needs the file handle `riff.m_hBIO`, because a stored id has
    // meaning only together with the file it came from.
    uint32_t stored = 0;
    BlockReader reader(riff);
    reader.U32(name, stored);
    if (reader.Ok())
        id = DR_ObjReg::TranslateStoredID(riff.m_hBIO, stored);
}

// The block writer takes unsigned values. A negative int wraps modulo 2^32, so -1 is stored as
// 0xFFFFFFFF.
uint32_t U32(int value)
{
    return static_cast<uint32_t>(value);
}

// The linked node's current name wins over the text kept in the element, so a query saved after a
// rename carries the new name. A linked table without a parent gives an empty name, not the kept
// text; the text serves only while no table is linked.
CString DatabaseNameOf(const DQueryElement& element)
{
    if (element.m_pTable)
        return element.m_pTable->m_pParent ? element.m_pTable->m_pParent->m_strName : CString();
    return element.m_strDatabase;
}

// Same rule as for the database: the node's name when linked, otherwise the text as it was read.
CString TableNameOf(const DQueryElement& element)
{
    return element.m_pTable ? element.m_pTable->m_strName : element.m_strTable;
}

// The field is judged by its own pointer, so an element whose table was found but whose field was
// not writes the table's current name beside the kept field text.
CString FieldNameOf(const DQueryElement& element)
{
    return element.m_pField ? element.m_pField->m_strName : element.m_strField;
}

// Writes the three name blocks that ReadBase looks up again. Columns, orders and real conditions
// share them; table elements use `tname` and `dname` instead.
void WriteBase(BlockWriter& writer, const DQueryElement& element)
{
    writer.Text("fd00", FieldNameOf(element))
        .Text("tn00", TableNameOf(element))
        .Text("db00", DatabaseNameOf(element));
}

// Counterpart of WriteBase. The texts stay in the element beside the pointers, so if a lookup
// gives null, the name helpers above still have something to write at the next save.
void ReadBase(DRIFF& riff, DQueryElement& element)
{
    jvcgi32::ReadSingleText(riff, "fd00", element.m_strField);
    jvcgi32::ReadSingleText(riff, "tn00", element.m_strTable);
    jvcgi32::ReadSingleText(riff, "db00", element.m_strDatabase);
    // The lookup keys are joined with dots: database "shop", table "orders" and field "id" give
    // "shop.orders" for the table and "shop.orders.id" for the field.
    const CString table = element.m_strDatabase + "." + element.m_strTable;
    element.m_pTable = FindTable(table);
    element.m_pField = FindField(table + "." + element.m_strField);
}

// A table element has no field name, so it skips WriteBase. The use count is stored as well,
// because later edits of the query depend on how many columns share the table.
void WriteElement(BlockWriter& writer, const DQueryTable& table)
{
    writer.Text("tname", TableNameOf(table))
        .Text("dname", DatabaseNameOf(table))
        .U32("fcnt", U32(table.m_nUseCount));
}

void WriteElement(BlockWriter& writer, const DQueryColumn& column)
{
    WriteBase(writer, column);
    writer.Text("vchr", column.m_strValue)
        .U32("nflg", U32(column.m_nValueKind))
        .U32("bmpd", U32(column.m_bValueSet));
    // The control id is written only for a control operand. The block list built in the column's
    // ReadElement follows the same condition, so change both together.
    if (column.m_nValueKind == DQ_OPERAND_CONTROL)
        writer.U32("cid1", static_cast<uint32_t>(column.m_nControlID));
}

// `nflg` holds the sort direction here, while in a column it holds the value kind. Likewise `orcn`
// is this element's number, but among the query's own blocks it is the count of order elements.
void WriteElement(BlockWriter& writer, const DQueryOrder& order)
{
    WriteBase(writer, order);
    writer.U32("orcn", U32(order.m_nNumber)).U32("nflg", U32(order.m_bDescending));
}

// Writes thirteen blocks for any item, and one or two control ids on top when the operands are
// bound to controls. ReadElement for conditions expects exactly this set.
void WriteElement(BlockWriter& writer, const DQueryCondition& condition)
{
    if (condition.IsCondition()) {
        WriteBase(writer, condition);
    } else {
        // A logic item belongs to no field. Its three name blocks are still written, empty, so
        // that the fixed part of the block set is the same for both kinds of item.
        writer.Text("fd00", CString()).Text("tn00", CString()).Text("db00", CString());
    }
    // Operands that name fields are written as they are named now.
    CString first = condition.m_strOperand1;
    CString second = condition.m_strOperand2;
    const bool byField = condition.IsCondition() && condition.m_nOperandKind == DQ_OPERAND_FIELD;
    // A null operand pointer leaves the stored text in place, so an operand whose field was not
    // found keeps its name through a load and save.
    if (byField && condition.m_pOperandField1)
        first = QualifiedFieldName(condition.m_pOperandField1);
    // The second operand is renamed only for a between condition; otherwise its text goes out
    // unchanged.
    if (byField && condition.IsBetween() && condition.m_pOperandField2)
        second = QualifiedFieldName(condition.m_pOperandField2);
    const bool byControl = condition.IsCondition() && condition.m_nOperandKind == DQ_OPERAND_CONTROL;
    writer.U32("ityp", U32(condition.m_nItemKind))
        .U32("cond", U32(condition.m_nOperator))
        .Text("cstr", condition.m_strOperator)
        .U32("flag", U32(condition.m_nOperandKind))
        .U32("nlog", U32(condition.m_nLogic))
        .U32("dtyp", U32(condition.m_nDataTypeNumber))
        .U32("rang", U32(condition.m_nDepth))
        .Text("var0", condition.m_strVar0)
        .Text("var1", first);
    if (byControl)
        writer.U32("cid1", static_cast<uint32_t>(condition.m_nControlID1));
    writer.Text("var2", second);
    // The second id follows the first one's rule and also needs a between condition, the only case
    // here in which a second operand is bound.
    if (byControl && condition.IsBetween())
        writer.U32("cid2", static_cast<uint32_t>(condition.m_nControlID2));
}

// Message shared by the CheckMembers calls of all four element readers.
constexpr char kElementTwice[] = "a query element's block is stored twice";

void ReadElement(DRIFF& riff, const std::string& where, DQueryTable& table)
{
    // The block set of a table does not depend on its contents, so it can be checked before
    // anything is read.
    jvcgi32::CheckMembers(
        riff, where, { "tname", "dname", "fcnt" }, kElementTwice, jvcgi32::FourByteBlocks({ "fcnt" }));
    jvcgi32::ReadSingleText(riff, "tname", table.m_strTable);
    DWORD size = 0;
    // This probe only learns whether a `dname` block is present. The block is left again before
    // ReadSingleText looks for it by name in the same element.
    const bool hasDatabase = riff.FindBlock("dname", &size) == BIO_DATA;
    riff.ExitFromBlock();
    jvcgi32::ReadSingleText(riff, "dname", table.m_strDatabase);
    // A table element stands for the table itself, so both pointers hold the table's node.
    // AddColumn in the working set fills new table elements the same way. Without a `dname` block
    // no lookup is tried and only the texts are kept.
    if (hasDatabase)
        table.m_pField = table.m_pTable = FindTable(table.m_strDatabase + "." + table.m_strTable);
    jvcgi32::ReadSingleInt(riff, "fcnt", table.m_nUseCount);
}

// A column's and a condition's control ids are stored only for operands bound to a control: they
// are checked once the element says whether it is.
void ReadElement(DRIFF& riff, const std::string& where, DQueryColumn& column)
{
    // The value kind has to be loaded before the expected block list can be built, which is why
    // the check comes last here, unlike in the table and order readers.
    ReadBase(riff, column);
    jvcgi32::ReadSingleInt(riff, "bmpd", column.m_bValueSet);
    jvcgi32::ReadSingleText(riff, "vchr", column.m_strValue);
    jvcgi32::ReadSingleInt(riff, "nflg", column.m_nValueKind);
    ReadControlID(riff, "cid1", column.m_nControlID);
    std::vector<const char*> blocks { "fd00", "tn00", "db00", "vchr", "nflg", "bmpd" };
    if (column.m_nValueKind == DQ_OPERAND_CONTROL)
        blocks.push_back("cid1");
    // `cid1` is listed among the four-byte blocks for any kind of column; whether it belongs to
    // the element at all is decided by `blocks`.
    jvcgi32::CheckMembers(
        riff, where, blocks, kElementTwice, jvcgi32::FourByteBlocks({ "nflg", "bmpd", "cid1" }));
}

// The order's five blocks are fixed, so the check runs first, as for tables.
void ReadElement(DRIFF& riff, const std::string& where, DQueryOrder& order)
{
    jvcgi32::CheckMembers(riff, where, { "fd00", "tn00", "db00", "orcn", "nflg" }, kElementTwice,
        jvcgi32::FourByteBlocks({ "orcn", "nflg" }));
    ReadBase(riff, order);
    jvcgi32::ReadSingleInt(riff, "orcn", order.m_nNumber);
    jvcgi32::ReadSingleInt(riff, "nflg", order.m_bDescending);
}

void ReadElement(DRIFF& riff, const std::string& where, DQueryCondition& condition)
{
    // The item kind is read before everything else because it decides whether the name blocks are
    // used. A logic item skips ReadBase, so no lookup is made with its empty names.
    jvcgi32::ReadSingleInt(riff, "ityp", condition.m_nItemKind);
    if (condition.m_nItemKind != DQ_ITEM_LOGIC)
        ReadBase(riff, condition);
    jvcgi32::ReadSingleInt(riff, "cond", condition.m_nOperator);
    jvcgi32::ReadSingleText(riff, "cstr", condition.m_strOperator);
    jvcgi32::ReadSingleInt(riff, "flag", condition.m_nOperandKind);
    jvcgi32::ReadSingleInt(riff, "nlog", condition.m_nLogic);
    jvcgi32::ReadSingleInt(riff, "dtyp", condition.m_nDataTypeNumber);
    jvcgi32::ReadSingleInt(riff, "rang", condition.m_nDepth);
    jvcgi32::ReadSingleText(riff, "var0", condition.m_strVar0);
    jvcgi32::ReadSingleText(riff, "var1", condition.m_strOperand1);
    const bool byField
        = condition.m_nItemKind != DQ_ITEM_LOGIC && condition.m_nOperandKind == DQ_OPERAND_FIELD;
    // The operand text is a qualified field name in this case. It is turned back into a node, and
    // the text stays for the case that nothing is found.
    if (byField)
        condition.m_pOperandField1 = FindField(condition.m_strOperand1);
    ReadControlID(riff, "cid1", condition.m_nControlID1);
    jvcgi32::ReadSingleText(riff, "var2", condition.m_strOperand2);
    // IsBetween is asked only after the item kind and the operator have been loaded, since it
    // judges the condition as it stands at that moment.
    if (byField && condition.IsBetween())
        condition.m_pOperandField2 = FindField(condition.m_strOperand2);
    ReadControlID(riff, "cid2", condition.m_nControlID2);
    // The thirteen fixed names match what WriteElement stores for any item. A between condition
    // bound to controls adds both ids and expects fifteen; other control conditions expect
    // fourteen.
    std::vector<const char*> blocks { "fd00", "tn00", "db00", "ityp", "cond", "cstr", "flag", "nlog", "dtyp",
        "rang", "var0", "var1", "var2" };
    const bool byControl = condition.IsCondition() && condition.m_nOperandKind == DQ_OPERAND_CONTROL;
    if (byControl)
        blocks.push_back("cid1");
    if (byControl && condition.IsBetween())
        blocks.push_back("cid2");
    jvcgi32::CheckMembers(riff, where, blocks, kElementTwice,
        jvcgi32::FourByteBlocks({ "ityp", "cond", "flag", "nlog", "dtyp", "rang", "cid1", "cid2" }));
}

// Stores one list as a LIST holding one inner LIST per element, for example `elsl` around several
// `slel`. An empty list still gets its outer LIST. The first failure ends the writing and is
// passed up, so that Save answers 0.
template <class Element>
bool WriteList(BlockWriter& writer, const char* listName, const char* elementName,
    const DQueryElementList<Element>& list)
{
    DRIFF& riff = writer.Riff();
    // The writer collects failures instead of returning them at each call. Testing it here catches
    // a failure among the query's own blocks, which Save wrote before the first list.
    if (!writer.Ok() || riff.OpenNewBlock(listName, MMIO_CREATELIST) != 0)
        return false;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const Element* element = list.GetNext(pos);
        if (riff.OpenNewBlock(elementName, MMIO_CREATELIST) != 0)
            return false;
        // The overload is chosen by the element type. It returns nothing, so its failures are seen
        // through `writer.Ok()` on the next line.
        WriteElement(writer, *element);
        if (!writer.Ok() || riff.CloseBlock() != 0)
            return false;
    }
    return riff.CloseBlock() == 0;
}

// The query's own blocks, every one stored by every writer.
const std::vector<const char*> kQueryBlocks = { "dnam", "qnam", "sqnm", "slcn", "frcn", "orcn", "wrcn",
    "brdr", "enum", "fcap", "styl", "algn", "imex", "fbhd", "quot", "elfr", "elsl", "elor", "elwr" };

// Whether the query's blocks hold one of a name the query does not write: where one of its lists
// is missing, such a block stands in its place (its type damaged).
bool HoldsUnknownBlock(DRIFF& riff)
{
    // Walks the direct children of the current block and compares ids, not text. One foreign id is
    // enough for a yes.
    chunkio::BlockList children(riff);
    while (children.Next())
        if (std::none_of(kQueryBlocks.begin(), kQueryBlocks.end(),
                [&](const char* name) { return riff.GetBlockID(name) == children.Id(); }))
            return true;
    return false;
}

// Reads the elements of the list `listName`: the answer stays as the callers expect, and damage
// (a list or element that cannot be stepped over, elements whose blocks do not fill them, a list
// header no longer a list's) goes to the corruption report. Other blocks are passed over.
template <class Element, class Point>
void ReadList(DRIFF& riff, const char* listName, const char* elementName, DQueryElementList<Element>& list,
    Point pointAtTable)
{
    DWORD size = 0;
    const chunkio::Found found = chunkio::FindList(riff, listName, &size);
    // A missing list with no sign of damage is accepted quietly and leaves the element list as it
    // was. It is reported only when a damaged list of that name, or a block the query does not
    // know, suggests that the list was once there.
    if (found != chunkio::Found::Block) {
        riff.ExitFromBlock();
        if (found == chunkio::Found::Missing
            && (chunkio::HasDamagedList(riff, listName) || HoldsUnknownBlock(riff)))
            kernel::ReportCorrupt("a query's element list is damaged", __FILE__, __LINE__);
        return;
    }
    const DWORD elementID = riff.GetBlockID(elementName);
    chunkio::BlockList elements(riff);
    // `number` advances only for elements that are really read, so skipped blocks do not shift the
    // positions given in messages.
    for (size_t number = 1; elements.Next();) {
        // A data block that carries the element's list type is an element whose header no longer
        // says LIST. It is reported and skipped, so the list ends up shorter than the stored
        // count.
        if (elements.Kind() == BIO_DATA && chunkio::HoldsListType(riff, elementName)) {
            kernel::ReportCorrupt("a query element's list header is damaged", __FILE__, __LINE__);
            continue;
        }
        if (elements.Kind() != BIO_LIST || elements.Id() != elementID)
            continue;
        // An element that is not filled by its blocks is reported but still read, so whatever can
        // be found in it is kept.
        if (!chunkio::ChildrenWhole(riff))
            kernel::ReportCorrupt("a query element's blocks do not fill it", __FILE__, __LINE__);
        // The element joins the list before it is read. Damaged elements therefore count as well
        // when StoredQueryDamage compares sizes.
        auto* element = new Element;
        list.AddTail(element);
        // The text tells the reader of a report where to look: the second column is named as
        // element 2 of LIST "elsl" (LIST "slel").
        ReadElement(riff,
            "element " + std::to_string(number++) + " of LIST \"" + listName + "\" (LIST \"" + elementName
                + "\")",
            *element);
        // Runs after ReadElement because it needs the table pointer and the names that were just
        // read.
        pointAtTable(*element);
    }
    riff.ExitFromBlock();
}

// The archive form has no block names, so the order of the values is the format. Field, table and
// database must leave here in the order in which LoadBase takes them.
void StoreBase(CArchive& ar, const DQueryElement& element)
{
    ar << FieldNameOf(element) << TableNameOf(element) << DatabaseNameOf(element);
}

// Loads texts only. No node is looked up, unlike in ReadBase.
void LoadBase(CArchive& ar, DQueryElement& element)
{
    ar >> element.m_strField >> element.m_strTable >> element.m_strDatabase;
}

// The layout of a table is the same in both schemas. The unused parameter lets serializeList call
// all overloads alike.
void SerializeElement(CArchive& ar, DQueryTable& table, UINT)
{
    if (ar.IsStoring())
        ar << TableNameOf(table) << DatabaseNameOf(table) << table.m_nUseCount;
    else
        ar >> table.m_strTable >> table.m_strDatabase >> table.m_nUseCount;
}

void SerializeElement(CArchive& ar, DQueryColumn& column, UINT schema)
{
    if (ar.IsStoring()) {
        StoreBase(ar, column);
        // The control id is written whatever the value kind, unlike in the block form: a reader of
        // the archive cannot skip a value that is sometimes absent.
        ar << column.m_strValue << column.m_nValueKind << column.m_bValueSet
           << static_cast<DWORD>(column.m_nControlID);
        return;
    }
    LoadBase(ar, column);
    ar >> column.m_strValue >> column.m_nValueKind;
    // With schema 1 the value flag and the control id keep what the constructor gave them. Reading
    // them anyway would consume the bytes of the next element.
    if (schema >= kFirstQuerySchemaWithBindings) {
        DWORD id = 0;
        ar >> column.m_bValueSet >> id;
        column.m_nControlID = id;
    }
}

// Orders gained nothing with schema 2, so the schema is ignored.
void SerializeElement(CArchive& ar, DQueryOrder& order, UINT)
{
    if (ar.IsStoring()) {
        StoreBase(ar, order);
        ar << order.m_nNumber << order.m_bDescending;
        return;
    }
    LoadBase(ar, order);
    ar >> order.m_nNumber >> order.m_bDescending;
}

void SerializeElement(CArchive& ar, DQueryCondition& condition, UINT schema)
{
    if (ar.IsStoring()) {
        // LoadBase reads three strings for any item, so a logic item has to write three empty ones
        // to keep the stream aligned.
        if (condition.IsCondition())
            StoreBase(ar, condition);
        else
            ar << CString() << CString() << CString();
        ar << condition.m_nItemKind << condition.m_nOperator << condition.m_strOperator
           << condition.m_nOperandKind << condition.m_nLogic << condition.m_nDataTypeNumber
           << condition.m_nDepth;
        CString first = condition.m_strOperand1;
        CString second = condition.m_strOperand2;
        // Same renaming rule as in the block form: linked fields are written under their current
        // names, the second one only for a between condition.
        if (condition.IsCondition() && condition.m_nOperandKind == DQ_OPERAND_FIELD) {
            if (condition.m_pOperandField1)
                first = QualifiedFieldName(condition.m_pOperandField1);
            if (condition.IsBetween() && condition.m_pOperandField2)
                second = QualifiedFieldName(condition.m_pOperandField2);
        }
        ar << condition.m_strVar0 << first << second;
        // Both ids are written even when no control is bound, which keeps the record's layout
        // fixed.
        ar << static_cast<DWORD>(condition.m_nControlID1) << static_cast<DWORD>(condition.m_nControlID2);
        return;
    }
    LoadBase(ar, condition);
    ar >> condition.m_nItemKind >> condition.m_nOperator >> condition.m_strOperator
        >> condition.m_nOperandKind >> condition.m_nLogic >> condition.m_nDataTypeNumber
        >> condition.m_nDepth;
    ar >> condition.m_strVar0 >> condition.m_strOperand1 >> condition.m_strOperand2;
    // Schema 1 records end after the operands, so the ids stay at their constructed values. Loaded
    // ids are taken as they are, without the translation that ReadControlID does.
    if (schema >= kFirstQuerySchemaWithBindings) {
        DWORD first = 0;
        DWORD second = 0;
        ar >> first >> second;
        condition.m_nControlID1 = first;
        condition.m_nControlID2 = second;
    }
}

// What makes a query read from a document one no writer stores: a result style, image mode or
// alignment outside their values, or a count that disagrees with the elements its list holds
// (every writer stores the lists' sizes).
const char* StoredQueryDamage(const DQuery& query)
{
    // The checks run in order and only the first finding is returned, so one call to Open reports
    // at most one of these.
    if (query.m_nStyle != 0 && query.m_nStyle != 1)
        return "a query's result style is neither list nor table";
    if (query.m_nImageMode != 0 && query.m_nImageMode != 1)
        return "a query's image mode is neither embedded nor linked";
    if (query.m_nAlign < 0 || query.m_nAlign > 2)
        return "a query's alignment is none of left, center and right";
    // The counts come from the query's own blocks, the sizes from the elements that ReadList
    // accepted. A stored `slcn` of 3 with two readable `slel` elements is reported, which also
    // covers elements skipped for a damaged header.
    if (query.m_nSelectCount != query.m_Select.GetCount() || query.m_nFromCount != query.m_From.GetCount()
        || query.m_nOrderCount != query.m_Order.GetCount() || query.m_nWhereCount != query.m_Where.GetCount())
        return "a query's element count disagrees with the elements its list holds";
    return nullptr;
}

} // namespace

int DQuery::Save(DRIFF& riff, int)
{
    // The counts are taken afresh from the lists, so the stored numbers agree with the stored
    // elements even if the members had gone stale. Open checks that agreement.
    m_nSelectCount = static_cast<int>(m_Select.GetCount());
    m_nFromCount = static_cast<int>(m_From.GetCount());
    m_nOrderCount = static_cast<int>(m_Order.GetCount());
    m_nWhereCount = static_cast<int>(m_Where.GetCount());
    BlockWriter writer(riff);
    // The linked database's current name is preferred to the kept text, as for the elements.
    // Failures in this chain surface in the first WriteList call.
    writer.Text("dnam", m_pDatabase ? m_pDatabase->m_strName : m_strDatabase)
        .Text("qnam", m_strQueryName)
        .Text("sqnm", m_strCommand)
        .U32("slcn", U32(m_nSelectCount))
        .U32("frcn", U32(m_nFromCount))
        .U32("orcn", U32(m_nOrderCount))
        .U32("wrcn", U32(m_nWhereCount))
        .U32("brdr", U32(m_bBorder))
        .U32("enum", U32(m_bEnumerate))
        .U32("fcap", U32(m_bFieldCaptions))
        .U32("styl", U32(m_nStyle))
        .U32("algn", U32(m_nAlign))
        .U32("imex", U32(m_nImageMode))
        .Text("fbhd", m_strHeading)
        .U32("quot", U32(m_nResultPortion));
    // The && chain stops at the first list that fails, and the later ones are then not written.
    const bool ok = WriteList(writer, "elfr", "frel", m_From) && WriteList(writer, "elsl", "slel", m_Select)
        && WriteList(writer, "elor", "orel", m_Order) && WriteList(writer, "elwr", "wrel", m_Where);
    return ok ? 1 : 0;
}

int DQuery::Open(DRIFF& riff)
{
    // Each block is optional, so a block that cannot be stepped over would read as one missing:
    // the query's blocks must fill it. The answer stays 1; damage goes to the corruption report.
    if (!chunkio::ChildrenWhole(riff))
        kernel::ReportCorrupt("a query's blocks do not fill it", __FILE__, __LINE__);
    // `kQueryBlocks` names the four element lists too, so a list stored twice is covered by the
    // same check as a plain block.
    jvcgi32::CheckMembers(riff, "the query", kQueryBlocks, "a query's block is stored twice",
        jvcgi32::FourByteBlocks(
            { "slcn", "frcn", "orcn", "wrcn", "brdr", "enum", "fcap", "styl", "algn", "imex", "quot" }));
    jvcgi32::ReadSingleText(riff, "dnam", m_strDatabase);
    // The lookup needs the database's definition to be loaded already. The query adds itself to
    // the database's list only if it is not there yet, so a second Open does not list it twice.
    m_pDatabase = FindDBObject(m_strDatabase, DB_LEVEL_DATABASE);
    if (m_pDatabase && !m_pDatabase->m_Queries.Find(this))
        m_pDatabase->m_Queries.AddTail(this);
    jvcgi32::ReadSingleText(riff, "qnam", m_strQueryName);
    jvcgi32::ReadSingleText(riff, "sqnm", m_strCommand);
    jvcgi32::ReadSingleInt(riff, "slcn", m_nSelectCount);
    jvcgi32::ReadSingleInt(riff, "frcn", m_nFromCount);
    jvcgi32::ReadSingleInt(riff, "orcn", m_nOrderCount);
    jvcgi32::ReadSingleInt(riff, "wrcn", m_nWhereCount);
    jvcgi32::ReadSingleInt(riff, "brdr", m_bBorder);
    jvcgi32::ReadSingleInt(riff, "enum", m_bEnumerate);
    jvcgi32::ReadSingleInt(riff, "fcap", m_bFieldCaptions);
    jvcgi32::ReadSingleInt(riff, "styl", m_nStyle);
    jvcgi32::ReadSingleInt(riff, "algn", m_nAlign);
    jvcgi32::ReadSingleInt(riff, "imex", m_nImageMode);
    jvcgi32::ReadSingleText(riff, "fbhd", m_strHeading);
    jvcgi32::ReadSingleInt(riff, "quot", m_nResultPortion);
    // Links an element to the query's table element. The node is the exact key; the names are used
    // when the table was not found among the definitions.
    auto pointAtTable = [this](DQueryElement& element) {
        element.m_pTableElement = element.m_pTable
            ? FindTableElement(element.m_pTable)
            : FindTableElementByName(element.m_strTable, element.m_strDatabase);
    };
    // Tables come first because the other three lists are pointed at table elements while they are
    // read. Tables need no such link themselves, hence the empty function.
    ReadList(riff, "elfr", "frel", m_From, [](DQueryTable&) {});
    ReadList(riff, "elsl", "slel", m_Select, pointAtTable);
    ReadList(riff, "elor", "orel", m_Order, pointAtTable);
    ReadList(riff, "elwr", "wrel", m_Where, pointAtTable);
    // Must stay after the four lists, since it compares the stored counts with their final sizes.
    if (const char* damage = StoredQueryDamage(*this))
        kernel::ReportCorrupt(damage, __FILE__, __LINE__);
    return 1;
}

void DQuery::Serialize(CArchive& ar)
{
    // One body serves both directions and all four lists. The element type is taken from what the
    // list's GetHead returns, and it picks the matching SerializeElement overload.
    auto serializeList = [&ar, this](auto& list, UINT schema) {
        using Element = std::remove_pointer_t<std::remove_reference_t<decltype(list.GetHead())>>;
        if (ar.IsStoring()) {
            // The count is clipped before the cast, because a WORD would wrap: 65536 elements
            // would be announced as 0. The loop uses the same clipped count, so as many elements
            // follow as are announced.
            const INT_PTR count = std::min(list.GetCount(), kMaxArchivedElements);
            ar << static_cast<WORD>(count);
            POSITION pos = list.GetHeadPosition();
            for (INT_PTR i = 0; i < count; ++i)
                SerializeElement(ar, *list.GetNext(pos), schema);
            return;
        }
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            auto* element = new Element;
            // CArchive throws when the data ends early. The element is in the list by then, so it
            // is not lost when loading is abandoned.
            list.AddTail(element);
            SerializeElement(ar, *element, schema);
            // Table elements are the targets of these links and need none. For the others only
            // names are known at this point, so the first table element with the same table name
            // is taken; without a match the pointer stays as constructed.
            if constexpr (!std::is_same_v<Element, DQueryTable>) {
                // Nodes are found when the tables and fields read later link their queries.
                for (POSITION pos = m_From.GetHeadPosition(); pos;) {
                    DQueryTable* table = m_From.GetNext(pos);
                    if (table->m_strTable == element->m_strTable) {
                        element->m_pTableElement = table;
                        break;
                    }
                }
            }
        }
    };
    if (ar.IsStoring()) {
        ar << (m_pDatabase ? m_pDatabase->m_strName : m_strDatabase) << m_strQueryName << m_strCommand;
        // These four counts are written apart from the WORD that serializeList puts in front of
        // each list, and the loading branch reads both.
        ar << static_cast<int>(m_Select.GetCount()) << static_cast<int>(m_From.GetCount())
           << static_cast<int>(m_Order.GetCount()) << static_cast<int>(m_Where.GetCount());
        // The tables go first because loading the other lists searches `m_From`. The schema
        // argument matters only when loading, so 0 does here.
        serializeList(m_From, 0);
        serializeList(m_Select, 0);
        serializeList(m_Order, 0);
        serializeList(m_Where, 0);
        ar << m_bBorder << m_nAlign << m_nImageMode << m_strHeading << m_nResultPortion << m_bEnumerate
           << m_bFieldCaptions << m_nStyle;
        return;
    }
    // CArchive hands out the schema once per object and then resets it, so it is fetched into a
    // local. It gives -1 when the object was not read through the archive's own object mechanism;
    // the data is then taken as schema 2, the layout the branch above writes.
    UINT schema = ar.GetObjectSchema();
    if (schema == static_cast<UINT>(-1))
        schema = 2;
    ar >> m_strDatabase >> m_strQueryName >> m_strCommand;
    ar >> m_nSelectCount >> m_nFromCount >> m_nOrderCount >> m_nWhereCount;
    // The database is taken from the object being built, not looked up by the name just read.
    m_pDatabase = DBObject::s_pBuilding;
    serializeList(m_From, schema);
    serializeList(m_Select, schema);
    serializeList(m_Order, schema);
    serializeList(m_Where, schema);
    // The eight settings close the record. For schema 1 they are not in the stream and keep their
    // constructed values.
    if (schema >= kFirstQuerySchemaWithBindings)
        ar >> m_bBorder >> m_nAlign >> m_nImageMode >> m_strHeading >> m_nResultPortion >> m_bEnumerate
            >> m_bFieldCaptions >> m_nStyle;
}
