// The control as a container sees it: a COM object made by class id through the class
// registry, called through IDispatch, its window made in the container's parent and its events
// handed to the container's sink as VARIANTs.
#include <pravane/gdi/Rects.h>
#include <pravane/webbrowser/WebBrowser.h>

#include <pravane/webbrowser/WebBrowserHost.h>

#include <win32/OleAuto.h>
#include <win32/Window.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/ole/AnsiText.h>
#include <pravane/ole/ClassRegistry.h>
#include <pravane/ole/WindowedControl.h>

#include <optional>
#include <string>

namespace outside {
namespace {

// Makes the browser window callable as an automation object. Calls come in through Invoke, which
// checks them, looks up the browser behind the window and passes them by flag to CallMethod,
// GetProperty or PutProperty. Events go the other way: the browser calls the overrides at the end
// of the class, which pack their arguments into VARIANTs and fire them at the container. Text
// crosses as BSTRs: the caller takes over those handed out as results, while those made for an
// event are freed here once it has been fired. The class registers itself during static
// initialization.
constexpr DISPID kDispIdAddRef = 0x60000001;
constexpr DISPID kDispIdRelease = 0x60000002;

// A string argument, passed by value or by reference.
std::optional<std::string> StringArg(const VARIANT& v)
{
    // One level of VARIANT reference is looked through. A null reference is not followed: it keeps
    // its own type and so fails the type test below.
    const VARIANT& value = v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal ? *v.pvarVal : v;
    if (value.vt != VT_BSTR)
        return std::nullopt;
    return ole::AnsiFromBstr(value.bstrVal);
}

// Takes 16-bit and 32-bit signed integers and converts nothing else, so a double or a numeric
// string is refused. On false, `out` is left as it was.
bool IntArg(const VARIANT& v, LONG& out)
{
    const VARIANT& value = v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal ? *v.pvarVal : v;
    switch (value.vt) {
    case VT_I4:
        out = value.lVal;
        return true;
    case VT_I2:
        out = value.iVal;
        return true;
    default:
        return false;
    }
}

class HostedWebBrowser final : public ole::WindowedControl<WebBrowserEvents, WebBrowser,
                                   CreateWebBrowserWindow, WebBrowserFromWindow> {
public:
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT*) override
    {
        // What the calls allocate is all that can throw.
        return kernel::ExportBoundary(E_OUTOFMEMORY, [&]() -> HRESULT {
            // Has to come first: the branches below dereference pDispParams without testing it.
            if (const HRESULT hr = CheckCall(riid, wFlags, pDispParams); FAILED(hr))
                return hr;
            // Looked up afresh for each call, because the window can be destroyed while a
            // container still holds this object.
            WebBrowser* browser = ControlOfWindow();
            if (!browser)
                return E_FAIL; // the window went away before its object
            // The first flag that is set decides, in the order method, get, put.
            if (wFlags & DISPATCH_METHOD)
                return CallMethod(*browser, dispIdMember, *pDispParams, pVarResult, pExcepInfo);
            if (wFlags & DISPATCH_PROPERTYGET)
                return GetProperty(*browser, dispIdMember, pVarResult);
            // No browser is passed on: the properties that can be written are the position and
            // size of the window itself.
            if (wFlags & DISPATCH_PROPERTYPUT)
                return PutProperty(dispIdMember, *pDispParams);
            return DISP_E_MEMBERNOTFOUND;
        });
    }

private:
    HRESULT CallMethod(
        WebBrowser& browser, DISPID dispid, const DISPPARAMS& params, VARIANT* pResult, EXCEPINFO* pExcepInfo)
    {
        switch (dispid) {
        case kDispIdAddRef:
        case kDispIdRelease:
            // The container's site holds the control's references; by dispatch id the counts
            // are only reported, so that a wrapper's unbalanced call cannot free the control.
            return SetResult(pResult, [](VARIANT& v) {
                v.vt = VT_I4;
                v.lVal = 1;
            });
        // The navigation commands report S_OK even when nothing moves. At either end of the
        // history, or with no home page set, the browser just returns.
        case DispIdGoBack:
            browser.GoBack();
            return S_OK;
        case DispIdGoForward:
            browser.GoForward();
            return S_OK;
        case DispIdGoHome:
            browser.GoHome();
            return S_OK;
        case DispIdGoSearch:
            return S_OK; // no search page: nothing to show
        case DispIdRefresh:
        case DispIdRefresh2:
            browser.Refresh();
            return S_OK;
        case DispIdStop:
            browser.Stop();
            return S_OK;
        case DispIdNavigate: {
            // The flags, target frame, post data and headers that follow are accepted and ignored.
            const std::optional<std::string> url
                = params.cArgs ? StringArg(Argument(params, 0)) : std::nullopt;
            // A missing argument and one of the wrong type give different errors, so a script can
            // tell which mistake it made.
            if (!url)
                return params.cArgs ? DISP_E_TYPEMISMATCH : DISP_E_BADPARAMCOUNT;
            // The browser loads the page and raises its events before Navigate returns, so
            // handlers run inside this Invoke and may call back into it.
            const NavigateError error = browser.Navigate(*url);
            if (error == NavigateError::None)
                return S_OK;
            // DISP_E_EXCEPTION tells the caller to read this structure. It is cleared first
            // because the caller may pass it uninitialized and will free its BSTRs. An http:
            // address, for example, arrives as "Only pages on this computer can be shown."
            if (pExcepInfo) {
                *pExcepInfo = {};
                pExcepInfo->scode = E_FAIL;
                pExcepInfo->bstrSource = ole::BstrFromAnsi("WebBrowser");
                pExcepInfo->bstrDescription = ole::BstrFromAnsi(DescribeNavigateError(error));
            }
            return DISP_E_EXCEPTION;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    HRESULT GetProperty(WebBrowser& browser, DISPID dispid, VARIANT* pResult)
    {
        switch (dispid) {
        case DispIdLocationName:
            // A page without a title reports its URL without the fragment, so the name is empty
            // only before the first page has loaded.
            return SetResult(pResult, [&](VARIANT& v) {
                v.vt = VT_BSTR;
                v.bstrVal = ole::BstrFromAnsi(browser.LocationName());
            });
        case DispIdLocationURL:
            return SetResult(pResult, [&](VARIANT& v) {
                v.vt = VT_BSTR;
                v.bstrVal = ole::BstrFromAnsi(browser.LocationURL());
            });
        case DispIdBusy:
            return SetResult(pResult, [&](VARIANT& v) {
                v.vt = VT_BOOL;
                // VARIANT_TRUE is -1, so a C++ true stored directly would be 1 and fail a
                // comparison with it.
                v.boolVal = browser.Busy() ? VARIANT_TRUE : VARIANT_FALSE;
            });
        case DispIdLeft:
        case DispIdTop:
        case DispIdWidth:
        case DispIdHeight: {
            // One rectangle serves all four properties. Its coordinates are those of the parent's
            // client area, the same that PutProperty writes, so a value read here can be put back
            // unchanged.
            const RECT rc = RectInParent();
            const LONG value = dispid == DispIdLeft ? rc.left
                : dispid == DispIdTop               ? rc.top
                : dispid == DispIdWidth             ? gdi::Width(rc)
                                                    : gdi::Height(rc);
            return SetResult(pResult, [&](VARIANT& v) {
                v.vt = VT_I4;
                v.lVal = value;
            });
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    HRESULT PutProperty(DISPID dispid, const DISPPARAMS& params)
    {
        // The range test relies on the four ids being consecutive, from Left up to Height. The
        // default branch of the switch below depends on it too, as it takes whatever is not Left,
        // Top or Width.
        if (dispid < DispIdLeft || dispid > DispIdHeight)
            return DISP_E_MEMBERNOTFOUND;
        LONG value = 0;
        if (params.cArgs != 1 || !IntArg(Argument(params, 0), value))
            return DISP_E_TYPEMISMATCH;
        RECT rc = RectInParent();
        // The size is taken before an edge changes, so that moving keeps it. With left 10 and
        // right 110, putting Left to 30 gives right 30 + 100 = 130.
        const LONG cx = gdi::Width(rc), cy = gdi::Height(rc);
        switch (dispid) {
        case DispIdLeft:
            rc.left = value;
            rc.right = value + cx;
            break;
        case DispIdTop:
            rc.top = value;
            rc.bottom = value + cy;
            break;
        // A new width or height keeps the left or top edge where it is and moves the opposite one.
        case DispIdWidth:
            rc.right = rc.left + value;
            break;
        default:
            rc.bottom = rc.top + value;
            break;
        }
        // For a child window MoveWindow expects coordinates in the parent's client area, which is
        // what RectInParent returned.
        MoveWindow(Window(), rc.left, rc.top, gdi::Width(rc), gdi::Height(rc), TRUE);
        return S_OK;
    }

    // `fill` runs only when the caller wants a result, so no BSTR is allocated that nobody would
    // free. The result is initialized rather than cleared, because an output VARIANT may hold
    // garbage that must not be freed.
    template <class Fill>
    static HRESULT SetResult(VARIANT* pResult, Fill fill)
    {
        if (pResult) {
            VariantInit(pResult);
            fill(*pResult);
        }
        return S_OK;
    }

    RECT RectInParent() const
    {
        RECT rc {};
        GetWindowRect(Window(), &rc);
        // A null source window means screen coordinates. The RECT is passed as two POINTs, its top
        // left and bottom right corners.
        MapWindowPoints(nullptr, GetParent(Window()), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }

    // Events, as VARIANTs in the order of the event's parameters.
    void CommandStateChange(int32_t command, bool enable) override
    {
        // Neither argument owns memory, so nothing is cleared after the event.
        VARIANT args[2] = {};
        args[0].vt = VT_I4;
        args[0].lVal = command;
        args[1].vt = VT_BOOL;
        args[1].boolVal = enable ? VARIANT_TRUE : VARIANT_FALSE;
        Fire(EventIdCommandStateChange, args, 2);
    }
    void NavigateComplete(const std::string& url) override { FireString(EventIdNavigateComplete, url); }
    void TitleChange(const std::string& title) override { FireString(EventIdTitleChange, title); }
    void NewWindow(
        const std::string& url, int32_t flags, const std::string& targetFrame, bool& processed) override
    {
        // Both locals are handed to the sink by reference and must outlive Fire. The post data
        // stays VT_EMPTY, as a link followed here has none.
        VARIANT postData {};
        VARIANT_BOOL processedFlag = VARIANT_FALSE;
        VARIANT args[6] = {};
        args[0].vt = VT_BSTR;
        args[0].bstrVal = ole::BstrFromAnsi(url);
        args[1].vt = VT_I4;
        args[1].lVal = flags;
        args[2].vt = VT_BSTR;
        args[2].bstrVal = ole::BstrFromAnsi(targetFrame);
        args[3].vt = VT_VARIANT | VT_BYREF;
        args[3].pvarVal = &postData;
        args[4].vt = VT_BSTR;
        args[4].bstrVal = ole::BstrFromAnsi("");
        args[5].vt = VT_BOOL | VT_BYREF;
        args[5].pboolVal = &processedFlag;
        Fire(EventIdNewWindow, args, 6);
        // Just these three arguments own a BSTR. The others hold a plain number or point at the
        // locals above.
        for (const int i : { 0, 2, 4 })
            VariantClear(&args[i]);
        // Read after Fire, once the sink has had its chance to write. Any nonzero value counts as
        // handled, so a sink that stores 1 instead of VARIANT_TRUE is understood.
        processed = processedFlag != VARIANT_FALSE;
    }

    // The string belongs to this side and is freed as soon as Fire returns, so a sink that wants
    // to keep it must copy it.
    void FireString(DISPID dispid, const std::string& text)
    {
        VARIANT arg {};
        arg.vt = VT_BSTR;
        arg.bstrVal = ole::BstrFromAnsi(text);
        Fire(dispid, &arg, 1);
        VariantClear(&arg);
    }
};

// Linking the library is enough for hosts to find the control by its class id.
[[maybe_unused]] const bool kRegistered = RegisterWebBrowserControl();

} // namespace

// Called during static initialization, where an escaping exception would end the process, so a
// throw becomes false, just like a malformed class id or a refused registration.
bool RegisterWebBrowserControl()
{
    return kernel::ExportBoundary(false, [] {
        CLSID clsid;
        return ole::ClsidFromAnsi(kWebBrowserClsid, clsid)
            && SUCCEEDED(ole::RegisterClassFactory(
                clsid, ole::MakeObject<ole::ClassFactory<HostedWebBrowser>>().Get()));
    });
}

} // namespace outside
