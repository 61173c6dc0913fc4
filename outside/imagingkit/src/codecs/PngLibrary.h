// libpng for the PNG codec, loaded when a PNG is first read or written rather than with every
// program that links the kit.
#pragma once

#include <png.h>

#include <csetjmp>

namespace imagingkit {

// The calls the codec makes, named as libpng names them without "png_".
struct PngCalls {
    decltype(&png_create_read_struct) create_read_struct;
    decltype(&png_create_write_struct) create_write_struct;
    decltype(&png_create_info_struct) create_info_struct;
    decltype(&png_destroy_read_struct) destroy_read_struct;
    decltype(&png_destroy_write_struct) destroy_write_struct;
    decltype(&png_set_longjmp_fn) set_longjmp_fn;
    decltype(&png_longjmp) longjmp;
    decltype(&png_error) error;
    decltype(&png_get_io_ptr) get_io_ptr;
    decltype(&png_set_read_fn) set_read_fn;
    decltype(&png_set_write_fn) set_write_fn;
    decltype(&png_set_user_limits) set_user_limits;
    decltype(&png_read_info) read_info;
    decltype(&png_read_update_info) read_update_info;
    decltype(&png_read_image) read_image;
    decltype(&png_read_end) read_end;
    decltype(&png_get_IHDR) get_IHDR;
    decltype(&png_get_valid) get_valid;
    decltype(&png_get_PLTE) get_PLTE;
    decltype(&png_get_tRNS) get_tRNS;
    decltype(&png_get_rowbytes) get_rowbytes;
    decltype(&png_get_channels) get_channels;
    decltype(&png_set_strip_16) set_strip_16;
    decltype(&png_set_packing) set_packing;
    decltype(&png_set_expand_gray_1_2_4_to_8) set_expand_gray_1_2_4_to_8;
    decltype(&png_set_tRNS_to_alpha) set_tRNS_to_alpha;
    decltype(&png_set_bgr) set_bgr;
    decltype(&png_set_interlace_handling) set_interlace_handling;
    decltype(&png_set_IHDR) set_IHDR;
    decltype(&png_set_PLTE) set_PLTE;
    decltype(&png_set_compression_level) set_compression_level;
    decltype(&png_write_info) write_info;
    decltype(&png_write_image) write_image;
    decltype(&png_write_end) write_end;
};

// Loads the library once; null when it or one of its calls cannot be found.
const PngCalls* LoadLibpng();
// The calls, once LoadLibpng has given them.
const PngCalls& Libpng();

// What png_jmpbuf names: the jump buffer libpng's failures return to, through longjmp.
inline std::jmp_buf& PngJump(png_structp png)
{
    return *Libpng().set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf));
}

} // namespace imagingkit
