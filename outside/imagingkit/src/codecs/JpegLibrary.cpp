// libjpeg loaded at its first use, by its library name, and kept for the life of the process.
#include "codecs/JpegLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace imagingkit {

namespace {

// The library of the version-6.2 interface the header declares (the structures' sizes are
// checked by the library as they are created).
static_assert(JPEG_LIB_VERSION == 62);
constexpr char kLibjpeg[] = "libjpeg.so.62";

void BindLibjpeg(kernel::LateLibrary& library, JpegCalls& calls)
{
    library.Bind(calls.std_error, "jpeg_std_error");
    library.Bind(calls.CreateDecompress, "jpeg_CreateDecompress");
    library.Bind(calls.destroy_decompress, "jpeg_destroy_decompress");
    library.Bind(calls.mem_src, "jpeg_mem_src");
    library.Bind(calls.read_header, "jpeg_read_header");
    library.Bind(calls.start_decompress, "jpeg_start_decompress");
    library.Bind(calls.read_scanlines, "jpeg_read_scanlines");
    library.Bind(calls.finish_decompress, "jpeg_finish_decompress");
    library.Bind(calls.CreateCompress, "jpeg_CreateCompress");
    library.Bind(calls.destroy_compress, "jpeg_destroy_compress");
    library.Bind(calls.mem_dest, "jpeg_mem_dest");
    library.Bind(calls.set_defaults, "jpeg_set_defaults");
    library.Bind(calls.set_quality, "jpeg_set_quality");
    library.Bind(calls.simple_progression, "jpeg_simple_progression");
    library.Bind(calls.start_compress, "jpeg_start_compress");
    library.Bind(calls.write_scanlines, "jpeg_write_scanlines");
    library.Bind(calls.finish_compress, "jpeg_finish_compress");
}

} // namespace

const JpegCalls* LoadLibjpeg()
{
    return kernel::LoadCallsOnce<JpegCalls, BindLibjpeg>(kLibjpeg);
}

const JpegCalls& Libjpeg()
{
    const JpegCalls* calls = LoadLibjpeg();
    assert(calls);
    return *calls;
}

} // namespace imagingkit
