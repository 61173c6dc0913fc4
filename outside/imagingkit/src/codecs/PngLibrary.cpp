// libpng loaded at its first use, by its library name, and kept for the life of the process.
#include "codecs/PngLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>

namespace imagingkit {

namespace {

// The name libpng 1.6 is loaded by; the calls' types come from the header of the same series.
static_assert(PNG_LIBPNG_VER_SONUM == 16);
// The 16 in this name is the number asserted above, so building against headers of another series
// stops at compile time instead of calling this library through mismatched signatures.
constexpr char kLibpng[] = "libpng16.so.16";

// Pairs each pointer in PngCalls with its exported symbol. The pointer's type comes from the
// header but the name is a plain string, so the compiler does not notice a wrong pairing; a call
// added to PngCalls needs its line here too.
void BindLibpng(kernel::LateLibrary& library, PngCalls& calls)
{
    library.Bind(calls.create_read_struct, "png_create_read_struct");
    library.Bind(calls.create_write_struct, "png_create_write_struct");
    library.Bind(calls.create_info_struct, "png_create_info_struct");
    library.Bind(calls.destroy_read_struct, "png_destroy_read_struct");
    library.Bind(calls.destroy_write_struct, "png_destroy_write_struct");
    // PngJump goes through this pointer because the png_jmpbuf macro names png_set_longjmp_fn
    // directly, which would make the program link against libpng.
    library.Bind(calls.set_longjmp_fn, "png_set_longjmp_fn");
    library.Bind(calls.longjmp, "png_longjmp");
    library.Bind(calls.error, "png_error");
    library.Bind(calls.get_io_ptr, "png_get_io_ptr");
    library.Bind(calls.set_read_fn, "png_set_read_fn");
    library.Bind(calls.set_write_fn, "png_set_write_fn");
    library.Bind(calls.set_user_limits, "png_set_user_limits");
    library.Bind(calls.read_info, "png_read_info");
    library.Bind(calls.read_update_info, "png_read_update_info");
    library.Bind(calls.read_image, "png_read_image");
    library.Bind(calls.read_end, "png_read_end");
    library.Bind(calls.get_IHDR, "png_get_IHDR");
    library.Bind(calls.get_valid, "png_get_valid");
    library.Bind(calls.get_PLTE, "png_get_PLTE");
    library.Bind(calls.get_tRNS, "png_get_tRNS");
    library.Bind(calls.get_rowbytes, "png_get_rowbytes");
    library.Bind(calls.get_channels, "png_get_channels");
    library.Bind(calls.set_strip_16, "png_set_strip_16");
    library.Bind(calls.set_packing, "png_set_packing");
    library.Bind(calls.set_expand_gray_1_2_4_to_8, "png_set_expand_gray_1_2_4_to_8");
    library.Bind(calls.set_tRNS_to_alpha, "png_set_tRNS_to_alpha");
    library.Bind(calls.set_bgr, "png_set_bgr");
    library.Bind(calls.set_interlace_handling, "png_set_interlace_handling");
    library.Bind(calls.set_IHDR, "png_set_IHDR");
    library.Bind(calls.set_PLTE, "png_set_PLTE");
    library.Bind(calls.set_compression_level, "png_set_compression_level");
    library.Bind(calls.write_info, "png_write_info");
    library.Bind(calls.write_image, "png_write_image");
    library.Bind(calls.write_end, "png_write_end");
}

} // namespace

// A null result is how a caller learns that PNG is unavailable, so test it before using Libpng or
// PngJump.
const PngCalls* LoadLibpng()
{
    return kernel::LoadCallsOnce<PngCalls, BindLibpng>(kLibpng);
}

const PngCalls& Libpng()
{
    const PngCalls* calls = LoadLibpng();
    // With NDEBUG defined this check disappears, leaving the caller's earlier test of LoadLibpng
    // as the only guard for the dereference.
    assert(calls);
    return *calls;
}

} // namespace imagingkit
