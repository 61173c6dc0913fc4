// What imagetool's commands share: pictures read through the jvimage32 reader of the format
// their bytes show and written through the writer of the output's extension, error codes with
// their texts, and numbers from the command line.
#pragma once

#include <imagingkit/ImageCodec.h>
#include <pravane/kernel/Guards.h>
#include <tools/CommandLine.h>

#include <optional>
#include <string>
#include <string_view>

namespace imagetool {

// "TEXT (CODE)" from jvimage32's own table of error texts.
std::string CodeText(int code);
// Why a picture was not read, from the reader's code: CodeText's words, or the reason itself
// where the table's words would mislead. `stated` is what the header said, when it was read:
// a picture past the size limit is refused with its sides there.
std::string ReadingFailure(int code, const imagingkit::ImageInformation& stated = {});

// A finite number, or a whole number; nothing when the text is not one whole.
std::optional<double> Number(std::string_view text);
std::optional<int> Integer(std::string_view text);

// The picture in the file as a packed DIB; empty, with the failure reported and its exit status
// in `status`, when it cannot be read. `transparent`, when given, receives the index of a GIF's
// transparent colour, else -1.
kernel::GlobalMemory ReadPicture(
    tools::CommandLine& cli, const std::string& path, int& status, int* transparent = nullptr);

// Writes the DIB at its own depth in the format of the path's extension; the command's exit
// status. Without options or a value from the command line, every command writes alike: JPEG at
// quality 75 and PNG at deflate level 6, as people expect of a picture program, the other
// formats plain (the library takes 0 as given, which is quality 1 and no compression).
int WritePicture(tools::CommandLine& cli, HGLOBAL dib, const std::string& path,
    std::optional<int> options = std::nullopt, std::optional<int> value = std::nullopt);

} // namespace imagetool
