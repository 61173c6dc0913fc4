// Menus built from menu templates, the standard form and the extended one, through the
// ordinary menu calls. Templates are read within their size: a damaged one builds nothing.
#include <win32/CodePages.h>
#include <win32/Menus.h>
#include <win32/Resources.h>
#include <win32/WinError.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr WORD kLastItem = 0x80;
constexpr WORD kExtendedPopup = 0x01;
constexpr int kMaxDepth = 16;
// What the menu calls take of an item's template flags, its extended type and its state.
constexpr UINT kStandardFlags
    = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kExtendedTypes = MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP;
constexpr UINT kExtendedStates = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT;

class TemplateReader {
public:
    TemplateReader(const BYTE* bytes, size_t size)
        : m_bytes(bytes)
        , m_size(size)
    {
    }

    std::optional<WORD> Word()
    {
        if (m_size - m_pos < 2)
            return std::nullopt;
        const WORD value = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return value;
    }

    std::optional<DWORD> Dword()
    {
        const std::optional<WORD> low = Word();
        const std::optional<WORD> high = low ? Word() : std::nullopt;
        if (!high)
            return std::nullopt;
        return *low | (static_cast<DWORD>(*high) << 16);
    }

    // Zero-terminated UTF-16 text, given back in the ANSI code page.
    std::optional<std::string> Text()
    {
        std::u16string wide;
        for (;;) {
            const std::optional<WORD> unit = Word();
            if (!unit)
                return std::nullopt;
            if (*unit == 0)
                break;
            wide += static_cast<char16_t>(*unit);
        }
        if (wide.empty())
            return std::string();
        const int length = static_cast<int>(wide.size());
        const auto* source = reinterpret_cast<LPCWSTR>(wide.data());
        const int needed = WideCharToMultiByte(CP_ACP, 0, source, length, nullptr, 0, nullptr, nullptr);
        if (needed <= 0)
            return std::nullopt;
        std::string text(static_cast<size_t>(needed), '\0');
        WideCharToMultiByte(CP_ACP, 0, source, length, text.data(), needed, nullptr, nullptr);
        return text;
    }

    bool AlignToDword()
    {
        const size_t aligned = (m_pos + 3) & ~size_t { 3 };
        if (aligned > m_size)
            return false;
        m_pos = aligned;
        return true;
    }

    bool Skip(size_t bytes)
    {
        if (m_size - m_pos < bytes)
            return false;
        m_pos += bytes;
        return true;
    }

private:
    const BYTE* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
};

// Destroys a menu under construction unless it is handed over.
class MenuGuard {
public:
    explicit MenuGuard(HMENU menu)
        : m_menu(menu)
    {
    }
    ~MenuGuard()
    {
        if (m_menu)
            DestroyMenu(m_menu);
    }
    MenuGuard(const MenuGuard&) = delete;
    MenuGuard& operator=(const MenuGuard&) = delete;
    HMENU Get() const { return m_menu; }
    HMENU Release() { return std::exchange(m_menu, nullptr); }

private:
    HMENU m_menu;
};

bool AppendItems(TemplateReader& in, HMENU menu, bool extended, int depth);

// Appends a popup whose items follow in the template.
bool AppendPopup(
    TemplateReader& in, HMENU menu, UINT flags, const std::string& text, bool extended, int depth)
{
    MenuGuard popup(CreatePopupMenu());
    if (!popup.Get() || !AppendItems(in, popup.Get(), extended, depth + 1))
        return false;
    if (!AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), text.c_str()))
        return false;
    popup.Release();
    return true;
}

bool AppendItems(TemplateReader& in, HMENU menu, bool extended, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        UINT flags = 0;
        DWORD id = 0;
        bool popup = false;
        WORD itemFlags = 0;
        std::optional<std::string> text;
        if (extended) {
            const std::optional<DWORD> type = in.Dword();
            const std::optional<DWORD> state = type ? in.Dword() : std::nullopt;
            const std::optional<DWORD> itemId = state ? in.Dword() : std::nullopt;
            const std::optional<WORD> word = itemId ? in.Word() : std::nullopt;
            text = word ? in.Text() : std::nullopt;
            if (!text || !in.AlignToDword() || (*word & kExtendedPopup && !in.Skip(4))) // a popup's help id
                return false;
            flags = (*type & kExtendedTypes) | (*state & kExtendedStates);
            id = *itemId;
            popup = *word & kExtendedPopup;
            itemFlags = *word;
        } else {
            const std::optional<WORD> word = in.Word();
            if (!word)
                return false;
            popup = *word & MF_POPUP;
            if (!popup) {
                const std::optional<WORD> itemId = in.Word();
                if (!itemId)
                    return false;
                id = *itemId;
            }
            text = in.Text();
            if (!text)
                return false;
            flags = *word & kStandardFlags;
            // An item with no id, no text and no flags is how the template writes a separator.
            if (!popup && id == 0 && text->empty() && flags == 0)
                flags = MF_SEPARATOR;
            itemFlags = *word;
        }
        const bool appended = popup
            ? AppendPopup(in, menu, flags, *text, extended, depth)
            : AppendMenuA(menu, flags, id, (flags & MF_SEPARATOR) ? nullptr : text->c_str());
        if (!appended)
            return false;
        if (itemFlags & kLastItem)
            return true;
    }
}

HMENU BuildMenu(const BYTE* bytes, size_t size)
{
    TemplateReader in(bytes, size);
    const std::optional<WORD> version = in.Word();
    const std::optional<WORD> offset = version ? in.Word() : std::nullopt;
    if (!offset || *version > 1 || !in.Skip(*offset)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    MenuGuard menu(CreateMenu());
    if (!menu.Get() || !AppendItems(in, menu.Get(), *version == 1, 0)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu.Release();
}

} // namespace

HMENU WINAPI LoadMenuIndirectA(const void* lpMenuTemplate)
{
    if (!lpMenuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The caller vouches for the template; it is read up to its last item's end mark.
    return BuildMenu(static_cast<const BYTE*>(lpMenuTemplate), std::numeric_limits<size_t>::max() / 2);
}

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    HRSRC found = FindResourceA(hInstance, lpMenuName, RT_MENU);
    if (!found)
        return nullptr;
    const void* bytes = LockResource(LoadResource(hInstance, found));
    return bytes ? BuildMenu(static_cast<const BYTE*>(bytes), SizeofResource(hInstance, found)) : nullptr;
}
