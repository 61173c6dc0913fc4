// The filter table, the sample picture and the gallery drawing.
#include "FilterGallery.h"

#include <jvimage32/ImageFiles.h>
#include <jvimage32/ImageFilters.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>

#include <win32/GdiBitmaps.h>
#include <win32/GdiDC.h>
#include <win32/GdiText.h>
#include <win32/Modules.h>
#include <win32/Resources.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace imagegallery {

namespace {

// Labels are shrunk to fit their cell down to this character height, then clipped.
constexpr int kSmallestLabelHeight = 7;

// Table arguments are doubles because GammaBrightenImage takes a fraction. The filters with
// whole-number parameters get theirs through here, which cuts toward zero: 24.9 becomes 24 and
// -24.9 becomes -24.
int Int(double value)
{
    return static_cast<int>(value);
}

// The sample's arguments: visible effects on a 120 x 90 landscape.
const FilterEntry kFilters[] = {
    { "BlurImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return BlurImage(d, e); } },
    { "BlurThreshImage", "THRESHOLD", 1, false, { 24 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return BlurThreshImage(Int(a[0]), d, e); } },
    { "ChangeImageBright", "AMOUNT", 1, false, { 60 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return ChangeImageBright(Int(a[0]), d, e); } },
    { "CoverImage", "PERCENT COVER", 1, true, { 50 },
        [](const double* a, HGLOBAL d, HGLOBAL c, int* e) { return CoverImage(Int(a[0]), d, c, e); } },
    { "CoverClearImage", "COLOR COVER", 1, true, { 0xFFFFFF },
        [](const double* a, HGLOBAL d, HGLOBAL c, int* e) { return CoverClearImage(Int(a[0]), d, c, e); } },
    { "CreateImageOutLine", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return CreateImageOutLine(d, e); } },
    { "DilateImage", "PASSES", 1, false, { 2 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return DilateImage(Int(a[0]), d, e); } },
    { "ErodeImage", "PASSES", 1, false, { 2 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return ErodeImage(Int(a[0]), d, e); } },
    { "ExchangeImageLevel", "LOW HIGH LEVEL", 3, false, { 150, 255, 255 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) {
            // The arguments arrive in the order the parameter string names them: with the sample
            // values, a[0] is LOW 150, a[1] is HIGH 255 and a[2] is LEVEL 255.
            return ExchangeImageLevel(Int(a[0]), Int(a[1]), Int(a[2]), d, e);
        } },
    { "GammaBrightenImage", "GAMMA", 1, false, { 2.2 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return GammaBrightenImage(a[0], d, e); } },
    { "HistoBrightenImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return HistoBrightenImage(d, e); } },
    { "HistoEqualizeImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return HistoEqualizeImage(d, e); } },
    { "IxpandImageContrast", "LOW HIGH", 2, false, { 60, 200 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) {
            // The sample array has three slots; the third is zero here and not read, as
            // parameterCount is 2.
            return IxpandImageContrast(Int(a[0]), Int(a[1]), d, e);
        } },
    { "KodalithImage", "THRESHOLD", 1, false, { 128 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return KodalithImage(Int(a[0]), d, e); } },
    { "NegativeImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return NegativeImage(d, e); } },
    { "PixellizeImage", "SIDE", 1, false, { 6 },
        [](const double* a, HGLOBAL d, HGLOBAL, int* e) { return PixellizeImage(Int(a[0]), d, e); } },
    { "RemoveImageNoise", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return RemoveImageNoise(d, e); } },
    { "SharpenGentleImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return SharpenGentleImage(d, e); } },
    { "SharpenImage", "", 0, false, {},
        [](const double*, HGLOBAL d, HGLOBAL, int* e) { return SharpenImage(d, e); } },
};

// Measured with the font selected in the DC at the moment of the call, so DrawLabel can use it
// again after selecting a smaller one. If the measuring fails the width stays 0, and the label
// counts as fitting.
int TextWidth(HDC dc, const std::string& text)
{
    SIZE extent {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent.cx;
}

// Draws the label at (x, y) within `width` pixels: a label wider than that is drawn in a
// smaller size of the DC's font, the largest that fits, so it never runs into the next cell.
void DrawLabel(HDC dc, int x, int y, int width, const std::string& label)
{
    const int natural = TextWidth(dc, label);
    if (natural <= width) {
        TextOutA(dc, x, y, label.c_str(), static_cast<int>(label.size()));
        return;
    }
    // Starts from the DC's own font, so that the face and weight stay and just the size changes.
    LOGFONTA font {};
    TEXTMETRICA metrics {};
    if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) || !GetTextMetricsA(dc, &metrics))
        return;
    // Character heights, so that widths scale with them.
    int height = metrics.tmHeight - metrics.tmInternalLeading;
    // The first guess scales the height by the ratio of the widths, plus one because glyph widths
    // do not shrink in exact proportion. At height 13, with a label 130 wide in 100 pixels, it is
    // 13 * 100 / 130 + 1 = 11; the loop then steps down one at a time until the label fits.
    for (height = height * width / natural + 1; height >= kSmallestLabelHeight; --height) {
        // A negative lfHeight asks for a character height without internal leading, the same
        // measure as `height`; a positive one would ask for the cell height. Width 0 lets GDI
        // choose the width that belongs to that height.
        font.lfHeight = -height;
        font.lfWidth = 0;
        const gdi::GdiObject<HFONT> smaller(CreateFontIndirectA(&font));
        // Declared after the font, so it is destroyed first: a font has to be out of the DC before
        // it is deleted.
        const gdi::ScopedSelect selected(dc, smaller.Get());
        if (TextWidth(dc, label) <= width || height == kSmallestLabelHeight) {
            // Sits on the same baseline as the labels drawn at full size.
            TEXTMETRICA shrunk {};
            GetTextMetricsA(dc, &shrunk);
            // The clip box has the full-size line height, since the smaller text is moved down
            // within it: with ascents of 15 and 11 it starts 4 pixels below y.
            const RECT box { x, y, x + width, y + metrics.tmHeight };
            ExtTextOutA(dc, x, y + metrics.tmAscent - shrunk.tmAscent, ETO_CLIPPED, &box, label.c_str(),
                static_cast<UINT>(label.size()), nullptr);
            return;
        }
    }
}

// The DIB scaled to fit the box, keeping its aspect, centred.
void DrawScaled(HDC dc, HGLOBAL dib, int x, int y, int width, int height)
{
    // The header and pixel pointers below point into the locked block, so the lock has to last
    // until StretchDIBits has returned.
    const kernel::GlobalLockGuard lock(dib);
    if (!lock)
        return;
    const auto* info = lock.As<BITMAPINFO>();
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // A negative biHeight marks a top-down DIB. The scale and the source rectangle need the plain
    // row count, while StretchDIBits takes the row order from the header itself.
    const LONG dibHeight = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    // A biClrUsed of 0 means a full table, 1 << 8 = 256 entries at 8 bits. A wrong count here
    // would shift the start of the pixels.
    const int colors = header.biBitCount <= 8
        ? (header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount)
        : 0;
    // In a packed DIB the pixels follow the header and colour table directly: a 40-byte header
    // with 256 colours puts them at offset 40 + 1024 = 1064.
    const auto* bits
        = reinterpret_cast<const BYTE*>(info) + header.biSize + static_cast<size_t>(colors) * sizeof(RGBQUAD);
    // The smaller ratio keeps both sides inside the box. A 120 x 90 picture in a 192 x 146 box has
    // ratios 1.6 and 1.62, so it is drawn 192 x 144, one pixel down from the top.
    const double scale
        = std::min(static_cast<double>(width) / header.biWidth, static_cast<double>(height) / dibHeight);
    const int drawnWidth = static_cast<int>(header.biWidth * scale);
    const int drawnHeight = static_cast<int>(dibHeight * scale);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, x + (width - drawnWidth) / 2, y + (height - drawnHeight) / 2, drawnWidth, drawnHeight,
        0, 0, header.biWidth, dibHeight, bits, info, DIB_RGB_COLORS, SRCCOPY);
}

// The strip above a cell's picture. DrawnSize and Draw both add it to the row height and must
// agree, or the last rows would fall outside the canvas.
constexpr int kLabelHeight = 18;

} // namespace

std::span<const FilterEntry> Filters()
{
    return kFilters;
}

const FilterEntry* FindFilter(std::string_view name)
{
    for (const FilterEntry& entry : kFilters) {
        // The lengths are compared first: strncasecmp over the length of `name` alone would let
        // "Blur" match BlurImage. Neither view has to end in a zero byte.
        if (entry.name.size() == name.size() && strncasecmp(entry.name.data(), name.data(), name.size()) == 0)
            return &entry;
    }
    return nullptr;
}

HGLOBAL ReadSamplePicture(int& error)
{
    // Set before the lookups, so that a failure to find, load or lock the resource reports the
    // same code. ReadPNG gets the same variable later; callers test the returned handle, not this
    // code.
    error = -4; // no such resource: the file cannot be opened
    // The null name means the running executable, so a program that shows the gallery has to carry
    // SAMPLE_PICTURE among its own resources.
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC found = FindResourceA(module, "SAMPLE_PICTURE", RT_RCDATA);
    const HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
    const void* bytes = resource ? LockResource(resource) : nullptr;
    if (!bytes)
        return nullptr;
    // ReadPNG reads memory from the start of a global block, whose size bounds it.
    const DWORD size = SizeofResource(module, found);
    kernel::GlobalMemory file(GlobalAlloc(GMEM_MOVEABLE, size));
    // Covers a failed allocation too, as there is then nothing to lock. The lock is declared after
    // the block, so it is released before the block is freed, and both outlast the ReadPNG call.
    const kernel::GlobalLockGuard lock(file.Get());
    if (!lock) {
        error = -14;
        return nullptr;
    }
    std::memcpy(lock.Get(), bytes, size);
    return ReadPNG(lock.As<const char>(), &error, 1);
}

Gallery::Gallery(HGLOBAL sample)
{
    m_cells.push_back({ "Sample", sample, 0 });
    // The cover: the sample's dark parts in black on white, which the clear cover lets through.
    int error = 0;
    // Needed just while the constructor runs. It is handed to all the entries, but the lambdas of
    // the two cover filters are the ones that pass it on.
    const kernel::GlobalMemory cover(KodalithImage(100, sample, &error));
    for (const FilterEntry& entry : kFilters) {
        // The filter writes its code straight into its own cell. A failure leaves `dib` null and
        // the loop goes on, so cell i + 1 still belongs to entry i of the table.
        GalleryCell cell { std::string(entry.name), nullptr, 0 };
        cell.dib = entry.run(entry.sample.data(), sample, cover.Get(), &cell.error);
        m_cells.push_back(std::move(cell));
    }
}

Gallery::~Gallery()
{
    // The sample is the caller's.
    for (size_t i = 1; i < m_cells.size(); ++i)
        GlobalFree(m_cells[i].dib);
}

std::string Gallery::Failures() const
{
    std::string failures;
    for (const GalleryCell& cell : m_cells) {
        // The missing picture marks the failure, not the code: a cell with a picture is passed
        // over whatever its `error` holds.
        if (!cell.dib)
            failures += cell.label + ": " + std::to_string(cell.error) + "\n";
    }
    return failures;
}

SIZE Gallery::DrawnSize(int columns, int cellWidth, int cellHeight, size_t cells)
{
    // Division rounded up, so a part-filled last row gets its full height: 20 cells in 5 columns
    // give 24 / 5 = 4 rows, 21 give 5. `columns` must be at least 1.
    const auto rows
        = static_cast<LONG>((cells + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    return { columns * cellWidth, rows * (cellHeight + kLabelHeight) };
}

// Fills the columns from left to right, then the next row. The background is the caller's to
// paint, and the DC is left in transparent background mode.
void Gallery::Draw(HDC dc, int columns, int cellWidth, int cellHeight) const
{
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // With 5 columns of 200 x 150 cells, cell 7 lands at x = 2 * 200 = 400 and y = 1 * (150 +
        // 18) = 168.
        const int x = static_cast<int>(i % static_cast<size_t>(columns)) * cellWidth;
        const int y = static_cast<int>(i / static_cast<size_t>(columns)) * (cellHeight + kLabelHeight);
        // Leaves 4 pixels free at either side, for the label and the picture alike, so
        // neighbouring cells do not touch.
        DrawLabel(dc, x + 4, y + 2, cellWidth - 8, m_cells[i].label);
        if (m_cells[i].dib)
            DrawScaled(dc, m_cells[i].dib, x + 4, y + kLabelHeight, cellWidth - 8, cellHeight - 4);
        else
            DrawLabel(dc, x + 4, y + kLabelHeight + 4, cellWidth - 8,
                "failed: " + std::to_string(m_cells[i].error));
    }
}

} // namespace imagegallery
