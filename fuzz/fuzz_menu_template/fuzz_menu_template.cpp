// Reads a menu template from a module's resources, standard or extended, builds the menu and
// walks what was built.
#include <pravane/user/ResourceRegistry.h>
#include <windows.h>

#include <cstdint>

namespace {

constexpr WORD kTemplateId = 1;

// One menu resource whose bytes each input replaces: the registry reads an entry's bytes and
// size when a resource is looked up, so the table is registered once.
user::ResourceEntry g_entry { nullptr, 4, nullptr, kTemplateId, nullptr, 0 }; // RT_MENU
[[maybe_unused]] const bool g_registered = user::RegisterModuleResources(&g_entry, 1);

void Walk(HMENU menu, int depth)
{
    char text[64];
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (HMENU popup = GetSubMenu(menu, i); popup && depth < 32)
            Walk(popup, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_entry.data = data;
    g_entry.size = static_cast<DWORD>(size);
    if (HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplateId))) {
        Walk(menu, 0);
        DestroyMenu(menu);
    }
    return 0;
}
