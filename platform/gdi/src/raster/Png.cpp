// PNG output and input of surfaces through libpng: screenshots and golden pictures.
#include <platform/GdiSurface.h>

#include "Bitmap.h"
#include "Painter.h"
#include "Raster.h"

#include <pravane/gdi/Rects.h>
#include <pravane/kernel/FileReplace.h>

#include <win32/WinError.h>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace gdi {
namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// libpng's output: a failed write leaves libpng by its error jump.
void WriteToReplacement(png_structp png, png_bytep bytes, png_size_t size)
{
    auto* output = static_cast<kernel::FileReplace*>(png_get_io_ptr(png));
    if (!output->Write(std::span<const uint8_t>(bytes, size)))
        png_error(png, "cannot write the picture");
}

// libpng's errors end the write by its jump without a word on standard error: the caller tells
// the user why.
[[noreturn]] void QuietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Nothing is buffered between libpng and the replacement, so there is nothing to flush.
void FlushNothing(png_structp) { }

} // namespace

bool WritePng(const Surface& surface, RECT rc, const std::string& path)
{
    rc = Intersect(Normalized(rc), surface.Bounds());
    if (IsEmpty(rc))
        return false;
    // Written whole under a temporary name, then renamed into place; unsynced, as a picture
    // lost to a power cut is simply made again.
    kernel::FileReplace output(path, kernel::ReplaceOptions { .durability = kernel::Durability::Unsynced });
    if (!output.IsReady()) {
        SetLastError(output.Win32Error());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const LONG width = gdi::Width(rc);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    volatile bool ok = false; // set between setjmp and a possible longjmp
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &output, WriteToReplacement, FlushNothing);
        png_set_IHDR(png, info, width, gdi::Height(rc), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Pictures of drawings are mostly flat colour: the row above predicts a row well enough,
        // and the fastest deflate keeps writing a small part of a tool's run.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_level(png, 1);
        png_write_info(png, info);
        for (LONG y = rc.top; y < rc.bottom; ++y) {
            const Pixel* src = surface.Row(y) + rc.left;
            for (LONG x = 0; x < width; ++x) {
                row[x * 3] = static_cast<png_byte>(src[x] >> 16);
                row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
                row[x * 3 + 2] = static_cast<png_byte>(src[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    if (ok && output.Commit())
        return true;
    // Why, for callers that tell the user; a failure inside libpng leaves the file's step unfailed.
    if (output.Win32Error() != ERROR_SUCCESS)
        SetLastError(output.Win32Error());
    return false;
}

bool ReadPng(const std::string& path, Surface& out)
{
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    volatile bool ok = false; // set between setjmp and a possible longjmp
    // Everything with a destructor lives outside the setjmp block, which libpng may leave by longjmp.
    Surface result;
    std::vector<png_byte> all;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file.get());
        png_read_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        if (width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide
            && uint64_t(width) * height <= kMaxBitmapPixels) {
            // Whatever the stored form, read 8-bit RGBA.
            png_set_expand(png);
            png_set_strip_16(png);
            png_set_gray_to_rgb(png);
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            if (png_get_rowbytes(png, info) == size_t(width) * 4) {
                result = Surface(static_cast<LONG>(width), static_cast<LONG>(height));
                rows.resize(height);
                all.resize(size_t(width) * 4 * height);
                for (png_uint_32 y = 0; y < height; ++y)
                    rows[y] = all.data() + size_t(y) * width * 4;
                png_read_image(png, rows.data());
                for (png_uint_32 y = 0; y < height; ++y) {
                    Pixel* dst = result.Row(static_cast<LONG>(y));
                    for (png_uint_32 x = 0; x < width; ++x) {
                        const png_byte* p = rows[y] + x * 4;
                        dst[x] = (Pixel(p[0]) << 16) | (Pixel(p[1]) << 8) | p[2];
                    }
                }
                ok = true;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (ok)
        out = std::move(result);
    return ok;
}

bool WriteDCPng(HDC hdc, const std::string& path)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    RasterDevice* device = dc ? dc->GetDevice().Raster() : nullptr;
    if (!device)
        return false;
    Painter painter(*device, *dc);
    Surface* surface = painter.Target();
    return surface && WritePng(*surface, surface->Bounds(), path);
}

const Surface* SurfaceOfDC(HDC hdc, POINT* origin)
{
    DeviceContext* dc = DeviceContext::FromHandle(hdc);
    RasterDevice* device = dc ? dc->GetDevice().Raster() : nullptr;
    if (!device)
        return nullptr;
    if (origin)
        *origin = device->Origin();
    if (Bitmap* bitmap = dc->SelectedBitmap(); bitmap && bitmap->IsMirrored())
        bitmap->SyncIn();
    return device->Target(*dc);
}

} // namespace gdi
