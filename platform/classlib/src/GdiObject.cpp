// CGdiObject and its kinds: ownership of GDI handles and temporary wrappers.
#include <classlib/GdiObject.h>

#include <classlib/Dc.h>

#include "TempMap.h"

#include <pravane/gdi/Guards.h>
#include <win32/Strings.h>

namespace {

// Temporary wrappers are made on the UI thread and cleared at its idle time.
thread_local classlib::TempMap<HGDIOBJ, CGdiObject> g_tempObjects;

} // namespace

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    // The wrapper is of the handle's own kind, so CPen::FromHandle and the like answer a
    // real CPen.
    return g_tempObjects.Get(hObject, [](HGDIOBJ h) {
        std::unique_ptr<CGdiObject> object;
        switch (::GetObjectType(h)) {
        case OBJ_PEN:
            object = std::make_unique<CPen>();
            break;
        case OBJ_BRUSH:
            object = std::make_unique<CBrush>();
            break;
        case OBJ_FONT:
            object = std::make_unique<CFont>();
            break;
        case OBJ_BITMAP:
            object = std::make_unique<CBitmap>();
            break;
        case OBJ_REGION:
            object = std::make_unique<CRgn>();
            break;
        default:
            object = std::make_unique<CGdiObject>();
            break;
        }
        object->m_hObject = h;
        return object;
    });
}

void PASCAL CGdiObject::DeleteTempMap()
{
    g_tempObjects.Clear([](CGdiObject& object) { object.m_hObject = nullptr; });
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    DeleteObject();
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    return m_hObject ? ::GetObjectA(m_hObject, nCount, lpObject) : 0;
}

BOOL CGdiObject::CreateStockObject(int nIndex)
{
    // Deleting a stock object does nothing, so holding one as owned is harmless.
    return Attach(::GetStockObject(nIndex));
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    return pBitmap && Attach(::CreatePatternBrush(*pBitmap));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONTA lf {};
    const gdi::GdiObject<HDC> screen(pDC ? nullptr : ::CreateCompatibleDC(nullptr));
    const HDC hdc = pDC ? pDC->m_hAttribDC : screen.Get();
    const int dpi = hdc ? ::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    lf.lfHeight = -MulDiv(nPointSize, dpi, 720);
    lf.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName) {
        for (int i = 0; i < LF_FACESIZE - 1 && lpszFaceName[i]; ++i)
            lf.lfFaceName[i] = lpszFaceName[i];
    }
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return pDC && Attach(::CreateCompatibleBitmap(*pDC, nWidth, nHeight));
}
