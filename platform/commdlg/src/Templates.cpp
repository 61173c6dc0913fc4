#include "Templates.h"

#include <win32/Resources.h>

namespace commdlg {

LPCDLGTEMPLATEA FindTemplate(HINSTANCE module, LPCSTR name)
{
    HRSRC resource = module ? FindResourceA(module, name, RT_DIALOG) : nullptr;
    HGLOBAL data = resource ? LoadResource(module, resource) : nullptr;
    return data ? static_cast<LPCDLGTEMPLATEA>(LockResource(data)) : nullptr;
}

} // namespace commdlg
