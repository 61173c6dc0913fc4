// The type table and the library's shared members.
#include <zqlib/LibItems.h>
#include <zqlib/LibraryBase.h>

namespace {

// Builds a fixed table of library types once at load and hands out references to its rows. MakeRow
// expands each compact kRows entry into a DLibType, and the row's vector flag alone decides item
// class, type constant and import filter. The strings and rows returned lie in static storage
// shared by all callers, who free nothing.
constexpr char kRasterFilter[]
    = "All Importable Files:*.bmp;*.dib;*.rle;*.gif;*.jpg;*.pcx;*.tga;*.tif|"
      "Windows Bitmap (*.BMP, *.DIB, *.RLE):*.bmp;*.dib;*.rle|CompuServe GIF (*.GIF):*.gif|"
      "JPEG Image (*.JPG, *.JPEG):*.jpg;*.jpeg|Paintbrush Image (*.PCX):*.pcx|TARGA Image (*.TGA):*.tga|"
      "TIFF Image (*.TIF):*.tif|All Files:*.*|";
constexpr char kVectorFilter[] = "All Importable Files:*.wmf;*.emf|Windows Metafile (*.WMF):*.wmf|"
                                 "Enhanced Metafile (*.EMF):*.emf|All Files:*.*|";

constexpr int kTypeCount = 10;
constexpr size_t kNameBytes = 256;

struct TypeRow {
    const char* folder;
    bool vector;
    int cx, cy;
};

constexpr TypeRow kRows[kTypeCount] = {
    { "Clipart library", true, 18, 18 },
    { "Vector Image library", true, 64, 64 },
    { "Raster Image library", false, 64, 64 },
    { "Border library", true, 64, 64 },
    { "Raster Brush library", false, 64, 64 },
    { "Vector Brush library", true, 64, 64 },
    { "Bullet library", false, 32, 32 },
    { "Button library", false, 32, 32 },
    { "Background library", false, 64, 64 },
    { "Horizontal Rule library", false, 128, 32 },
};

// The display names live in buffers of their own, as callers may write into them.
char g_names[kTypeCount][kNameBytes];

DLibType MakeRow(int index)
{
    const TypeRow& row = kRows[index];
    std::snprintf(g_names[index], kNameBytes, "%s", row.folder);
    // Row 0 is a vector row and becomes DLibMetafile, LIBTYPE_METAFILE, 2 and the metafile filter,
    // at 18 by 18; row 2 becomes DLibDib, LIBTYPE_DIB, 0 and the raster filter, at 64 by 64.
    return DLibType { row.folder, g_names[index],
        row.vector ? RUNTIME_CLASS(DLibMetafile) : RUNTIME_CLASS(DLibDib),
        row.vector ? UINT(LIBTYPE_METAFILE) : UINT(LIBTYPE_DIB), row.vector ? 2u : 0u,
        row.vector ? kVectorFilter : kRasterFilter, row.cx, row.cy };
}

// Filled when the library loads.
DLibType g_types[kTypeCount] = { MakeRow(0), MakeRow(1), MakeRow(2), MakeRow(3), MakeRow(4), MakeRow(5),
    MakeRow(6), MakeRow(7), MakeRow(8), MakeRow(9) };

} // namespace

CString DLibrary::GetLibraryBase()
{
    return LibraryBaseFolder();
}

int DLibrary::GetLibTypeCount()
{
    return kTypeCount;
}

// Valid indexes run from 0 to GetLibTypeCount() - 1. A change made through the reference reaches
// later callers too.
DLibType& DLibrary::GetLibType(int index)
{
    return g_types[index];
}
