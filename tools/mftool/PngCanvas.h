// A white 32-bit picture that mftool draws into and writes out as a PNG.
#pragma once

#include <pravane/gdi/Guards.h>
#include <tools/CommandLine.h>

#include <optional>
#include <string>

namespace mftool {

class PngCanvas {
public:
    PngCanvas(int width, int height);
    PngCanvas(const PngCanvas&) = delete;
    PngCanvas& operator=(const PngCanvas&) = delete;

    // Null when the picture could not be made.
    HDC Dc() const { return m_bitmap ? m_dc.Get() : nullptr; }
    // Writes the picture to `out` through a replacement; the tool's status.
    int Write(tools::CommandLine& cli, const std::string& out) const;

private:
    gdi::GdiObject<HDC> m_dc;
    gdi::GdiObject<HBITMAP> m_bitmap;
    std::optional<gdi::ScopedSelect> m_selection;
};

} // namespace mftool
