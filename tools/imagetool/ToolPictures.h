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
#include <vector>

namespace imagetool {

// The status of a command that did its work but left something of its input out, said on
// standard error.
constexpr int kSomethingLeftOut = 3;

// "TEXT (CODE)" from jvimage32's own table of error texts.
std::string CodeText(int code);
// Why a picture was not read, from the reader's code: CodeText's words, or the reason itself
// where the table's words would mislead. `stated` is what the header said, when it was read:
// a picture past the size limit is refused with its sides there.
std::string ReadingFailure(int code, const imagingkit::ImageInformation& stated = {});

// A finite number, or a whole number; nothing when the text is not one whole.
std::optional<double> Number(std::string_view text);
std::optional<int> Integer(std::string_view text);

// What the codec of the file's contents says of the whole file; zeros when it cannot be read.
imagingkit::ImageInformation Describe(const std::string& path);

// What a command's picture files hold that its output leaves out: the pictures after the first,
// which is all it reads of them, and their transparency, which the readers flatten on white or,
// for a GIF's transparent colour, leave to its index's colour. Said on standard error once the
// work is done, a line each ("IN: only the first picture is written; frames 2 to 3 are left out",
// "IN: its transparency (an alpha channel) is not kept: it is flattened on white"), with status 3.
class PicturesLeftOut {
public:
    enum class Outcome { Written, Counted };

    // Notes what the file at `path` holds past its first picture and its transparency, as its
    // codec describes it.
    void Note(
        const std::string& path, imagingkit::ImageFormat format, const imagingkit::ImageInformation& info);
    // What is written keeps the GIF transparent colours noted.
    void KeepTransparentColours();
    // `status` when the command failed or nothing was left out; else says what was, and 3. A
    // picture only counted loses no transparency.
    int Said(tools::CommandLine& cli, int status, Outcome outcome = Outcome::Written) const;

private:
    enum class Kind { Pictures, TransparentColour, Transparency };
    struct Line {
        std::string path;
        Kind kind;
        std::string what; // "frames 2 to 3 are left out", "index 3", "an alpha channel"
    };
    std::vector<Line> m_lines;
};

// The picture in the file as a packed DIB; empty, with the failure reported and its exit status
// in `status`, when it cannot be read. The pictures the file holds after the first (which the DIB
// is) go into `leftOut`. `transparent`, when given, receives the index of a GIF's transparent
// colour, else -1.
kernel::GlobalMemory ReadPicture(tools::CommandLine& cli, const std::string& path, int& status,
    PicturesLeftOut& leftOut, int* transparent = nullptr);

// Writes the DIB at its own depth in the format of the path's extension; the command's exit
// status. Without options or a value from the command line, every command writes alike: JPEG at
// quality 75 and PNG at deflate level 6, as people expect of a picture program, the other
// formats plain (the library takes 0 as given, which is quality 1 and no compression). When the
// options ask a TIFF compression that the writer's rule for pictures of 8 bits or fewer
// overrides, standard error says which one the file has.
int WritePicture(tools::CommandLine& cli, HGLOBAL dib, const std::string& path,
    std::optional<int> options = std::nullopt, std::optional<int> value = std::nullopt);

} // namespace imagetool
