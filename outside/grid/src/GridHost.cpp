// The grid as a container sees it: a COM object made by class id through the class registry,
// its properties got and put by dispatch id, its window made in the container's parent and its
// events handed to the container's sink as VARIANTs.
#include "GridWindow.h"

#include <pravane/grid/Grid.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/ole/AnsiText.h>
#include <pravane/ole/ClassRegistry.h>
#include <pravane/ole/WindowedControl.h>

#include <win32/OleAuto.h>

#include <algorithm>
#include <optional>

namespace outside {
namespace {

// A container may pass the value itself or a reference to another VARIANT, and one level of that
// reference is followed here. A null reference comes back as it is, and its type then fails the
// callers' type checks. The result points into the argument or what it refers to, so it must not
// outlive the call.
const VARIANT& ValueOf(const VARIANT& v)
{
    return v.vt == (VT_VARIANT | VT_BYREF) && v.pvarVal ? *v.pvarVal : v;
}

// Takes whole numbers of 32, 16 or 8 bits and booleans, and converts nothing else: a string, a
// floating value or a null gives no number, which the callers turn into DISP_E_TYPEMISMATCH.
std::optional<LONG> NumberArg(const VARIANT& arg)
{
    const VARIANT& v = ValueOf(arg);
    switch (v.vt) {
    case VT_I4:
        return v.lVal;
    case VT_I2:
        return v.iVal;
    case VT_UI1:
        return v.bVal;
    case VT_BOOL:
        // VARIANT_TRUE is -1, so truth is brought to 1 before it is used as a number.
        return v.boolVal != VARIANT_FALSE ? 1 : 0;
    default:
        return std::nullopt;
    }
}

// The object faces both ways: Invoke carries the container's calls to the GridControl, and the
// GridEvents overrides carry the control's events out through Fire. The control is looked up from
// the window on each call instead of being kept, because the window can go before the object does.
class HostedGrid final
    : public ole::WindowedControl<GridEvents, GridControl, CreateGridWindow, GridFromWindow> {
public:
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
        VARIANT* pVarResult, EXCEPINFO*, UINT*) override
    {
        return kernel::ExportBoundary(E_OUTOFMEMORY, [&]() -> HRESULT {
            // This check comes first because the branches below dereference pDispParams.
            if (const HRESULT hr = CheckCall(riid, wFlags, pDispParams); FAILED(hr))
                return hr;
            GridControl* grid = ControlOfWindow();
            if (!grid)
                return E_FAIL; // the window went away before its object
            // A handler of an event the call raises may drop the container's reference.
            const ole::ComPtr<IDispatch> self(this);
            if (wFlags & DISPATCH_PROPERTYPUT)
                return PutProperty(*grid, dispIdMember, *pDispParams);
            // Late-bound callers often set the get and method bits together, since their syntax
            // cannot tell the two apart, so either bit reads the property.
            if (wFlags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))
                return GetProperty(*grid, dispIdMember, *pDispParams, pVarResult);
            return DISP_E_MEMBERNOTFOUND;
        });
    }

private:
    // These properties take a row or column number: one argument to get, two to put. GetProperty
    // and PutProperty both rely on this to count arguments, so a new indexed property has to be
    // added here as well as to their switches.
    static bool Indexed(DISPID dispid)
    {
        return dispid == GridDispRowHeight || dispid == GridDispColWidth || dispid == GridDispRowPos
            || dispid == GridDispColPos;
    }

    // A caller that wants no result may pass null and still gets S_OK. VariantInit is used, not
    // VariantClear, because the result may arrive uninitialised and must not be freed.
    static HRESULT Short(VARIANT* pResult, int value)
    {
        if (pResult) {
            VariantInit(pResult);
            pResult->vt = VT_I2;
            pResult->iVal = static_cast<SHORT>(value);
        }
        return S_OK;
    }

    static HRESULT Long(VARIANT* pResult, LONG value)
    {
        if (pResult) {
            VariantInit(pResult);
            pResult->vt = VT_I4;
            pResult->lVal = value;
        }
        return S_OK;
    }

    HRESULT GetProperty(GridControl& grid, DISPID dispid, const DISPPARAMS& params, VARIANT* pResult)
    {
        const GridModel& model = grid.Model();
        if (Indexed(dispid)) {
            const std::optional<LONG> index
                = params.cArgs == 1 ? NumberArg(Argument(params, 0)) : std::nullopt;
            // An empty index means either a wrong count or a wrong type, so the count is looked at
            // again to pick the error.
            if (!index)
                return params.cArgs == 1 ? DISP_E_TYPEMISMATCH : DISP_E_BADPARAMCOUNT;
            const bool row = dispid == GridDispRowHeight || dispid == GridDispRowPos;
            // The model reads its size vectors without a bounds check, so the index has to be
            // checked here. Index 0, the fixed row or column, is valid.
            if (*index < 0 || *index >= (row ? model.Rows() : model.Cols()))
                return DISP_E_BADINDEX;
            const int i = static_cast<int>(*index);
            switch (dispid) {
            case GridDispRowHeight:
                return Long(pResult, model.RowHeight(i));
            case GridDispColWidth:
                return Long(pResult, model.ColWidth(i));
            case GridDispRowPos:
                // Positions follow the scrolling, so this is negative for a row scrolled above the
                // top by more than the fixed row's height.
                return Long(pResult, model.RowTop(i) * kGridTwipsPerPixel);
            default:
                return Long(pResult, model.ColLeft(i) * kGridTwipsPerPixel);
            }
        }
        if (params.cArgs != 0)
            return DISP_E_BADPARAMCOUNT;
        const GridRange& sel = model.Selection();
        switch (dispid) {
        case GridDispText:
            if (pResult) {
                VariantInit(pResult);
                pResult->vt = VT_BSTR;
                // The caller owns the new string and frees it. If the allocation fails, the result
                // still holds a null BSTR, which is a valid empty string and can be cleared as
                // usual.
                pResult->bstrVal = ole::BstrFromAnsi(model.Text(model.Current()));
                if (!pResult->bstrVal)
                    return E_OUTOFMEMORY;
            }
            return S_OK;
        case GridDispRows:
            return Short(pResult, model.Rows());
        case GridDispCols:
            return Short(pResult, model.Cols());
        case GridDispHighLow:
            return Short(pResult, grid.HighLow());
        case GridDispRow:
            return Short(pResult, model.Current().row);
        case GridDispCol:
            return Short(pResult, model.Current().col);
        case GridDispScrollBars:
            return Long(pResult, static_cast<LONG>(grid.ScrollBars()));
        // The model keeps the bounds sorted, so start is never greater than end, even when the
        // anchor lies below or to the right of the extent.
        case GridDispSelStartRow:
            return Short(pResult, sel.row1);
        case GridDispSelEndRow:
            return Short(pResult, sel.row2);
        case GridDispSelStartCol:
            return Short(pResult, sel.col1);
        case GridDispSelEndCol:
            return Short(pResult, sel.col2);
        case GridDispFlag:
            if (pResult) {
                VariantInit(pResult);
                pResult->vt = VT_BOOL;
                pResult->boolVal = grid.Flag() ? VARIANT_TRUE : VARIANT_FALSE;
            }
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    HRESULT PutProperty(GridControl& grid, DISPID dispid, const DISPPARAMS& params)
    {
        const UINT wanted = Indexed(dispid) ? 2 : 1;
        if (params.cArgs != wanted)
            return DISP_E_BADPARAMCOUNT;
        // The new value is the last argument, the index (if any) the first.
        const VARIANT& value = ValueOf(Argument(params, wanted - 1));
        // Text is handled before NumberArg, which would refuse a string. A number put to the text
        // is refused too, not converted.
        if (dispid == GridDispText) {
            if (value.vt != VT_BSTR)
                return DISP_E_TYPEMISMATCH;
            grid.SetText(ole::AnsiFromBstr(value.bstrVal));
            return S_OK;
        }
        const std::optional<LONG> number = NumberArg(value);
        if (!number)
            return DISP_E_TYPEMISMATCH;
        if (Indexed(dispid)) {
            const std::optional<LONG> index = NumberArg(Argument(params, 0));
            if (!index)
                return DISP_E_TYPEMISMATCH;
            // Clamping keeps a bad index bad: valid ones run from 0 to at most kGridMaxCount - 1,
            // so both limits lie outside the grid and are refused later.
            const int i = static_cast<int>(std::clamp<LONG>(*index, -1, kGridMaxCount));
            switch (dispid) {
            case GridDispRowHeight:
                return grid.SetRowHeight(i, *number) ? S_OK : DISP_E_BADINDEX;
            case GridDispColWidth:
                return grid.SetColWidth(i, *number) ? S_OK : DISP_E_BADINDEX;
            default:
                return DISP_E_MEMBERNOTFOUND; // positions follow from the sizes
            }
        }
        // The upper limit is one more than for an index, because kGridMaxCount itself is a valid
        // count and a larger number must not be clamped into it. Only the counts and the current
        // row and column use n; the other properties read the number as it came.
        const int n = static_cast<int>(std::clamp<LONG>(*number, -1, kGridMaxCount + 1));
        switch (dispid) {
        case GridDispRows:
            return grid.SetRows(n) ? S_OK : E_INVALIDARG;
        case GridDispCols:
            return grid.SetCols(n) ? S_OK : E_INVALIDARG;
        case GridDispHighLow:
            grid.SetHighLow(static_cast<short>(*number));
            return S_OK;
        case GridDispRow:
            return grid.SetRow(n) ? S_OK : E_INVALIDARG;
        case GridDispCol:
            return grid.SetCol(n) ? S_OK : E_INVALIDARG;
        case GridDispScrollBars:
            return grid.SetScrollBars(*number) ? S_OK : E_INVALIDARG;
        case GridDispFlag:
            grid.SetFlag(*number != 0);
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

    // Events, as VARIANTs in the order of the event's parameters.
    void RowColChange() override { Fire(GridEventRowColChange, nullptr, 0); }
    void DblClick() override { Fire(GridEventDblClick, nullptr, 0); }
    void MouseDown(short button, short shift, LONG x, LONG y) override
    {
        // The values are plain integers that own no memory, so the array can leave the stack
        // without VariantClear.
        VARIANT args[4] = {};
        args[0].vt = VT_I2, args[0].iVal = button;
        args[1].vt = VT_I2, args[1].iVal = shift;
        args[2].vt = VT_I4, args[2].lVal = x;
        args[3].vt = VT_I4, args[3].lVal = y;
        Fire(GridEventMouseDown, args, 4);
    }
    void KeyDown(short keyCode, short shift) override
    {
        VARIANT args[2] = {};
        args[0].vt = VT_I2, args[0].iVal = keyCode;
        args[1].vt = VT_I2, args[1].iVal = shift;
        Fire(GridEventKeyDown, args, 2);
    }
};

// Linking the library is enough for containers to find the control by its class id.
[[maybe_unused]] const bool kGridRegistered = RegisterGridControl();

} // namespace

// Runs during static initialisation, through kGridRegistered. It gives false when the class id
// text does not parse, in which case no factory is made, or when the registration fails.
bool RegisterGridControl()
{
    return kernel::ExportBoundary(false, [] {
        CLSID clsid;
        return ole::ClsidFromAnsi(kGridClsid, clsid)
            && SUCCEEDED(
                ole::RegisterClassFactory(clsid, ole::MakeObject<ole::ClassFactory<HostedGrid>>().Get()));
    });
}

} // namespace outside
