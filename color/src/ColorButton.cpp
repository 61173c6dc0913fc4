// DColorButton: the face image, the click that runs the choose-colour dialog, and the exchange.
#include <zqcolor/ColorButton.h>

#include <zqcolor/ChooseColorDlg.h>
#include <zqcolor/ColorMessages.h>

#include <classlib/DataExchange.h>
#include <classlib/Dc.h>
#include <pravane/gdi/Guards.h>
#include <windows.h>

BEGIN_MESSAGE_MAP(DColorButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_WM_CREATE()
END_MESSAGE_MAP()

DColorButton::DColorButton()
    : m_Color(0, 1)
{
}

DColorButton::~DColorButton() = default;

BOOL DColorButton::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    if (!CButton::Create(lpszClassName, lpszWindowName, dwStyle | BS_BITMAP, rect, pParentWnd, nID, lpParam))
        return FALSE;
    // A button of the system class reaches its object only after WM_CREATE.
    PrepareImage();
    return TRUE;
}

int DColorButton::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    PrepareImage();
    return 0;
}

void DColorButton::PrepareImage()
{
    if (m_Bitmap.m_hObject || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(4, 4);
    m_rcImage = CRect(0, 0, std::max(client.Width(), 0), std::max(client.Height(), 0));
    CClientDC dc(this);
    m_Bitmap.CreateCompatibleBitmap(&dc, m_rcImage.Width(), m_rcImage.Height());
}

void DColorButton::UpdateBtnImage()
{
    if (!m_Bitmap.m_hObject)
        return;
    {
        CClientDC screen(this);
        gdi::GdiObject<HDC> memory(CreateCompatibleDC(screen.GetSafeHdc()));
        gdi::ScopedSelect select(memory.Get(), static_cast<HBITMAP>(m_Bitmap));
        CDC* dc = CDC::FromHandle(memory.Get());
        const COLORREF color = m_Color.m_crColor;
        if (color == kNoColor || color == kReservedColor) {
            dc->FillSolidRect(&m_rcImage, GetSysColor(COLOR_BTNFACE));
        } else {
            dc->FillSolidRect(&m_rcImage, color);
            dc->Draw3dRect(&m_rcImage, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    }
    SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(static_cast<HBITMAP>(m_Bitmap)));
}

void DColorButton::OnClicked()
{
    DChooseColorDlg dialog(this);
    dialog.m_Color = m_Color;
    if (dialog.DoModal() != IDOK)
        return;
    m_Color = dialog.m_Color;
    UpdateBtnImage();
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COLORBUTTONCHANGED, 0, 0);
}

void DDX_ColorButton(CDataExchange* pDX, int nIDC, DColorButton& rButton, DColorItem& rItem)
{
    DDX_Control(pDX, nIDC, rButton);
    if (pDX->m_bSaveAndValidate) {
        rItem = rButton.m_Color;
        return;
    }
    // A button subclassed from a dialog template was not created through OnCreate.
    rButton.PrepareImage();
    rButton.m_Color = rItem;
    rButton.UpdateBtnImage();
}
