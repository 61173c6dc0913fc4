// VARIANT values: the kinds automation calls pass here, of which only strings own memory.
#include <win32/OleAuto.h>

#include <cstring>

void WINAPI VariantInit(VARIANTARG* pvarg)
{
    if (pvarg) {
        std::memset(pvarg, 0, sizeof *pvarg);
        pvarg->vt = VT_EMPTY;
    }
}

HRESULT WINAPI VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    if (pvarg->vt == VT_BSTR)
        SysFreeString(pvarg->bstrVal);
    VariantInit(pvarg);
    return S_OK;
}

HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    BSTR copy = nullptr;
    if (pvargSrc->vt == VT_BSTR && pvargSrc->bstrVal) {
        copy = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (!copy)
            return E_OUTOFMEMORY;
    }
    VariantClear(pvargDest);
    *pvargDest = *pvargSrc;
    if (pvargSrc->vt == VT_BSTR)
        pvargDest->bstrVal = copy;
    return S_OK;
}
