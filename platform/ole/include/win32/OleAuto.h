// Automation strings and values, and class ids in their text form.
#pragma once

#include <win32/OleTypes.h>

// A BSTR of `ui` characters copied from `strIn` (or zeroed when it is null); null when memory
// runs out or the length cannot be stored.
PLATFORM_API BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
PLATFORM_API BSTR WINAPI SysAllocString(const OLECHAR* psz);
PLATFORM_API void WINAPI SysFreeString(BSTR bstrString);
// Characters, as stored in front of the text (embedded NULs count); 0 for null.
PLATFORM_API UINT WINAPI SysStringLen(BSTR pbstr);
PLATFORM_API UINT WINAPI SysStringByteLen(BSTR bstr);

PLATFORM_API void WINAPI VariantInit(VARIANTARG* pvarg);
// Frees what the value owns (a string) and leaves it empty.
PLATFORM_API HRESULT WINAPI VariantClear(VARIANTARG* pvarg);
// A deep copy: the destination is cleared first and gets a string of its own.
PLATFORM_API HRESULT WINAPI VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hexadecimal digits of either case; CO_E_CLASSSTRING
// for anything else.
PLATFORM_API HRESULT WINAPI CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid);
// Writes the braced form with upper-case digits; the characters written with the NUL, or 0 when
// `cchMax` is below 39.
PLATFORM_API int WINAPI StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax);
