// The control host: an allow-list of control classes, calls by dispatch id with their
// arguments, results and errors, and events reaching the parent's event sink map.
#include "DialogTemplate.h"
#include "WindowFixtures.h"

#include <pravane/gdi/Rects.h>
#include <pravane/ole/ClassRegistry.h>
#include <pravane/ole/Dispatch.h>
#include <pravane/ole/HostedControl.h>

namespace {

// Hosts two made-up classes in process and checks the whole path between a window wrapper and the
// control behind it. Calls go from CWnd by dispatch id into the control's Invoke, and results or
// errors come back as typed values or exceptions. Events go the other way, from the control
// through its sink to the parent's event sink map. Both classes count their living objects, so the
// tests can see when the host lets go. The fixture registers the class factories before each test
// and removes them after it, because creation works through that registry.
constexpr char kCounterClsid[] = "{5EC0FFEE-0000-4000-8000-00000000C0DE}";
// The same id in binary form. The factory is registered under this one and CreateControl is given
// the text, so the two must change together.
constexpr CLSID kCounterClassId = { 0x5EC0FFEE, 0x0000, 0x4000, { 0x80, 0, 0, 0, 0, 0, 0xC0, 0xDE } };
constexpr UINT kControlId = 101;

enum : DISPID { DispCount = 1, DispLabel = 2, DispJoin = 3, DispFail = 4, DispFire = 5 };
// Event ids reach the parent's sink map, a separate path from the dispatch ids above.
enum : DISPID { EventChanged = 10, EventAsk = 11 };

// A counter with a label: methods join text and fire events; one always fails.
class CounterControl final : public ole::DispatchObject<ole::IControlWindow> {
public:
    CounterControl() { ++s_alive; }
    ~CounterControl() override { --s_alive; }
    // Shared by all instances and kept between tests, so exact counts hold only if each test lets
    // go of its controls.
    static inline int s_alive = 0;

    HRESULT CreateControlWindow(HWND hWndParent, const RECT& rect, UINT nID, HWND* phWnd) override
    {
        *phWnd = ::CreateWindowExA(0, AfxRegisterWndClass(0), "Counter", WS_CHILD | WS_VISIBLE, rect.left,
            rect.top, gdi::Width(rect), gdi::Height(rect), hWndParent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr, nullptr);
        // A null handle is turned into a failure code, so the caller need not look at the handle
        // to know.
        return *phWnd ? S_OK : E_FAIL;
    }
    HRESULT SetEventSink(ole::IControlEventSink* pSink) override
    {
        // Holds a reference to the sink for as long as it is set. Passing null lets it go.
        m_sink = ole::ComPtr<ole::IControlEventSink>(pSink);
        return S_OK;
    }

    // Anything that is not a property put is answered as a get, so a call with DISPATCH_METHOD on
    // a property id reads it. Argument counts from the first argument as the caller wrote it.
    HRESULT Invoke(DISPID dispid, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pResult,
        EXCEPINFO* pExcepInfo, UINT*) override
    {
        // The call is checked before its parameters are touched, and a failure goes back as it is.
        if (const HRESULT hr = CheckCall(riid, wFlags, pDispParams); FAILED(hr))
            return hr;
        const DISPPARAMS& params = *pDispParams;
        switch (dispid) {
        case DispCount:
            if (wFlags & DISPATCH_PROPERTYPUT) {
                // The number of arguments is tested first, so a missing one is never read. The
                // type must match exactly; nothing is converted here.
                if (params.cArgs != 1 || Argument(params, 0).vt != VT_I4)
                    return DISP_E_TYPEMISMATCH;
                m_count = Argument(params, 0).lVal;
            } else {
                pResult->vt = VT_I4, pResult->lVal = m_count;
            }
            return S_OK;
        case DispLabel:
            if (wFlags & DISPATCH_PROPERTYPUT) {
                if (params.cArgs != 1 || Argument(params, 0).vt != VT_BSTR)
                    return DISP_E_TYPEMISMATCH;
                m_label = ole::AnsiFromBstr(Argument(params, 0).bstrVal);
            } else {
                // The result is a newly allocated string, and whoever receives the variant frees
                // it.
                pResult->vt = VT_BSTR, pResult->bstrVal = ole::BstrFromAnsi(m_label);
            }
            return S_OK;
        case DispJoin: {
            // The short-circuit order matters here too: a call without arguments stops at the
            // count and gives DISP_E_BADPARAMCOUNT, which the failure table below expects.
            if (params.cArgs != 2 || Argument(params, 0).vt != VT_BSTR || Argument(params, 1).vt != VT_I4)
                return DISP_E_BADPARAMCOUNT;
            // "page" and 3 give "page#3".
            const std::string joined = ole::AnsiFromBstr(Argument(params, 0).bstrVal) + "#"
                + std::to_string(Argument(params, 1).lVal);
            pResult->vt = VT_BSTR, pResult->bstrVal = ole::BstrFromAnsi(joined);
            return S_OK;
        }
        case DispFail:
            // These fields are read only along with DISP_E_EXCEPTION; the host turns them into the
            // exception's code and text. The description string passes to the caller.
            pExcepInfo->wCode = 7;
            pExcepInfo->bstrDescription = ole::BstrFromAnsi("The counter refused");
            return DISP_E_EXCEPTION;
        case DispFire: {
            // Event arguments stand in the order of the handler's parameters: the count, then the
            // text.
            VARIANT changed[2];
            changed[0].vt = VT_I4, changed[0].lVal = m_count;
            changed[1].vt = VT_BSTR, changed[1].bstrVal = ole::BstrFromAnsi("changed");
            // A handler may disconnect the sink; the event goes on to the end.
            const ole::ComPtr<ole::IControlEventSink> sink = m_sink;
            sink->OnEvent(EventChanged, changed, 2);
            // The string belongs to the control, so it is freed once the sink has returned.
            SysFreeString(changed[1].bstrVal);
            // Starts as FALSE, so the answer stays "no" when no handler is reached or the handler
            // leaves it alone.
            VARIANT_BOOL processed = VARIANT_FALSE;
            VARIANT ask[1];
            // Passes the address of a local, which is good only until OnEvent returns.
            ask[0].vt = VT_BOOL | VT_BYREF, ask[0].pboolVal = &processed;
            sink->OnEvent(EventAsk, ask, 1);
            // Comes after the events, so a count of 5 is reported as 5 and is 6 afterwards. This
            // touches a member after handlers have run, so the object must still be held by its
            // caller.
            ++m_count; // each fire counts, once its events are out
            pResult->vt = VT_BOOL, pResult->boolVal = processed;
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    // The site in turn holds the control, so the two keep each other alive until the link is cut.
    ole::ComPtr<ole::IControlEventSink> m_sink;
    LONG m_count = 0;
    std::string m_label;
};

// A registered class whose objects are called by dispatch id but have no window: not a control.
constexpr CLSID kWindowlessClassId = { 0x5EC0FFEE, 0x0000, 0x4000, { 0x80, 0, 0, 0, 0, 0, 0xC0, 0xDF } };
// Offers no IControlWindow, so the host can create it but cannot use it as a control.
class WindowlessObject final : public ole::DispatchObject<> {
public:
    WindowlessObject() { ++s_alive; }
    ~WindowlessObject() override { --s_alive; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    static inline int s_alive = 0;
};

class CHostWnd : public CWnd {
public:
    CallLog log;
    // When set, the handler destroys this window from inside the control's own event. Null leaves
    // everything standing.
    CWnd* destroyOnChange = nullptr;
    // Logs before it destroys anything, so the event shows in the log either way.
    void OnChanged(LONG count, LPCTSTR what)
    {
        log.push_back(Describe(what, count));
        if (destroyOnChange)
            destroyOnChange->DestroyWindow();
    }
    // Writes a BOOL, while the control lent a VARIANT_BOOL of another size; the value is converted
    // on its way back.
    void OnAsk(BOOL* processed) { *processed = TRUE; }

    DECLARE_EVENTSINK_MAP()
};

// Each entry joins a control id and an event id to a handler. The VTS list must agree with the
// handler's parameters: VTS_I4 with LONG, VTS_BSTR with LPCTSTR, VTS_PBOOL with BOOL*.
BEGIN_EVENTSINK_MAP(CHostWnd, CWnd)
    ON_EVENT(CHostWnd, kControlId, EventChanged, OnChanged, VTS_I4 VTS_BSTR)
    ON_EVENT(CHostWnd, kControlId, EventAsk, OnAsk, VTS_PBOOL)
END_EVENTSINK_MAP()

// A dialog whose template names the counter by class id.
class CCounterDialog : public CDialog {
public:
    CallLog log;
    void OnChanged(LONG count, LPCTSTR what) { log.push_back(Describe(what, count)); }
    // Leaves the answer untouched, unlike the handler in CHostWnd.
    void OnAsk(BOOL*) { }

    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CCounterDialog, CDialog)
    ON_EVENT(CCounterDialog, kControlId, EventChanged, OnChanged, VTS_I4 VTS_BSTR)
    ON_EVENT(CCounterDialog, kControlId, EventAsk, OnAsk, VTS_PBOOL)
END_EVENTSINK_MAP()

class ControlHostTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The temporary reference to the factory ends with this statement, so the registry must
        // hold its own.
        ASSERT_EQ(ole::RegisterClassFactory(
                      kCounterClassId, ole::MakeObject<ole::ClassFactory<CounterControl>>().Get()),
            S_OK);
        ASSERT_EQ(ole::RegisterClassFactory(
                      kWindowlessClassId, ole::MakeObject<ole::ClassFactory<WindowlessObject>>().Get()),
            S_OK);
        CreateTopLevel(m_host);
    }
    void TearDown() override
    {
        // The registry outlasts the fixture; the classes are removed so that the next SetUp starts
        // without them.
        ole::UnregisterClassFactory(kCounterClassId);
        ole::UnregisterClassFactory(kWindowlessClassId);
        WindowTest::TearDown();
    }
    CHostWnd m_host;
};

} // namespace

TEST_F(ControlHostTest, OnlyRegisteredClassesAreMade)
{
    CWnd unknown;
    // An id that nobody registered must give FALSE and leave the wrapper without a window.
    EXPECT_FALSE(unknown.CreateControl("{00000000-0000-0000-0000-000000000000}", nullptr, WS_VISIBLE,
        CRect(0, 0, 10, 10), &m_host, kControlId));
    EXPECT_EQ(unknown.m_hWnd, nullptr);
    CWnd windowless;
    EXPECT_FALSE(windowless.CreateControl("{5EC0FFEE-0000-4000-8000-00000000C0DF}", nullptr, WS_VISIBLE,
        CRect(0, 0, 10, 10), &m_host, kControlId));
    EXPECT_EQ(windowless.m_hWnd, nullptr);
    // The object was made before the host found it had no window interface, so it must have been
    // released again.
    EXPECT_EQ(WindowlessObject::s_alive, 0);

    CWnd counter;
    // Class ids match without regard to case.
    ASSERT_TRUE(counter.CreateControl("{5ec0ffee-0000-4000-8000-00000000c0de}", nullptr, WS_VISIBLE,
        CRect(0, 0, 50, 20), &m_host, kControlId));
    // The parent comes back as the host object itself.
    EXPECT_EQ(counter.GetParent(), &m_host);
    EXPECT_EQ(counter.GetDlgCtrlID(), static_cast<int>(kControlId));
}

TEST_F(ControlHostTest, PropertiesMethodsAndErrorsByDispatchId)
{
    CWnd counter;
    ASSERT_TRUE(
        counter.CreateControl(kCounterClsid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), &m_host, kControlId));
    // Set and read back through the same id; the control tells the two apart by the property-put
    // flag.
    counter.SetProperty(DispCount, VT_I4, 41);
    LONG count = 0;
    counter.GetProperty(DispCount, VT_I4, &count);
    EXPECT_EQ(count, 41);
    counter.SetProperty(DispLabel, VT_BSTR, "Pages");
    CString label;
    counter.GetProperty(DispLabel, VT_BSTR, &label);
    EXPECT_EQ(label, "Pages");
    // A VARIANT argument is copied for the call; the copy's string is the host's to free.
    VARIANT chapters;
    VariantInit(&chapters);
    chapters.vt = VT_BSTR;
    chapters.bstrVal = ole::BstrFromAnsi("Chapters");
    // VT_EMPTY with a null pointer says that no result is wanted.
    counter.InvokeHelper(DispLabel, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
        reinterpret_cast<const BYTE*>(VTS_VARIANT), &chapters);
    // The caller's own string is cleared before the label is read back, so "Chapters" below can
    // come only from what the control stored.
    VariantClear(&chapters);
    counter.GetProperty(DispLabel, VT_BSTR, &label);
    EXPECT_EQ(label, "Chapters");

    // One byte for each argument's type, in order. The values after it in the call are variadic,
    // so they must match this list in number and type.
    static const BYTE joinParams[] = VTS_BSTR VTS_I4;
    CString joined;
    counter.InvokeHelper(DispJoin, DISPATCH_METHOD, VT_BSTR, &joined, joinParams, "page", 3);
    EXPECT_EQ(joined, "page#3");

    // The rows cover the two ways a call fails: the control's own error with a text, and a plain
    // result code. For the first row sc is not looked at.
    const struct {
        DISPID dispid;
        const char* description; // null: not the control's own error
        SCODE sc;
    } failures[] = {
        { DispFail, "The counter refused", 0 },
        { 99, nullptr, DISP_E_MEMBERNOTFOUND },
        { DispJoin, nullptr, DISP_E_BADPARAMCOUNT },
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.dispid);
        try {
            counter.InvokeHelper(
                f.dispid, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
            // Reached only if the call returned normally, which no row may do.
            ADD_FAILURE() << "no exception";
        } catch (COleDispatchException* e) {
            ASSERT_NE(f.description, nullptr);
            EXPECT_EQ(e->m_strDescription, f.description);
            EXPECT_EQ(e->m_wCode, 7);
            // Exceptions of this library are caught by pointer and freed with Delete.
            e->Delete();
        } catch (COleException* e) {
            EXPECT_EQ(f.description, nullptr);
            EXPECT_EQ(e->m_sc, f.sc);
            e->Delete();
        }
    }
}

TEST_F(ControlHostTest, EventsReachTheParentsSinkMapWithTypedArguments)
{
    CWnd counter;
    ASSERT_TRUE(
        counter.CreateControl(kCounterClsid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), &m_host, kControlId));
    counter.SetProperty(DispCount, VT_I4, 5);
    BOOL processed = FALSE;
    counter.InvokeHelper(
        DispFire, DISPATCH_METHOD, VT_BOOL, &processed, reinterpret_cast<const BYTE*>(VTS_NONE));
    // The control raised its count only after the event, so the log shows 5.
    EXPECT_EQ(m_host.log, CallLog { Describe("changed", 5) });
    EXPECT_TRUE(processed); // written back through the by-reference argument

    // An event whose arguments do not fit the handler is not handled.
    VARIANT wrong[1];
    // An empty variant, and one argument where the handler takes two.
    VariantInit(&wrong[0]);
    EXPECT_FALSE(m_host.OnEvent(kControlId, EventChanged, wrong, 1));
    // No map entry has the id 102, so the lookup itself fails.
    EXPECT_FALSE(m_host.OnEvent(kControlId + 1, EventChanged, wrong, 1));
}

TEST_F(ControlHostTest, TheControlGoesWithItsWindow)
{
    CWnd counter;
    ASSERT_TRUE(
        counter.CreateControl(kCounterClsid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), &m_host, kControlId));
    EXPECT_EQ(CounterControl::s_alive, 1);
    counter.DestroyWindow();
    // The control held the site's event sink, and the site the control: both let go.
    EXPECT_EQ(CounterControl::s_alive, 0);
}

TEST_F(ControlHostTest, AHandlerMayDestroyTheControlThatIsCalling)
{
    CWnd counter;
    ASSERT_TRUE(
        counter.CreateControl(kCounterClsid, nullptr, WS_VISIBLE, CRect(0, 0, 50, 20), &m_host, kControlId));
    // Sets up the nested case: InvokeHelper calls Invoke, which fires the event, whose handler
    // destroys the control's window. Invoke then goes on to its second event and returns through
    // all of it.
    m_host.destroyOnChange = &counter;
    BOOL processed = FALSE;
    counter.InvokeHelper(
        DispFire, DISPATCH_METHOD, VT_BOOL, &processed, reinterpret_cast<const BYTE*>(VTS_NONE));
    EXPECT_EQ(counter.m_hWnd, nullptr);
    EXPECT_EQ(CounterControl::s_alive, 0); // the call kept it alive to its end, no longer
    EXPECT_FALSE(processed); // the sink no longer reached the parent for the second event
}

TEST_F(ControlHostTest, ATemplateItemNamingAClassIdIsMadeThroughTheHost)
{
    constexpr WORD kEditId = 2, kUnknownId = 7;
    TestTemplate t(WS_CHILD | DS_CONTROL, 120, 80, "");
    // Where a window class name would stand, two items carry a class id in text; one is registered
    // and one is not.
    t.Item(0x80, BS_PUSHBUTTON | WS_TABSTOP, 4, 4, 40, 14, IDOK)
        .Item(kCounterClsid, WS_TABSTOP, 4, 22, 60, 30, kControlId)
        .Item("{00000000-0000-0000-0000-000000000001}", WS_TABSTOP, 4, 54, 20, 10, kUnknownId)
        .Item(0x81, WS_BORDER | WS_TABSTOP, 70, 22, 40, 14, kEditId);
    auto* pDialog = new CCounterDialog;
    ASSERT_TRUE(pDialog->CreateIndirect(t.Get(), &m_host));

    CWnd* pCounter = pDialog->GetDlgItem(kControlId);
    ASSERT_NE(pCounter, nullptr);
    EXPECT_EQ(CounterControl::s_alive, 1);
    // Placed by the template in dialog units, in template order for the tab order.
    CRect rc(4, 22, 64, 52);
    ::MapDialogRect(pDialog->m_hWnd, &rc);
    CRect placed;
    pCounter->GetWindowRect(&placed);
    // GetWindowRect gives screen coordinates and the expected rectangle is in the dialog's own.
    // The item at 4, 22 with size 60 by 30 ends at 64, 52 in dialog units, and MapDialogRect has
    // made pixels of those.
    pDialog->ScreenToClient(&placed);
    EXPECT_EQ(placed, rc);
    EXPECT_EQ(pDialog->GetDlgItem(IDOK)->GetWindow(GW_HWNDNEXT), pCounter);
    // The unregistered item stood between these two in the template, so they become neighbours.
    EXPECT_EQ(pCounter->GetWindow(GW_HWNDNEXT), pDialog->GetDlgItem(kEditId));
    // A class that is not registered leaves its item out and the dialog standing.
    EXPECT_EQ(pDialog->GetDlgItem(kUnknownId), nullptr);

    // Called by dispatch id; its events reach the dialog's sink map.
    pCounter->SetProperty(DispCount, VT_I4, 3);
    BOOL processed = FALSE;
    pCounter->InvokeHelper(
        DispFire, DISPATCH_METHOD, VT_BOOL, &processed, reinterpret_cast<const BYTE*>(VTS_NONE));
    EXPECT_EQ(pDialog->log, CallLog { Describe("changed", 3) });

    // The window goes first and takes the control with it; the dialog object was made with new and
    // is deleted by the test.
    pDialog->DestroyWindow();
    delete pDialog;
    EXPECT_EQ(CounterControl::s_alive, 0);
}
