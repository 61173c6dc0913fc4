// IDispatch for objects that are called by dispatch id alone, as hosted controls are.
#pragma once

#include <pravane/ole/ComObject.h>

namespace ole {

// An object offering IDispatch and Others, without type information or member names: callers
// know the dispatch ids. The object's class implements Invoke.
template <class... Others>
class DispatchObject : public ComObject<IDispatch, Others...> {
public:
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_INVALIDARG;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
    {
        if (ppTInfo)
            *ppTInfo = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR*, UINT cNames, LCID, DISPID* rgDispId) override
    {
        if (!(riid == IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        for (UINT i = 0; rgDispId && i < cNames; ++i)
            rgDispId[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

protected:
    // What every Invoke checks first: riid is IID_NULL, the arguments are there for their
    // count, and the only named argument is a property put's value.
    static HRESULT CheckCall(REFIID riid, WORD wFlags, const DISPPARAMS* pDispParams)
    {
        if (!(riid == IID_NULL))
            return DISP_E_UNKNOWNINTERFACE;
        if (!pDispParams || (pDispParams->cArgs && !pDispParams->rgvarg))
            return E_INVALIDARG;
        if (pDispParams->cNamedArgs == 0)
            return S_OK;
        const bool putValue = (wFlags & DISPATCH_PROPERTYPUT) && pDispParams->cNamedArgs == 1
            && pDispParams->rgdispidNamedArgs && pDispParams->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
        return putValue ? S_OK : DISP_E_NONAMEDARGS;
    }
    // The argument at a position in the member's declaration; DISPPARAMS holds them last first.
    static VARIANT& Argument(const DISPPARAMS& params, UINT position)
    {
        return params.rgvarg[params.cArgs - 1 - position];
    }
};

} // namespace ole
