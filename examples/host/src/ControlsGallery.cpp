// The controls gallery: a list view in report mode and a tree view with the same small
// pictures, a check list box of options and two date-time pickers, filled with a sample site.
#include "ControlsGallery.h"

#include "HostIds.h"

#include <classlib/Afx.h>

#include <array>

namespace host {

namespace {

enum Picture { kFolder, kPage, kImage };
constexpr int kPictureSize = 16;
constexpr COLORREF kMaskColor = RGB(255, 0, 255);

// Draws the gallery's three 16x16 pictures side by side on the mask colour.
void DrawPictures(CDC& dc)
{
    dc.FillSolidRect(0, 0, 3 * kPictureSize, kPictureSize, kMaskColor);
    // A folder: a tab and a yellow body.
    dc.FillSolidRect(1, 3, 6, 2, RGB(128, 128, 0));
    dc.FillSolidRect(1, 5, 14, 9, RGB(128, 128, 0));
    dc.FillSolidRect(2, 6, 12, 7, RGB(255, 255, 0));
    // A page: white with a dark edge and lines of text.
    const int page = kPictureSize;
    dc.FillSolidRect(page + 3, 1, 10, 14, RGB(0, 0, 0));
    dc.FillSolidRect(page + 4, 2, 8, 12, RGB(255, 255, 255));
    for (int y = 4; y < 13; y += 2)
        dc.FillSolidRect(page + 5, y, 6, 1, RGB(0, 0, 128));
    // An image: a framed blue sky over green ground with a sun.
    const int image = 2 * kPictureSize;
    dc.FillSolidRect(image + 1, 2, 14, 12, RGB(0, 0, 0));
    dc.FillSolidRect(image + 2, 3, 12, 6, RGB(0, 128, 255));
    dc.FillSolidRect(image + 2, 9, 12, 4, RGB(0, 160, 0));
    dc.FillSolidRect(image + 10, 4, 3, 3, RGB(255, 255, 0));
}

class CGalleryDlg : public CDialog {
public:
    explicit CGalleryDlg(CWnd* pParent)
        : CDialog(IDD_GALLERY, pParent)
    {
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_GALLERY_LIST, m_files);
        DDX_Control(pDX, IDC_GALLERY_TREE, m_folders);
        DDX_Control(pDX, IDC_GALLERY_CHECKS, m_options);
        DDX_DateTimeCtrl(pDX, IDC_GALLERY_DATE, m_publishDate);
        DDX_DateTimeCtrl(pDX, IDC_GALLERY_TIME, m_publishTime);
    }

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        MakePictures();
        FillFiles();
        FillFolders();
        FillOptions();
        return TRUE;
    }

private:
    void MakePictures()
    {
        CClientDC screen(this);
        CDC dc;
        CBitmap strip;
        if (!dc.CreateCompatibleDC(&screen)
            || !strip.CreateCompatibleBitmap(&screen, 3 * kPictureSize, kPictureSize))
            return;
        CBitmap* old = dc.SelectObject(&strip);
        DrawPictures(dc);
        dc.SelectObject(old);
        if (m_pictures.Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, 3, 1))
            m_pictures.Add(&strip, kMaskColor);
    }

    void FillFiles()
    {
        struct Row {
            const char* name;
            const char* size;
            const char* type;
            Picture picture;
        };
        static constexpr std::array<Row, 5> kRows = { {
            { "images", "", "Folder", kFolder },
            { "index.htm", "4 KB", "Web page", kPage },
            { "about.htm", "2 KB", "Web page", kPage },
            { "logo.gif", "3 KB", "Picture", kImage },
            { "banner.jpg", "12 KB", "Picture", kImage },
        } };
        m_files.SetImageList(&m_pictures, LVSIL_SMALL);
        m_files.InsertColumn(0, "Name", LVCFMT_LEFT, 110);
        m_files.InsertColumn(1, "Size", LVCFMT_RIGHT, 60, 1);
        m_files.InsertColumn(2, "Type", LVCFMT_LEFT, 90, 2);
        for (int i = 0; i < static_cast<int>(kRows.size()); ++i) {
            const Row& row = kRows[static_cast<size_t>(i)];
            m_files.InsertItem(i, row.name, row.picture);
            m_files.SetItemText(i, 1, row.size);
            m_files.SetItemText(i, 2, row.type);
        }
        m_files.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    void FillFolders()
    {
        m_folders.SetImageList(&m_pictures, TVSIL_NORMAL);
        const HTREEITEM site = m_folders.InsertItem("My Site", kFolder, kFolder);
        const HTREEITEM pages = m_folders.InsertItem("pages", kFolder, kFolder, site);
        m_folders.InsertItem("index.htm", kPage, kPage, pages);
        const HTREEITEM about = m_folders.InsertItem("about.htm", kPage, kPage, pages);
        const HTREEITEM images = m_folders.InsertItem("images", kFolder, kFolder, site);
        m_folders.InsertItem("logo.gif", kImage, kImage, images);
        m_folders.InsertItem("scripts", kFolder, kFolder, site);
        m_folders.Expand(site, TVE_EXPAND);
        m_folders.Expand(pages, TVE_EXPAND);
        m_folders.SelectItem(about);
    }

    void FillOptions()
    {
        m_options.SetCheckStyle(BS_AUTO3STATE);
        for (const char* option : { "Check links before publishing", "Keep a backup copy", "Upload pictures",
                 "Use secure transfer" })
            m_options.AddString(option);
        m_options.SetCheck(0, 1);
        m_options.SetCheck(2, 2);
        m_options.Enable(3, FALSE);
    }

    CImageList m_pictures; // shared by the list (LVS_SHAREIMAGELISTS) and the tree
    CListCtrl m_files;
    CTreeCtrl m_folders;
    CCheckListBox m_options;
    // When the sample site goes out: the date from one picker, the time of day from the other.
    CTime m_publishDate = CTime(2026, 12, 15, 0, 0, 0);
    CTime m_publishTime = CTime(2026, 12, 15, 9, 30, 0);
};

} // namespace

INT_PTR RunControlsGallery(HWND owner)
{
    CGalleryDlg dialog(CWnd::FromHandle(owner));
    return dialog.DoModal();
}

} // namespace host
