// libtiff loaded at its first use, by its library name, and kept for the life of the process.
#include "codecs/TiffLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace imagingkit {

namespace {

// libtiff 4.5 and later are loaded by this name; the open options the codec sets came with 4.5.
static_assert(TIFFLIB_MAJOR_VERSION == 4 && TIFFLIB_MINOR_VERSION >= 5);
// The number in the name marks the binary interface, so the signatures taken from the headers at
// build time must match the library this name finds at run time.
constexpr char kLibtiff[] = "libtiff.so.6";

// Pairs each slot of the table with an exported name. The compiler cannot check the string against
// its slot: ScanlineSize and TileSize share a signature, so swapping their names would still build
// and call the wrong function. A call added to TiffCalls needs its own line here.
void BindLibtiff(kernel::LateLibrary& library, TiffCalls& calls)
{
    library.Bind(calls.OpenOptionsAlloc, "TIFFOpenOptionsAlloc");
    library.Bind(calls.OpenOptionsFree, "TIFFOpenOptionsFree");
    library.Bind(calls.OpenOptionsSetMaxSingleMemAlloc, "TIFFOpenOptionsSetMaxSingleMemAlloc");
    library.Bind(calls.OpenOptionsSetErrorHandlerExtR, "TIFFOpenOptionsSetErrorHandlerExtR");
    library.Bind(calls.OpenOptionsSetWarningHandlerExtR, "TIFFOpenOptionsSetWarningHandlerExtR");
    library.Bind(calls.ClientOpenExt, "TIFFClientOpenExt");
    library.Bind(calls.Close, "TIFFClose");
    library.Bind(calls.GetField, "TIFFGetField");
    library.Bind(calls.GetFieldDefaulted, "TIFFGetFieldDefaulted");
    library.Bind(calls.SetField, "TIFFSetField");
    library.Bind(calls.IsTiled, "TIFFIsTiled");
    library.Bind(calls.RGBAImageOK, "TIFFRGBAImageOK");
    library.Bind(calls.ReadRGBAImageOriented, "TIFFReadRGBAImageOriented");
    library.Bind(calls.ScanlineSize, "TIFFScanlineSize");
    library.Bind(calls.ReadScanline, "TIFFReadScanline");
    library.Bind(calls.WriteScanline, "TIFFWriteScanline");
    library.Bind(calls.DefaultStripSize, "TIFFDefaultStripSize");
    library.Bind(calls.WriteDirectory, "TIFFWriteDirectory");
    library.Bind(calls.NumberOfDirectories, "TIFFNumberOfDirectories");
    library.Bind(calls.IsCODECConfigured, "TIFFIsCODECConfigured");
    library.Bind(calls.TileSize, "TIFFTileSize");
    library.Bind(calls.TileRowSize, "TIFFTileRowSize");
    library.Bind(calls.ComputeTile, "TIFFComputeTile");
    library.Bind(calls.ReadEncodedTile, "TIFFReadEncodedTile");
}

} // namespace

// Callers test this result for null before they use Libtiff(), which has no way to report a failed
// load.
const TiffCalls* LoadLibtiff()
{
    return kernel::LoadCallsOnce<TiffCalls, BindLibtiff>(kLibtiff);
}

// Asks LoadLibtiff at each call instead of keeping a pointer of its own, so it relies on the load
// being done once.
const TiffCalls& Libtiff()
{
    const TiffCalls* calls = LoadLibtiff();
    // Builds with NDEBUG drop this check, so a successful LoadLibtiff beforehand is a
    // precondition.
    assert(calls);
    return *calls;
}

} // namespace imagingkit
