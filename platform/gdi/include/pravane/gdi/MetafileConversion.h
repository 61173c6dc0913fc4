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
    // The size in pixels at which a clip that is not one rectangle fits: such a clip is written
    // as a region in the converting device's pixels, as regions are played. None when there is none.
    std::optional<SIZE> clipOnlyAt;
};

// The Windows metafile's bytes, recorded in the map mode `mapMode` (MM_TEXT to MM_ANISOTROPIC);
// empty when the conversion fails. An enhanced metafile that embeds a Windows one gives it back.
PLATFORM_API std::vector<BYTE> WindowsMetafileOf(HENHMETAFILE hemf, int mapMode, WindowsFormLosses& losses);

} // namespace gdi
