// What imagetool's commands share: pictures read through the jvimage32 reader of the format
// their bytes show (with the reasons and left-outs tools/PictureReading.h gives) and written
// through the writer of the output's extension, and numbers from the command line.
#pragma once

#include <imagingkit/ImageCodec.h>
#include <pravane/kernel/Guards.h>
#include <tools/CommandLine.h>
#include <tools/OutputCheck.h>
#include <tools/PictureReading.h>

#include <optional>
#include <string>
#include <string_view>

namespace imagetool {

// A finite number, or a whole number; nothing when the text is not one whole.
std::optional<double> Number(std::string_view text);
std::optional<int> Integer(std::string_view text);

// The picture in the file as a packed DIB; empty, with the failure reported and its exit status
// in `status`, when it cannot be read. The pictures the file holds after the first (which the DIB
// is) go into `leftOut`. `transparent`, when given, receives the index of a GIF's transparent
// colour, else -1.
kernel::GlobalMemory ReadPicture(tools::CommandLine& cli, const std::string& path, int& status,
    tools::PicturesLeftOut& leftOut, int* transparent = nullptr);

// What convert, filter and op write: a picture in the format its extension names, of those the
// kit writes.
const tools::OutputForm& WrittenPicture();

// Writes the DIB at its own depth in the format of the path's extension; the command's exit
// status. Without options or a value from the command line, every command writes alike: JPEG at
// quality 75 and PNG at deflate level 6, as people expect of a picture program, the other
// formats plain (the library takes 0 as given, which is quality 1 and no compression). When the
// options ask a TIFF compression that the writer's rule for pictures of 8 bits or fewer
// overrides, standard error says which one the file has.
int WritePicture(tools::CommandLine& cli, HGLOBAL dib, const std::string& path,
    std::optional<int> options = std::nullopt, std::optional<int> value = std::nullopt);

} // namespace imagetool
