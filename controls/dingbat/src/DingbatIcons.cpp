// Looking up the picker's icons along the resource chain and its names in its own strings.
#include "DingbatIcons.h"

#include "LibraryModule.h"

#include <classlib/WinApp.h>

namespace dingbat {

bool IsIcon(int index)
{
    return index >= 0 && index < kIconCount;
}

HICON LoadDingbatIcon(int index)
{
    if (!IsIcon(index))
        return nullptr;
    LPCSTR name = MAKEINTRESOURCEA(kFirstIcon + index);
    HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
    return module ? LoadIconA(module, name) : nullptr;
}

std::string NameString(UINT id)
{
    std::string text = g_module.Text(id);
    if (text.size() > kLongestName)
        text.resize(kLongestName);
    return text;
}

} // namespace dingbat
