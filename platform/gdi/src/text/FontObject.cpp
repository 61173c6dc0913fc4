// CreateFont, CreateFontIndirect and the stock fonts.
#include "FontObject.h"

#include <pravane/kernel/ExportBoundary.h>

#include <cstring>

namespace gdi {
namespace {

LOGFONTA MakeLogFont(LONG height, LONG weight, BYTE charSet, BYTE pitchAndFamily, const char* face)
{
    LOGFONTA lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// The stock fonts of a 96-DPI display: the system font is a 16-pixel bold sans face, the GUI
// font the 8-point dialog face.
LOGFONTA StockLogFont(int index)
{
    switch (index) {
    case OEM_FIXED_FONT:
        return MakeLogFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal");
    case ANSI_FIXED_FONT:
        return MakeLogFont(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier");
    case ANSI_VAR_FONT:
        return MakeLogFont(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FIXED_FONT:
        return MakeLogFont(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
    case DEFAULT_GUI_FONT:
        return MakeLogFont(-11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    default:
        return MakeLogFont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
    }
}

std::unique_ptr<ObjectBase> MakeStockFont(int index)
{
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        return std::make_unique<Font>(StockLogFont(index));
    default:
        return nullptr;
    }
}

// The object library hands out stock fonts through this factory; it is set when the library
// loads, before any DC exists.
[[maybe_unused]] const bool g_stockFontsRegistered = (SetStockFontFactory(&MakeStockFont), true);

} // namespace

Font::Font(const LOGFONTA& logFont)
    : ObjectBase(kernel::HandleKind::Font)
    , m_logFont(logFont)
{
    // The face name need not be terminated in the caller's record; ours always is.
    m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
}

int Font::GetObjectData(int cb, void* buffer) const
{
    return CopyObjectRecord(m_logFont, cb, buffer);
}

LOGFONTA SelectedLogFont(HGDIOBJ selectedFont)
{
    return SelectedLogFont(FindObject(selectedFont));
}

const LOGFONTA& SelectedLogFont(const ObjectBase* selected)
{
    if (selected && selected->Kind() == kernel::HandleKind::Font)
        return static_cast<const Font*>(selected)->LogFont();
    static const LOGFONTA system = StockLogFont(SYSTEM_FONT);
    return system;
}

} // namespace gdi

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    return kernel::ExportBoundary(static_cast<HFONT>(nullptr), [&]() -> HFONT {
        if (!lplf)
            return nullptr;
        return static_cast<HFONT>(gdi::RegisterObject(std::make_unique<gdi::Font>(*lplf)));
    });
}

HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
    DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA lf {};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName)
        std::strncpy(lf.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}
