// The Database Wizard's way to the library: its Open Library button runs the Database Library
// dialog, each chosen descriptor becomes a database node with its tables and fields, and a
// database of the document becomes a descriptor.
#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DDB.h>
#include <jvcgi32/DDBLibraryDlg.h>
#include <jvcgi32/DatabaseWizard.h>

namespace {

class LibraryDialogLink : public DDBLibraryLink {
public:
    bool ChooseDescriptors(CWnd* pParent, DDBList& working, std::vector<CString>& names) override
    {
        DDBLibraryDlg dialog(pParent);
        dialog.m_pDBList = &working;
        if (dialog.DoModal() != IDOK)
            return false;
        for (INT_PTR i = 0; i < dialog.m_arrNames.GetSize(); ++i)
            names.push_back(dialog.m_arrNames[i]);
        return true;
    }

    bool ReadDescriptor(const CString& name, DDBList& into) override
    {
        return ReadDescriptorNodes(GetDescriptorFolder() + "\\" + name, into);
    }
};

LibraryDialogLink g_libraryDialogLink;
// The library puts its dialog behind the wizard's button when it is loaded.
[[maybe_unused]] const bool g_libraryLinkInstalled = (DDBLibraryLink::Install(&g_libraryDialogLink), true);

DBObject* AppendNode(DDBList& into, int level, const CString& name, DBObject* parent)
{
    auto* node = new DBObject;
    node->m_nLevel = level;
    node->m_strName = name;
    node->m_pParent = parent;
    into.AddTail(node);
    return node;
}

} // namespace

DBDescriptor DescribeDatabase(DBObject* database, DDBList* list)
{
    DBDescriptor descriptor;
    descriptor.name = database->m_strName;
    descriptor.location = database->m_strLocation;
    descriptor.userName = database->m_strUser;
    descriptor.password = database->m_strPassword;
    POSITION tablePos = list ? list->GetHeadPosition() : nullptr;
    for (DBObject* table = database->GetNextChild(tablePos, list); table;
         table = tablePos ? database->GetNextChild(tablePos, list) : nullptr) {
        DBDescriptorTable& into = descriptor.tables.emplace_back();
        into.name = table->m_strName;
        POSITION fieldPos = list->GetHeadPosition();
        for (DBObject* field = table->GetNextChild(fieldPos, list); field;
             field = fieldPos ? table->GetNextChild(fieldPos, list) : nullptr)
            into.fields.push_back({ field->m_strName, field->m_nDataType, field->m_nDateFormat,
                field->m_strLocation }); // a field keeps its caption there
    }
    return descriptor;
}

bool ReadDescriptorNodes(const CString& path, DDBList& into)
{
    const std::optional<DBDescriptor> descriptor = LoadDescriptor(path);
    if (!descriptor)
        return false;
    DBObject* database = AppendNode(into, DB_LEVEL_DATABASE, descriptor->name, nullptr);
    database->m_strLocation = descriptor->location; // the description is not read into the node
    database->m_strUser = descriptor->userName;
    database->m_strPassword = descriptor->password;
    for (const DBDescriptorTable& table : descriptor->tables) {
        DBObject* tableNode = AppendNode(into, DB_LEVEL_TABLE, table.name, database);
        for (const DBDescriptorField& field : table.fields) {
            DBObject* fieldNode = AppendNode(into, DB_LEVEL_FIELD, field.name, tableNode);
            fieldNode->m_nDataType = field.dataType;
            fieldNode->m_nDateFormat = field.dateFormat;
            fieldNode->m_strLocation = field.caption; // a field keeps its caption there
        }
    }
    return true;
}
