// The flower pictures the library editor's tour pictures browse and import.
#include "FlowerPictures.h"

#include <zqlib/Pictures.h>

#include <dib/Dib.h>
#include <jvimage32/ImageFiles.h>
#include <pravane/kernel/Guards.h>
#include <pravane/kernel/Paths.h>

namespace host {

namespace {

// `file` is a bare name that the constructor appends to its folder.
struct Flower {
    const char* file;
    COLORREF petals;
    COLORREF heart;
    COLORREF ground;
};

constexpr Flower kFlowers[] = {
    { "daisy.bmp", RGB(250, 250, 250), RGB(240, 200, 40), RGB(90, 160, 70) },
    { "rose.bmp", RGB(200, 30, 50), RGB(120, 10, 30), RGB(60, 120, 60) },
    { "tulip.bmp", RGB(250, 170, 40), RGB(220, 90, 20), RGB(110, 170, 220) },
};

// A 24-bit picture of a flower of five petals on its ground, 120 x 90.
HGLOBAL MakeFlower(const Flower& flower)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = 120;
    header.biHeight = 90;
    header.biPlanes = 1;
    header.biBitCount = 24;
    HGLOBAL dib = CreateDIB(&header, nullptr);
    if (!dib)
        return nullptr;
    DDibDC dc(dib);
    if (!dc.m_hDC)
        return dib;
    dc.FillSolidRect(0, 0, 120, 90, flower.ground);
    // The stem runs from near the flower's middle to the bottom edge and is drawn first, so that
    // the petals and heart cover its top.
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(40, 110, 40));
    HGDIOBJ oldPen = SelectObject(dc.m_hDC, pen);
    MoveToEx(dc.m_hDC, 60, 45, nullptr);
    LineTo(dc.m_hDC, 60, 90);
    // The pen has to leave the DC before it is deleted.
    SelectObject(dc.m_hDC, oldPen);
    DeleteObject(pen);
    HBRUSH petals = CreateSolidBrush(flower.petals);
    HGDIOBJ oldBrush = SelectObject(dc.m_hDC, petals);
    // Neighbouring centres lie closer than two radii of 14, so the petals overlap: (60, 24) and
    // (80, 38) are about 24 apart, under 28.
    const POINT centres[] = { { 60, 24 }, { 80, 38 }, { 72, 60 }, { 48, 60 }, { 40, 38 } };
    for (const POINT& c : centres)
        Ellipse(dc.m_hDC, c.x - 14, c.y - 14, c.x + 14, c.y + 14);
    HBRUSH heart = CreateSolidBrush(flower.heart);
    SelectObject(dc.m_hDC, heart);
    Ellipse(dc.m_hDC, 50, 32, 70, 52);
    // `oldBrush` dates from before the petals' brush, so selecting it frees both brushes for
    // deletion.
    SelectObject(dc.m_hDC, oldBrush);
    DeleteObject(heart);
    DeleteObject(petals);
    return dib;
}

} // namespace

FlowerPictures::FlowerPictures(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    for (const Flower& flower : kFlowers) {
        const kernel::GlobalMemory dib(MakeFlower(flower));
        const std::string path = (m_folder / flower.file).string();
        // One failed picture marks the whole set as unwritten, but the loop still tries the rest.
        if (!dib.Get() || WriteBMP(dib.Get(), const_cast<char*>(path.c_str()), 0, 0, 0) != 0)
            m_written = false;
    }
}

// Removes the folder with everything in it, even files that were there before, so it must be one
// the caller can lose.
FlowerPictures::~FlowerPictures()
{
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
}

std::string FlowerPictures::WindowsFolder() const
{
    // A relative folder is resolved against the current directory at the time of the call.
    return kernel::ToWindowsPath(std::filesystem::absolute(m_folder).string());
}

} // namespace host
