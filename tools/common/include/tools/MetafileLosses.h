// What a picture loses on its way through the platform, said alike by the tools that convert,
// import and draw metafiles, styled text lines and documents: what the Windows form made from an
// enhanced metafile could not carry, and right-to-left text drawn without laying it out. Each is
// said on standard error once the output is written, with status 3.
#pragma once

#include <pravane/gdi/MetafileConversion.h>
#include <pravane/gdi/MetafileFile.h>
#include <tools/CommandLine.h>

#include <string>
#include <string_view>

namespace tools {

// The characters as "U+05D0 U+0645".
std::string CharacterCodes(std::u16string_view characters);

// Why the Windows metafile file at `path` is not taken whole: "PATH is a Windows metafile cut
// short: its header states N bytes, M are there", or its records run on past its stated size.
std::string WmfCutShortReason(const std::string& path, const gdi::WmfShortfall& cut);
// The same for a file its reader refused, when it was refused as cut short; empty otherwise.
std::string WmfCutShortReason(const std::string& path);

// The losses of making the enhanced metafile file at `path` a Windows metafile, as the media
// library's import makes it; none for a file of another kind or one that cannot be read.
gdi::WindowsFormLosses WindowsFormLossesOfFile(const std::string& path);

// `status` when the command failed or the Windows form `out` carried everything; else says what
// it could not carry, and 3.
int SayWindowsFormLosses(
    const CommandLine& cli, const std::string& out, const gdi::WindowsFormLosses& losses, int status);

// `status` when the command failed or `rightToLeft` is empty; else names those letters, drawn left
// to right in the order stored, and 3. A picture that lost something else (status 3) has them
// named as well.
int SayTextDrawnAsStored(
    const CommandLine& cli, const std::string& out, std::u16string_view rightToLeft, int status);
// The same of the right-to-left letters the platform's text output drew or recorded as stored
// since it was last asked (gdi::TakeRightToLeftTextDrawn), whatever drew them: each command asks
// once after drawing `out`.
int SayTextDrawnAsStored(const CommandLine& cli, const std::string& out, int status);

} // namespace tools
