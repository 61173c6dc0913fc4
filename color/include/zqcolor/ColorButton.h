// DColorButton: a push button whose face shows its colour (a flat face for the reserved values).
// A click runs the choose-colour dialog and, after OK, tells the parent with
// WM_COLORBUTTONCHANGED. DDX_ColorButton exchanges a DColorItem with such a button.
#pragma once

#include <zqcolor/ColorItem.h>
#include <zqcolor/Export.h>

#include <classlib/Controls.h>
#include <classlib/GdiObject.h>

class CDataExchange;

class ZQCOLOR_API DColorButton : public CButton {
public:
    DColorButton();
    ~DColorButton() override;

    using CButton::Create;
    // The class library's creation with the bitmap style added.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr) override;

    COLORREF GetColor() const { return m_Color.m_crColor; }
    // Paints the face image in the colour and gives it to the button.
    void UpdateBtnImage();
    // Makes the face image when there is none yet: the client area less 4 pixels on each side.
    void PrepareImage();

    DColorItem m_Color;

protected:
    void OnClicked();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    CRect m_rcImage;
    CBitmap m_Bitmap;

    DECLARE_MESSAGE_MAP()
};

ZQCOLOR_API void DDX_ColorButton(CDataExchange* pDX, int nIDC, DColorButton& rButton, DColorItem& rItem);
