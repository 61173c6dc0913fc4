// What picture files hold past what the readers keep, said once a command's work is done.
#include <tools/PictureReading.h>

namespace tools {

void PicturesLeftOut::Note(const std::string& path, imagingkit::ImageFormat format)
{
    using imagingkit::ImageFormat;
    // Only GIF and TIFF files hold more than one picture, and they, PNG, TARGA and BMP
    // transparency.
    if (format != ImageFormat::Gif && format != ImageFormat::Tiff && format != ImageFormat::Png
        && format != ImageFormat::Targa && format != ImageFormat::Bmp)
        return;
    const imagingkit::ImageInformation info = DescribePicture(path);
    if (info.frames > 1) {
        const std::string word = format == ImageFormat::Tiff ? "page" : "frame";
        m_lines.push_back({ path, Kind::Pictures,
            info.frames == 2 ? word + " 2 is left out"
                             : word + "s 2 to " + std::to_string(info.frames) + " are left out" });
    }
    if (format == ImageFormat::Gif && info.transparentIndex >= 0)
        m_lines.push_back(
            { path, Kind::TransparentColour, "index " + std::to_string(info.transparentIndex) });
    else if (!info.flattenedTransparency.empty())
        m_lines.push_back({ path, Kind::Transparency, info.flattenedTransparency });
    else if (!info.droppedTransparency.empty())
        m_lines.push_back({ path, Kind::DroppedTransparency, info.droppedTransparency });
}

void PicturesLeftOut::KeepTransparentColours()
{
    std::erase_if(m_lines, [](const Line& line) { return line.kind == Kind::TransparentColour; });
}

int PicturesLeftOut::Said(const CommandLine& cli, int status, Outcome outcome) const
{
    if (status != 0)
        return status;
    const bool written = outcome == Outcome::Written;
    bool said = false;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Pictures && !written)
            continue;
        switch (line.kind) {
        case Kind::Pictures:
            cli.Fail(line.path + ": only the first picture is " + (written ? "written" : "counted") + "; "
                + line.what);
            break;
        case Kind::TransparentColour:
            cli.Fail(line.path + ": its transparent colour (" + line.what
                + ") is not kept: those pixels show the colour of their index");
            break;
        case Kind::Transparency:
            cli.Fail(
                line.path + ": its transparency (" + line.what + ") is not kept: it is flattened on white");
            break;
        case Kind::DroppedTransparency:
            cli.Fail(line.path + ": its transparency (" + line.what + ") is "
                + (m_alphaKept ? "kept but not drawn" : "not kept")
                + ": every pixel shows its colour as if opaque");
            break;
        }
        said = true;
    }
    return said ? kSomethingLeftOut : status;
}

} // namespace tools
