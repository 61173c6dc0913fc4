// Files dropped from a file manager: the window that takes a drop and the reading of HDROP
// blocks, which come from outside and are read only within their GlobalSize.
#include <win32/FileDrop.h>

#include <platform/InputInjection.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Guards.h>
#include <win32/CodePages.h>
#include <win32/Memory.h>
#include <win32/Window.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <string>

namespace {

constexpr UINT kCountQuery = 0xFFFFFFFF;

struct DropHead {
    uint32_t namesOffset = 0;
    POINT pt {};
    bool nonClient = false;
    bool wide = false;
};

std::optional<DropHead> ReadDropHead(std::span<const std::byte> block)
{
    kernel::ByteReader in(block);
    DropHead head;
    uint32_t nonClient = 0, wide = 0;
    if (!in.ReadU32LE(head.namesOffset) || !in.ReadS32LE(head.pt.x) || !in.ReadS32LE(head.pt.y)
        || !in.ReadU32LE(nonClient) || !in.ReadU32LE(wide))
        return std::nullopt;
    head.nonClient = nonClient != 0;
    head.wide = wide != 0;
    return head;
}

// One name of a block in the block's own form: narrow bytes or UTF-16 units.
struct DropName {
    std::string narrow;
    std::u16string wide;
};

struct NameScan {
    UINT count = 0;
    std::optional<DropName> wanted;
};

// Walks the names up to the empty one that ends them. A name that the block's end cuts off is
// not counted: it may be the front of a longer path. Names cannot start inside the head.
NameScan ScanNames(std::span<const std::byte> block, UINT index)
{
    NameScan scan;
    const std::optional<DropHead> head = ReadDropHead(block);
    if (!head || head->namesOffset < sizeof(DROPFILES) || head->namesOffset >= block.size())
        return scan;
    kernel::ByteReader in(block.subspan(head->namesOffset));
    for (;;) {
        DropName name;
        bool ended = false;
        if (head->wide) {
            uint16_t unit = 0;
            while (in.ReadU16LE(unit) && !(ended = unit == 0))
                name.wide.push_back(static_cast<char16_t>(unit));
        } else {
            uint8_t byte = 0;
            while (in.ReadU8(byte) && !(ended = byte == 0))
                name.narrow.push_back(static_cast<char>(byte));
        }
        if (!ended || (name.wide.empty() && name.narrow.empty()))
            return scan;
        if (scan.count == index)
            scan.wanted = std::move(name);
        ++scan.count;
    }
}

std::string ToNarrow(const DropName& name)
{
    if (!name.wide.empty() && name.wide.size() <= INT_MAX / 2) {
        const auto units = static_cast<int>(name.wide.size());
        const int bytes
            = WideCharToMultiByte(CP_ACP, 0, name.wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<size_t>(std::max(bytes, 0)), '\0');
        WideCharToMultiByte(CP_ACP, 0, name.wide.data(), units, out.data(), bytes, nullptr, nullptr);
        return out;
    }
    return name.narrow;
}

std::u16string ToWide(const DropName& name)
{
    if (!name.narrow.empty() && name.narrow.size() <= INT_MAX) {
        const auto bytes = static_cast<int>(name.narrow.size());
        const int units = MultiByteToWideChar(CP_ACP, 0, name.narrow.data(), bytes, nullptr, 0);
        std::u16string out(static_cast<size_t>(std::max(units, 0)), u'\0');
        MultiByteToWideChar(CP_ACP, 0, name.narrow.data(), bytes, out.data(), units);
        return out;
    }
    return name.wide;
}

// How much of `text` fits in a buffer of `cch` characters with its terminator, without
// splitting a double-byte character or a surrogate pair.
size_t FittingLength(const std::string& text, UINT cch)
{
    const size_t room = std::min<size_t>(text.size(), cch - 1);
    size_t fits = 0;
    while (fits < room) {
        const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[fits])) ? 2 : 1;
        if (fits + step > room)
            break;
        fits += step;
    }
    return fits;
}

size_t FittingLength(const std::u16string& text, UINT cch)
{
    size_t fits = std::min<size_t>(text.size(), cch - 1);
    if (fits > 0 && fits < text.size() && text[fits - 1] >= 0xD800 && text[fits - 1] <= 0xDBFF)
        --fits;
    return fits;
}

template <class Text, class Char>
UINT Answer(const Text& text, Char* buffer, UINT cch)
{
    if (!buffer)
        return static_cast<UINT>(std::min<size_t>(text.size(), UINT_MAX - 1));
    if (cch == 0)
        return 0;
    const size_t length = FittingLength(text, cch);
    std::copy_n(text.data(), length, buffer);
    buffer[length] = 0;
    return static_cast<UINT>(length);
}

// Runs `read` over the block's bytes while it is locked; `failure` when it cannot be locked.
template <class R, class Read>
R WithDropBytes(HDROP hDrop, R failure, Read&& read)
{
    const kernel::GlobalLockGuard lock(hDrop);
    if (!lock)
        return failure;
    const std::span<const std::byte> block(lock.As<const std::byte>(), GlobalSize(hDrop));
    return read(block);
}

template <class Char, class Convert>
UINT QueryFile(HDROP hDrop, UINT iFile, Char* lpszFile, UINT cch, Convert&& convert)
{
    return kernel::ExportBoundary(0u, [&] {
        return WithDropBytes(hDrop, 0u, [&](std::span<const std::byte> block) -> UINT {
            NameScan scan = ScanNames(block, iFile);
            if (iFile == kCountQuery)
                return scan.count;
            if (!scan.wanted)
                return 0;
            return Answer(convert(*scan.wanted), lpszFile, cch);
        });
    });
}

bool AcceptsFiles(HWND hwnd)
{
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0;
}

} // namespace

void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    if (!IsWindow(hWnd))
        return;
    DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_EXSTYLE));
    exStyle = fAccept ? exStyle | WS_EX_ACCEPTFILES : exStyle & ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
    SetWindowLongA(hWnd, GWL_EXSTYLE, static_cast<LONG>(exStyle));
}

UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    return QueryFile(hDrop, iFile, lpszFile, cch, ToNarrow);
}

UINT WINAPI DragQueryFileW(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch)
{
    return QueryFile(hDrop, iFile, lpszFile, cch, ToWide);
}

BOOL WINAPI DragQueryPoint(HDROP hDrop, LPPOINT ppt)
{
    if (!ppt)
        return FALSE;
    return WithDropBytes(hDrop, FALSE, [&](std::span<const std::byte> block) -> BOOL {
        const std::optional<DropHead> head = ReadDropHead(block);
        if (!head)
            return FALSE;
        *ppt = head->pt;
        return head->nonClient ? FALSE : TRUE;
    });
}

void WINAPI DragFinish(HDROP hDrop)
{
    GlobalFree(hDrop);
}

namespace user {

HWND FileDropTarget(POINT screenPt)
{
    HWND target = WindowFromPoint(screenPt);
    while (target && !AcceptsFiles(target))
        target = GetAncestor(target, GA_PARENT);
    if (!target || target == GetDesktopWindow())
        return nullptr;
    // A disabled window (the owner of a modal dialog) takes no drop, nor do its children.
    for (HWND h = target; h && h != GetDesktopWindow(); h = GetAncestor(h, GA_PARENT))
        if (!IsWindowEnabled(h))
            return nullptr;
    return target;
}

} // namespace user
