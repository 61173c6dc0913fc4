// The white picture tools draw into, written as a PNG.
#include <tools/PictureCanvas.h>

#include <pravane/gdi/Png.h>
#include <tools/FileReasons.h>
#include <tools/FileReplacement.h>
#include <win32/Gdi.h>

#include <cerrno>

namespace tools {

PictureCanvas::PictureCanvas(int width, int height)
    : m_dc(CreateCompatibleDC(nullptr))
{
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    if (!m_dc)
        return;
    m_bitmap.Reset(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!m_bitmap)
        return;
    m_selection.emplace(m_dc.Get(), m_bitmap.Get());
    PatBlt(m_dc.Get(), 0, 0, width, height, WHITENESS);
}

std::string PictureCanvas::WritePng(const std::string& path, std::string_view toolName) const
{
    FileReplacement output(path, toolName);
    if (!output.IsReady() || output.TemporaryPath().empty())
        return path + ": " + output.Problem();
    errno = 0;
    if (!Dc() || !gdi::WriteDCPng(m_dc.Get(), output.TemporaryPath()))
        return path + ": the PNG could not be written" + (errno ? " (" + Reason(errno) + ")" : std::string())
            + "; nothing was replaced";
    if (!output.Commit())
        return path + ": " + output.Problem();
    return {};
}

} // namespace tools
