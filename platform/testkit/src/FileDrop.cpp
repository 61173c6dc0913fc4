// Files dropped on a window as a file manager drops them.
#include <testkit/FileDrop.h>

#include <platform/InputInjection.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ByteWriter.h>
#include <pravane/kernel/Guards.h>
#include <win32/CodePages.h>
#include <win32/Memory.h>
#include <win32/Messages.h>

#include <algorithm>

namespace testkit {

HDROP MakeDropBlock(POINT pt, bool nonClient, const std::vector<std::string>& paths, DropNames names)
{
    kernel::ByteWriter out;
    out.WriteU32LE(sizeof(DROPFILES));
    out.WriteU32LE(static_cast<uint32_t>(pt.x));
    out.WriteU32LE(static_cast<uint32_t>(pt.y));
    out.WriteU32LE(nonClient ? 1 : 0);
    out.WriteU32LE(names == DropNames::Wide ? 1 : 0);
    for (const std::string& path : paths) {
        if (names == DropNames::Narrow) {
            out.WriteBytes(std::span(reinterpret_cast<const uint8_t*>(path.data()), path.size()));
            out.WriteU8(0);
            continue;
        }
        const auto bytes = static_cast<int>(path.size());
        std::u16string wide(static_cast<size_t>(std::max(bytes, 1)), u'\0');
        const int units = MultiByteToWideChar(CP_ACP, 0, path.data(), bytes, wide.data(), bytes);
        wide.resize(static_cast<size_t>(std::max(units, 0)));
        out.WriteUtf16Z(wide);
    }
    if (names == DropNames::Wide)
        out.WriteU16LE(0);
    else
        out.WriteU8(0);

    kernel::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, out.Size()));
    if (!block)
        return nullptr;
    {
        const kernel::GlobalLockGuard lock(block.Get());
        std::copy(out.Bytes().begin(), out.Bytes().end(), lock.As<uint8_t>());
    }
    return static_cast<HDROP>(block.Detach());
}

HWND DropFiles(HWND hwnd, POINT pt, const std::vector<std::string>& paths, DropNames names)
{
    POINT screen = pt;
    ClientToScreen(hwnd, &screen);
    const HWND target = user::FileDropTarget(screen);
    if (!target)
        return nullptr;
    POINT at = screen;
    ScreenToClient(target, &at);
    RECT client {};
    GetClientRect(target, &client);
    const bool nonClient = !gdi::Contains(client, at);
    const HDROP block = MakeDropBlock(nonClient ? screen : at, nonClient, paths, names);
    if (!block)
        return nullptr;
    if (!PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) {
        DragFinish(block);
        return nullptr;
    }
    return target;
}

} // namespace testkit
