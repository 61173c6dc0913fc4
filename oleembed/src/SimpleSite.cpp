// The client site: starting, drawing and closing its object, and the object's calls back.
#include "SimpleSite.h"

#include "OleDocument.h"
#include "WideText.h"

#include <pravane/kernel/Guards.h>

DSimpleSite::DSimpleSite(DOleDocument& doc, ole::ComPtr<IStorage> storage)
    : m_doc(doc)
    , m_storage(std::move(storage))
{
}

void DSimpleSite::Initialise(Show show, std::string_view name)
{
    // A site whose storage is open but whose object is not loaded has nothing to start.
    if (!m_object)
        return;
    if (const auto view = m_object.As<IViewObject2>()) {
        // ADVF_PRIMEFIRST asks for a first notification at once, without waiting for a change.
        view->SetAdvise(m_aspect, ADVF_PRIMEFIRST, static_cast<IAdviseSink*>(this));
        view->GetExtent(m_aspect, -1, nullptr, &m_extent);
    }
    const std::u16string app = jvembed::WideFromAnsi(std::string(name) + " OLE 2.0");
    const std::u16string object = jvembed::WideFromAnsi(name);
    m_object->SetHostNames(app.c_str(), object.c_str());
    if (show == Show::Yes) {
        if (const HWND host = m_doc.LiveHostWindow()) {
            const RECT rc = PixelRect();
            m_object->DoVerb(OLEIVERB_SHOW, nullptr, static_cast<IOleClientSite*>(this), -1, host, &rc);
        }
    }
}

RECT DSimpleSite::PixelRect() const
{
    const HDC screen = GetDC(nullptr);
    const int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    const int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    // Extents are in hundredths of a millimetre, 2540 to the inch: at 96 dpi a width of 5080 gives
    // 192 pixels.
    return { 0, 0, MulDiv(dpiX, m_extent.cx, 2540), MulDiv(dpiY, m_extent.cy, 2540) };
}

SIZEL DSimpleSite::ViewExtent() const
{
    SIZEL extent {};
    if (const auto view = m_object.As<IViewObject2>();
        !view || FAILED(view->GetExtent(m_aspect, -1, nullptr, &extent)))
        extent = {};
    return extent;
}

// Maps the object's whole extent onto the viewport the caller has set on the DC, so that viewport
// decides the drawn size.
void DSimpleSite::Draw(HDC dc)
{
    if (!m_object)
        return;
    const auto view = m_object.As<IViewObject2>();
    if (!view)
        return;
    const SIZEL extent = ViewExtent();
    // The mapping is set after SaveDC, so that RestoreDC gives the caller's DC back as it was.
    const int saved = SaveDC(dc);
    // The mode has to be set first, since window extents are ignored in the fixed mapping modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, extent.cx, extent.cy, nullptr);
    const RECTL bounds = { 0, 0, extent.cx, extent.cy };
    view->Draw(m_aspect, -1, nullptr, nullptr, nullptr, dc, &bounds, &bounds, nullptr, 0);
    if (saved)
        RestoreDC(dc, saved);
}

void DSimpleSite::Close()
{
    if (m_object)
        m_object->Close(OLECLOSE_NOSAVE);
}

// The object is closed while its site is still attached, so closing can still call back; then the
// view's sink and the client site are taken away, which ends the object's references to this site.
void DSimpleSite::Unload()
{
    if (!m_object)
        return;
    Close();
    if (const auto view = m_object.As<IViewObject>())
        view->SetAdvise(m_aspect, 0, nullptr);
    m_object->SetClientSite(nullptr);
    m_object.Reset();
}

HRESULT DSimpleSite::SaveObject()
{
    return m_doc.OnSiteSave(*this);
}

HRESULT DSimpleSite::OnShowWindow(BOOL fShow)
{
    m_shown = fShow != FALSE;
    m_open = m_shown;
    m_doc.OnSiteShowWindow(*this, m_shown);
    return S_OK;
}

// Keeps the stored extent current, so PixelRect can measure without asking the object.
void DSimpleSite::OnViewChange(DWORD, LONG)
{
    if (const auto view = m_object.As<IViewObject2>())
        view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &m_extent);
}
