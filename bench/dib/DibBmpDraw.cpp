// Reads a bitmap file through the DIB library and draws it at its own size into a 32-bit DIB
// section, as a program showing a picture would: the work bench_dib_bmp times as a whole process.
#include <dib/Dib.h>

#include <classlib/File.h>
#include <pravane/gdi/Guards.h>
#include <pravane/kernel/Guards.h>

#include <cstdio>

#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dib_bmp_draw FILE.bmp\n");
        return 2;
    }
    // A pipe or device has no length to read a bitmap file's by, and opening one may wait.
    struct stat status { };
    if (stat(argv[1], &status) == 0 && !S_ISREG(status.st_mode)) {
        std::fprintf(stderr, "dib_bmp_draw: %s is not a regular file\n", argv[1]);
        return 1;
    }
    CFile file;
    if (!file.Open(argv[1], CFile::modeRead | CFile::shareDenyWrite)) {
        std::fprintf(stderr, "dib_bmp_draw: cannot open %s\n", argv[1]);
        return 1;
    }
    const kernel::GlobalMemory dib(ReadDIB(&file));
    BITMAPINFOHEADER header {};
    if (!dib || !GetDIBInfo(dib.Get(), &header)) {
        std::fprintf(stderr, "dib_bmp_draw: %s is not a sound bitmap file\n", argv[1]);
        return 1;
    }
    const LONG width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    BITMAPINFO target {};
    target.bmiHeader = { sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0 };
    void* pixels = nullptr;
    const gdi::GdiObject<HDC> dc(CreateCompatibleDC(nullptr));
    const gdi::GdiObject<HBITMAP> surface(
        CreateDIBSection(dc.Get(), &target, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!dc || !surface) {
        std::fprintf(stderr, "dib_bmp_draw: no room for a %ld x %ld surface\n", static_cast<long>(width),
            static_cast<long>(height));
        return 1;
    }
    const gdi::ScopedSelect selection(dc.Get(), surface.Get());
    if (!DrawDIB(dc.Get(), dib.Get(), 0, 0, width, height, DIB_DRAW_PLAIN, SRCCOPY)) {
        std::fprintf(stderr, "dib_bmp_draw: drawing failed\n");
        return 1;
    }
    return 0;
}
