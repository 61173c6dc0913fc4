// Page templates: found by record, read up to their caption, and made into child windows.
#include "PropertySheetPages.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <win32/CodePages.h>
#include <win32/Resources.h>
#include <windows.h>

#include <span>

namespace comctl {

namespace {

// A template in memory comes without its size; no page template is near this large.
constexpr size_t kIndirectTemplateBound = 1 << 20;
constexpr size_t kMaxNameUnits = 256;

// A menu or class field: nothing, an ordinal, or a name.
bool SkipNameOrOrdinal(kernel::ByteReader& in)
{
    WORD first = 0;
    if (!in.ReadU16LE(first))
        return false;
    if (first == 0)
        return true;
    if (first == 0xFFFF) {
        WORD ordinal = 0;
        return in.ReadU16LE(ordinal);
    }
    std::u16string rest;
    return in.ReadUtf16Z(rest, kMaxNameUnits);
}

std::string AnsiOf(const std::u16string& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    std::string out(static_cast<size_t>(length) * 2, '\0');
    const int written = WideCharToMultiByte(
        CP_ACP, 0, text.data(), length, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

// Size and caption from the standard or the extended header.
bool ReadHeader(std::span<const std::byte> bytes, PageTemplateInfo& info)
{
    kernel::ByteReader in(bytes);
    WORD first = 0, second = 0;
    if (!in.ReadU16LE(first) || !in.ReadU16LE(second))
        return kernel::Corrupt("page template cut short");
    const bool extended = first == 1 && second == 0xFFFF;
    // Extended: help id, extended style, style; standard: the rest of the style, extended style.
    if (!in.Skip(extended ? 12 : 4))
        return kernel::Corrupt("page template cut short");
    WORD count = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    if (!in.ReadU16LE(count) || !in.ReadS16LE(x) || !in.ReadS16LE(y) || !in.ReadS16LE(cx)
        || !in.ReadS16LE(cy))
        return kernel::Corrupt("page template cut short");
    std::u16string caption;
    if (!SkipNameOrOrdinal(in) || !SkipNameOrOrdinal(in) || !in.ReadUtf16Z(caption, kMaxNameUnits))
        return kernel::Corrupt("page template names cut short");
    info.dialogUnits = SIZE { cx, cy };
    info.caption = AnsiOf(caption);
    return true;
}

} // namespace

std::optional<PageTemplateInfo> ReadPageTemplate(const PROPSHEETPAGEA& page)
{
    PageTemplateInfo info;
    info.instance = page.hInstance;
    size_t size = kIndirectTemplateBound;
    if (page.dwFlags & PSP_DLGINDIRECT) {
        info.bytes = page.pResource;
    } else {
        HRSRC found = FindResourceA(page.hInstance, page.pszTemplate, RT_DIALOG);
        HGLOBAL loaded = found ? LoadResource(page.hInstance, found) : nullptr;
        info.bytes = loaded ? static_cast<LPCDLGTEMPLATE>(LockResource(loaded)) : nullptr;
        size = found ? SizeofResource(page.hInstance, found) : 0;
    }
    if (!info.bytes || !ReadHeader({ reinterpret_cast<const std::byte*>(info.bytes), size }, info))
        return std::nullopt;
    return info;
}

HWND CreatePageWindow(HWND sheet, const PageTemplateInfo& info, PROPSHEETPAGEA& record)
{
    const HWND page = CreateDialogIndirectParamA(
        info.instance, info.bytes, sheet, record.pfnDlgProc, reinterpret_cast<LPARAM>(&record));
    if (!page)
        return nullptr;
    // Page templates are often drawn as captioned popups; inside a sheet a page is a plain
    // child whose controls the sheet's Tab key reaches.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(page, GWL_STYLE));
    constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME;
    if (!(style & WS_CHILD))
        SetParent(page, sheet);
    SetWindowLongPtrA(page, GWL_STYLE, static_cast<LONG_PTR>((style & ~kFrame) | WS_CHILD));
    SetWindowLongPtrA(page, GWL_EXSTYLE, GetWindowLongPtrA(page, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    SetWindowPos(page, nullptr, 0, 0, 0, 0,
        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return page;
}

} // namespace comctl
