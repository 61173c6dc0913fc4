// libjpeg for the JPEG codec, loaded when a JPEG is first read or written rather than with every
// program that links the kit.
#pragma once

#include <cstdio> // before jpeglib.h, which needs FILE

#include <jpeglib.h>

namespace imagingkit {

// The calls the codec makes, named as libjpeg names them without "jpeg_". CreateCompress and
// CreateDecompress are what jpeg_create_compress and jpeg_create_decompress expand to.
struct JpegCalls {
    decltype(&jpeg_std_error) std_error;
    decltype(&jpeg_CreateDecompress) CreateDecompress;
    decltype(&jpeg_destroy_decompress) destroy_decompress;
    decltype(&jpeg_mem_src) mem_src;
    decltype(&jpeg_read_header) read_header;
    decltype(&jpeg_start_decompress) start_decompress;
    decltype(&jpeg_read_scanlines) read_scanlines;
    decltype(&jpeg_finish_decompress) finish_decompress;
    decltype(&jpeg_CreateCompress) CreateCompress;
    decltype(&jpeg_destroy_compress) destroy_compress;
    decltype(&jpeg_mem_dest) mem_dest;
    decltype(&jpeg_set_defaults) set_defaults;
    decltype(&jpeg_set_quality) set_quality;
    decltype(&jpeg_simple_progression) simple_progression;
    decltype(&jpeg_start_compress) start_compress;
    decltype(&jpeg_write_scanlines) write_scanlines;
    decltype(&jpeg_finish_compress) finish_compress;
};

// Loads the library once; null when it or one of its calls cannot be found.
const JpegCalls* LoadLibjpeg();
// The calls, once LoadLibjpeg has given them.
const JpegCalls& Libjpeg();

} // namespace imagingkit
