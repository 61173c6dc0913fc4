// The database dialogs of the tour, over the sample page's definitions.
#include "DatabasePictures.h"

#include "HostIds.h"
#include "SampleDatabases.h"
#include "ScratchFolder.h"

#include "DBDialogIds.h"

#include <jvcgi32/DBDescriptor.h>
#include <jvcgi32/DDBLibraryDlg.h>
#include <jvcgi32/DatabaseDialogs.h>
#include <jvcgi32/DatabaseWizard.h>
#include <pravane/kernel/Paths.h>
#include <testkit/Pump.h>
#include <win32/CommCtrl.h>

#include <string>
#include <vector>

namespace host {

namespace {

CTreeCtrl* TreeOf(user::ModalLoop& loop)
{
    return dynamic_cast<CTreeCtrl*>(CWnd::FromHandle(GetDlgItem(loop.Window(), IDC_DBW_TREE)));
}

// The item of the wizard's tree whose labels from the root are `path`.
HTREEITEM FindTreeItem(CTreeCtrl* tree, const std::vector<std::string>& path)
{
    HTREEITEM item = tree ? tree->GetRootItem() : nullptr;
    HTREEITEM found = nullptr;
    for (const std::string& name : path) {
        found = nullptr;
        for (; item && !found; item = tree->GetNextSiblingItem(item))
            if (std::string(tree->GetItemText(item)) == name)
                found = item;
        if (!found)
            return nullptr;
        item = tree->GetChildItem(found);
    }
    return found;
}

bool IsExpanded(CTreeCtrl* tree, HTREEITEM item)
{
    return item && (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED);
}

testkit::ModalStep SelectInTree(std::vector<std::string> path, const DatabaseTourSteps& tour)
{
    return [path, &tour](user::ModalLoop& loop) {
        CTreeCtrl* tree = TreeOf(loop);
        HTREEITEM item = FindTreeItem(tree, path);
        tour.check(item != nullptr, "the Database Wizard shows no " + path.back());
        if (item)
            tree->SelectItem(item);
    };
}

// Writes a descriptor of each named database of `list` into the library folder `folder`, with its
// description; false when one is missing or cannot be written.
bool WriteLibrary(
    const CString& folder, DDBList& list, const std::vector<std::pair<const char*, const char*>>& databases)
{
    for (const auto& [name, description] : databases) {
        DBObject* database = list.FindByName(name, DB_LEVEL_DATABASE);
        if (!database)
            return false;
        DBDescriptor descriptor = DescribeDatabase(database, &list);
        descriptor.description = description;
        if (!CreateDescriptorFile(folder + "\\" + name, descriptor))
            return false;
    }
    return true;
}

} // namespace

void TakeDatabaseDialogs(HWND host, testkit::ModalScript& script, const DatabaseTourSteps& tour)
{
    const auto picture = [&tour](const char* name) {
        return [&tour, name](user::ModalLoop& loop) { tour.picture(loop.Window(), name); };
    };
    SampleDatabases& databases = TheSampleDatabases();
    script.ChooseMenuItem(IDM_EDIT_DATABASES)
        .Then([&tour](user::ModalLoop& loop) {
            CTreeCtrl* tree = TreeOf(loop);
            tour.check(IsExpanded(tree, FindTreeItem(tree, { "Catalog" }))
                    && IsExpanded(tree, FindTreeItem(tree, { "Depot" })),
                "the Database Wizard did not open on Catalog and Depot expanded");
            tour.picture(loop.Window(), "database-wizard.png");
        })
        .Then(SelectInTree({ "Depot" }, tour))
        .Then([](user::ModalLoop& loop) { SendMessageA(loop.Window(), WM_COMMAND, ID_DBW_PROPERTIES, 0); });
    script.Then(picture("database-property.png"))
        .Click(IDCANCEL)
        .Then(SelectInTree({ "Catalog", "Items", "Shipped" }, tour))
        .Click(IDC_DBW_PROPERTIES)
        .Then([&tour](user::ModalLoop& loop) {
            tour.check(IsWindowVisible(GetDlgItem(loop.Window(), IDC_FIELD_DATE_FORMAT)) != FALSE,
                "Field Properties of a date field shows no date format");
            tour.picture(loop.Window(), "field-properties.png");
        })
        .Click(IDCANCEL)
        .Click(IDCANCEL);
    tour.openFormsMenu();

    // The database library over a scratch folder holding the sample's two databases, so that the
    // user's own library is left alone.
    CWnd* parent = CWnd::FromHandle(host);
    {
        const ScratchFolder folder("zq-tour-library-");
        const CString library = kernel::ToWindowsPath(folder.Path().string()).c_str();
        const bool written = !folder.Path().empty()
            && WriteLibrary(library, databases.List(),
                { { "Catalog", "Items of the sample catalog" }, { "Depot", "Stock held in the depot" } });
        tour.check(written, "cannot write the sample databases into a scratch library");
        script.Then(picture("database-library.png")).Click(IDOK); // Close
        DDBLibraryDlg libraryDialog(parent);
        libraryDialog.m_strFolder = library;
        libraryDialog.m_pDBList = &databases.List();
        tour.check(libraryDialog.DoModal() == IDOK, "the Database Library did not end on Close");
    }

    // Edit Description and Add Dbase to Library, which the library opens, and Choose Data Source,
    // which a new query opens, each on its own.
    script.Then(picture("edit-description.png")).Click(IDCANCEL);
    DEditDescriptionDlg description(parent);
    description.m_strDescription = "Items of the sample catalog";
    tour.check(description.DoModal() == IDCANCEL, "Edit Description did not end on Cancel");

    script
        .Then([&tour](user::ModalLoop& loop) {
            SendDlgItemMessageA(loop.Window(), IDC_ADD_DB_LIST, CB_SETCURSEL, 1, 0);
            testkit::PumpMessages(); // the list shows its choice once it has painted
            tour.picture(loop.Window(), "add-dbase-to-library.png");
        })
        .Click(IDCANCEL);
    DAddDBToLibDlg add(&databases.List(), parent);
    tour.check(add.DoModal() == IDCANCEL, "Add Dbase to Library did not end on Cancel");

    script.Then(picture("choose-data-source.png")).Click(IDCANCEL);
    DBaseDlg source(parent);
    source.m_pDBList = &databases.List();
    source.m_strDataSource = "Catalog";
    source.m_strQueryType = "SELECT";
    tour.check(source.DoModal() == IDCANCEL, "Choose Data Source did not end on Cancel");
}

} // namespace host
