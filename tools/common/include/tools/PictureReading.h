// Picture files read through jvimage32's reader of the format their bytes show, with the reasons
// the readers give for a refusal, and what a file holds past the one picture they read.
#pragma once

#include <imagingkit/ImageCodec.h>
#include <pravane/kernel/Guards.h>
#include <tools/CommandLine.h>

#include <string>
#include <vector>

namespace tools {

// "TEXT (CODE)" from jvimage32's own table of error texts.
std::string PictureCodeText(int code);
// Why a picture was not read, from the reader's code: PictureCodeText's words, or the reason
// itself where the table's words would mislead. `stated` is what the header said, when it was
// read: a picture past the size limit is refused with its sides there.
std::string PictureReadingFailure(int code, const imagingkit::ImageInformation& stated = {});

// What the codec of the file's contents says of the whole file; zeros when it cannot be read.
imagingkit::ImageInformation DescribePicture(const std::string& path);

// The codec whose format the file's first bytes show; null when none takes them.
const imagingkit::ImageCodec* SniffPictureFile(const std::string& path);

// The file's first picture as a packed DIB, through jvimage32's reader of `format`; empty with
// `why` set to PictureReadingFailure's reason when it is refused. `gifTransparent`, when given,
// receives the index of a GIF's transparent colour, else -1.
kernel::GlobalMemory ReadPictureAs(
    const std::string& path, imagingkit::ImageFormat format, std::string& why, int* gifTransparent = nullptr);

// What a command's picture files hold that its output leaves out: the pictures after the first,
// which is all the readers read of them, and their transparency, which the readers flatten on
// white, for a GIF's transparent colour, leave to its index's colour, or, for a bitmap's alpha
// mask, leave out. Said on standard error once the work is done, a line each ("IN: only the
// first picture is written; frames 2 to 3 are left out", "IN: its transparency (an alpha
// channel) is not kept: it is flattened on white"), with status 3.
class PicturesLeftOut {
public:
    enum class Outcome { Written, Counted };

    // Notes what the picture file at `path` holds past its first picture and its transparency,
    // as its codec describes it; nothing for a format that holds neither.
    void Note(const std::string& path, imagingkit::ImageFormat format);
    // What is written keeps the GIF transparent colours noted.
    void KeepTransparentColours();
    // What is written keeps a bitmap's alpha as it stands but draws it opaque.
    void KeepAlphaDrawnOpaque() { m_alphaKept = true; }
    // `status` when the command failed or nothing was left out; else says what was, and 3. A
    // picture only counted loses no transparency.
    int Said(const CommandLine& cli, int status, Outcome outcome = Outcome::Written) const;

private:
    enum class Kind { Pictures, TransparentColour, Transparency, DroppedTransparency };
    struct Line {
        std::string path;
        Kind kind;
        std::string what; // "frames 2 to 3 are left out", "index 3", "an alpha channel"
    };
    std::vector<Line> m_lines;
    bool m_alphaKept = false;
};

} // namespace tools
