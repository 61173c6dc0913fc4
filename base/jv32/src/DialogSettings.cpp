// Settings under a dialog's own key "Dialogs\<dialog>", and the dialog's screen position.
#include <jv32/Settings.h>

#include "RegistryAccess.h"
#include "WindowPlacement.h"

#include <win32/User.h>

#include <pravane/gdi/Rects.h>

using jv32::kDialogKeyBufferSize;
using jv32::MakeDialogKey;

namespace {

constexpr char kPositionValue[] = "Position";

// Runs `access` with the dialog's key name, or fails when the name does not fit.
template <class Access>
int WithDialogKey(const char* dialog, Access access)
{
    char key[kDialogKeyBufferSize];
    return MakeDialogKey(dialog, key) ? access(key) : 0;
}

} // namespace

int WriteDialogKey(const char* dialog, const char* value, void* data, ULONG size, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, data, size); });
}

int WriteDialogKey(const char* dialog, const char* value, ULONG number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, number); });
}

int WriteDialogKey(const char* dialog, const char* value, int number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, number); });
}

int WriteDialogKey(const char* dialog, const char* value, float number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, number); });
}

int WriteDialogKey(const char* dialog, const char* value, double number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, number); });
}

int WriteDialogKey(const char* dialog, const char* value, const char* text, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, text); });
}

int WriteDialogKey(const char* dialog, const char* value, const char* buffer, int length, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, buffer, length); });
}

int WriteDialogKey(const char* dialog, const char* value, RECT rect, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, rect); });
}

int WriteDialogKey(const char* dialog, const char* value, POINT point, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return WriteKey(root, key, value, point); });
}

int ReadDialogKey(const char* dialog, const char* value, char* buffer, ULONG size, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, buffer, size); });
}

int ReadDialogKey(const char* dialog, const char* value, char* buffer, ULONG size, int unused, ULONG root)
{
    return WithDialogKey(
        dialog, [&](const char* key) { return ReadKey(root, key, value, buffer, size, unused); });
}

int ReadDialogKey(
    const char* dialog, const char* value, void* buffer, ULONG size, ULONG& unchanged, ULONG root)
{
    return WithDialogKey(
        dialog, [&](const char* key) { return ReadKey(root, key, value, buffer, size, unchanged); });
}

int ReadDialogKey(const char* dialog, const char* value, POINT& point, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, point); });
}

int ReadDialogKey(const char* dialog, const char* value, double& number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, number); });
}

int ReadDialogKey(const char* dialog, const char* value, float& number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, number); });
}

int ReadDialogKey(const char* dialog, const char* value, int& number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, number); });
}

int ReadDialogKey(const char* dialog, const char* value, ULONG& number, ULONG root)
{
    return WithDialogKey(dialog, [&](const char* key) { return ReadKey(root, key, value, number); });
}

int DeleteDialogKey(const char* dialog, const char* value, ULONG root)
{
    return WithDialogKey(
        dialog, [&](const char* key) { return jv32::DeleteValue(root, key, value) ? 1 : 0; });
}

int SaveDialogPosition(const char* dialog, HWND window)
{
    RECT rc;
    if (!GetWindowRect(window, &rc))
        return 0;
    return WriteDialogKey(dialog, kPositionValue, POINT { rc.left, rc.top }, HKEY_PRODUCT_USER);
}

int RestoreDialogPosition(const char* dialog, HWND window)
{
    RECT rc;
    POINT saved;
    if (!GetWindowRect(window, &rc) || !ReadDialogKey(dialog, kPositionValue, saved, HKEY_PRODUCT_USER))
        return 0;
    // A position saved on a larger screen would leave the dialog where nobody can reach it.
    POINT onScreen = jv32::KeepOnScreen(saved, gdi::Width(rc), gdi::Height(rc));
    return jv32::PlaceWindow(window, onScreen, jv32::ApplySize::No) ? 1 : 0;
}
