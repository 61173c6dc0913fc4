// The size a combo box's drop-down list needs to show its items.
#include <jv32/Services.h>

#include <pravane/gdi/Guards.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/user/Guards.h>
#include <win32/Controls.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMeasuredLength = 127;
constexpr LRESULT kLongestItem = 0xFFFF;

} // namespace

int GetComboSize(HWND combo, SIZE* out, int count)
{
    return kernel::ExportBoundary(0, [&]() -> int {
        RECT rc;
        if (!IsWindow(combo) || !GetWindowRect(combo, &rc))
            return 0;
        const LONG width = rc.right - rc.left;
        const LONG height = rc.bottom - rc.top;
        const int items = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        SIZE size { width, height };
        if (items > 0) {
            // The combo box's own font measures its items.
            const user::WindowDC dc(combo);
            const gdi::ScopedSelect font(
                dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0)));
            const int measured = count > 1 ? std::min(count, items) : items;
            LONG widest = 0;
            LONG heights = 0;
            for (int i = 0; i < measured; ++i) {
                // Ask for the length first, so a long item cannot overflow; only its start is measured.
                LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
                if (length < 0 || length > kLongestItem)
                    continue;
                std::string item(static_cast<size_t>(length) + 1, '\0');
                if (SendMessageA(
                        combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))
                    < 0)
                    continue;
                const int measuredLength
                    = static_cast<int>(std::min(std::strlen(item.c_str()), kMeasuredLength));
                SIZE extent {};
                GetTextExtentPoint32A(dc.Get(), item.c_str(), measuredLength, &extent);
                widest = std::max(widest, extent.cx);
                heights += extent.cy;
            }
            SIZE blank {};
            GetTextExtentPoint32A(dc.Get(), " ", 1, &blank);
            size.cx = widest + blank.cx + GetSystemMetrics(SM_CXVSCROLL) + 3 * GetSystemMetrics(SM_CXBORDER);
            size.cy = height + heights + 3 * GetSystemMetrics(SM_CYBORDER);
        }
        if (out)
            *out = size;
        return height;
    });
}
