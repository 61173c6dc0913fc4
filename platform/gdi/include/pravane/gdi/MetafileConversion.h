// The conversion of an enhanced metafile to the Windows form with what that form could not carry,
// for the tools that say so; GetWinMetaFileBits is the same conversion without the account.
#pragma once

#include <win32/GdiEnhMetafiles.h>

#include <optional>
#include <string>
#include <vector>

namespace gdi {

struct WindowsFormLosses {
    // Characters of wide text that no character set's code page holds, written as '?', each once.
    std::u16string characters;
    // The size in pixels at which a clip that is neither one rectangle nor empty fits: such a
    // clip is written as a region in device pixels, as regions are played (in the scalable modes
    // the window's units, else the converting device's pixels). None when there is none.
    std::optional<SIZE> clipOnlyAt;
};

// The Windows metafile's bytes, recorded in the map mode `mapMode` (MM_TEXT to MM_ANISOTROPIC);
// empty when the conversion fails. An enhanced metafile that embeds a Windows one gives it back.
// The form's coordinates are 16-bit: in the scalable modes the window is the frame in the
// converting device's pixels, or in fewer units where those pixels pass 16 bits, so that the
// whole picture holds; a frame that passes them in MM_TEXT or a fixed mode fails the conversion
// with ERROR_ARITHMETIC_OVERFLOW.
PLATFORM_API std::vector<BYTE> WindowsMetafileOf(HENHMETAFILE hemf, int mapMode, WindowsFormLosses& losses);

} // namespace gdi
