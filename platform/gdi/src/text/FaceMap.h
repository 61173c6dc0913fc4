// Which installed font file stands in for a face name the components ask for.
#pragma once

#include <win32/WinTypes.h>

#include <span>
#include <string>
#include <string_view>

// The entries marked PLATFORM_API are exported for the engine's tests.
namespace gdi {

// How the bytes of a string reach the face's characters: through the user's ANSI code page, or
// through the fixed encoding of a symbol face (its bytes are not text in any code page).
enum class CharEncoding : uint8_t { CodePage, Symbol, Wingdings };

// One row of the face table: a face name the components use, the installed metric-compatible
// family that draws it (with a second choice) and what the face reports about itself.
struct FaceAlias {
    const char* windowsName;
    const char* family;
    const char* fallbackFamily;
    BYTE pitchAndFamily; // as in LOGFONTA: pitch in the low bits, FF_* in the high nibble
    BYTE charSet;
    CharEncoding encoding;
};

// The documented table of face names, in the order EnumFontFamilies reports them.
std::span<const FaceAlias> FaceAliases();

struct FaceRequest {
    std::string_view faceName;
    LONG weight;
    bool italic;
    BYTE charSet;
    BYTE pitchAndFamily;
};

// The face chosen for a request: a font file and the name GetTextFace reports.
struct FaceChoice {
    std::string file;
    int index = 0;
    std::string faceName;
    BYTE pitchAndFamily = 0;
    BYTE charSet = 0;
    CharEncoding encoding = CharEncoding::CodePage;
};

// Maps a request: an empty name takes the table's face for the pitch and family; a name in the
// table its installed stand-in; an installed family itself; anything else whatever fontconfig
// picks for the pitch and family. A symbol character set always gets a symbol face. The answer
// has an empty file only when fontconfig finds no font at all or cannot be loaded.
PLATFORM_API FaceChoice MapFace(const FaceRequest& request);

// The installed scalable families, sorted, for enumeration.
std::span<const std::string> InstalledFamilies();

// The Unicode character a byte of a symbol-encoded face stands for.
PLATFORM_API char16_t SymbolToUnicode(CharEncoding encoding, BYTE ch);

} // namespace gdi
