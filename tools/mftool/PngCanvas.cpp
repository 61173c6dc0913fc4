// The white picture mftool draws into, written as a PNG.
#include "PngCanvas.h"

#include <pravane/gdi/Png.h>
#include <tools/FileReasons.h>
#include <win32/Gdi.h>
#include <tools/FileReplacement.h>

#include <cerrno>

namespace mftool {

PngCanvas::PngCanvas(int width, int height)
    : m_dc(CreateCompatibleDC(nullptr))
{
    BITMAPINFO info {};
    info.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    m_bitmap.Reset(CreateDIBSection(m_dc.Get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!m_bitmap)
        return;
    m_selection.emplace(m_dc.Get(), m_bitmap.Get());
    PatBlt(m_dc.Get(), 0, 0, width, height, WHITENESS);
}

int PngCanvas::Write(tools::CommandLine& cli, const std::string& out) const
{
    tools::FileReplacement output(out, "mftool");
    if (!output.IsReady())
        return cli.Fail(output.Problem());
    if (!gdi::WriteDCPng(m_dc.Get(), output.TemporaryPath()))
        return cli.Fail("cannot write " + out + ": " + tools::Reason(errno));
    if (!output.Commit())
        return cli.Fail(output.Problem());
    return 0;
}

} // namespace mftool
