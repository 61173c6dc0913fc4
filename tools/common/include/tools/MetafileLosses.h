// What a metafile's picture loses on its way through the platform, said alike by the tools that
// convert, import and draw metafiles: what the Windows form made from an enhanced metafile could
// not carry, and the text the enhanced-metafile player draws without laying it out. Each is said
// on standard error once the output is written, with status 3.
#pragma once

#include <pravane/gdi/MetafileConversion.h>
#include <tools/CommandLine.h>
#include <win32/GdiEnhMetafiles.h>

#include <string>
#include <string_view>

namespace tools {

// The characters as "U+05D0 U+0645".
std::string CharacterCodes(std::u16string_view characters);

// The losses of making the enhanced metafile file at `path` a Windows metafile, as the media
// library's import makes it; none for a file of another kind or one that cannot be read.
gdi::WindowsFormLosses WindowsFormLossesOfFile(const std::string& path);

// `status` when the command failed or the Windows form `out` carried everything; else says what
// it could not carry, and 3.
int SayWindowsFormLosses(
    const CommandLine& cli, const std::string& out, const gdi::WindowsFormLosses& losses, int status);

// `status` when the command failed or the picture `out` drawn from `emf` shows its text as a
// reader that lays text out would; else names the right-to-left letters drawn left to right, and 3.
int SayTextDrawnAsStored(const CommandLine& cli, const std::string& out, HENHMETAFILE emf, int status);

} // namespace tools
