// Reads a dialog template from a module's resources, as the dialog calls do, and makes the
// dialog and its controls from it.
#include <pravane/user/ResourceRegistry.h>
#include <windows.h>

#include <cstdint>

namespace {

constexpr WORD kTemplateId = 1;

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG;
}

// One dialog resource whose bytes each input replaces: the registry reads an entry's bytes
// and size when a resource is looked up, so the table is registered once.
user::ResourceEntry g_entry { nullptr, 5, nullptr, kTemplateId, nullptr, 0 }; // RT_DIALOG
[[maybe_unused]] const bool g_registered = user::RegisterModuleResources(&g_entry, 1);

} // namespace

// Fontconfig loses track of a few blocks while loading its configuration, the first time a
// dialog font is realized; they are not the layer's. The unwinder cannot see past fontconfig's
// frames (it keeps no frame pointers), so only a rule on its module matches them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_entry.data = data;
    g_entry.size = static_cast<DWORD>(size);
    if (HWND dialog = CreateDialogParamA(
            GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplateId), nullptr, DialogProc, 0))
        DestroyWindow(dialog);
    return 0;
}
