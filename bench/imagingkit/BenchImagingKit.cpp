// The kit's decoders and encoders against the raw library calls that do the same work on the same
// bytes, in one run: PNG (libpng's simplified interface, to BGR rows), JPEG (libjpeg-turbo from
// memory, to BGR rows), GIF (giflib's whole read) and TIFF (libtiff's RGBA reader over memory);
// PNG and JPEG encoding likewise. Then the quantiser: a 6-megapixel picture reduced to 256
// colours with error diffusion. Each pair is reported side by side; the goal is the kit within
// 1.5 times the raw call.
#include <imagingkit/ImageCodec.h>
#include <imagingkit/ImageRoles.h>

#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace {

using namespace imagingkit;

constexpr LONG kWidth = 1500;
constexpr LONG kHeight = 1000;

// A photograph-like picture: smooth gradients, a few hard edges and noise, the same every run.
void PaintPhoto(ImageDescriptor& image, LONG width, LONG height)
{
    const size_t stride = RowBytes(width, 24);
    uint32_t seed = 12345;
    for (LONG y = 0; y < height; ++y) {
        BYTE* row = image.pixels + stride * static_cast<size_t>(y);
        for (LONG x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = static_cast<int>(seed >> 27) - 16;
            const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2)
                < height * height / 16;
            auto clamp = [](int v) { return static_cast<BYTE>(v < 0 ? 0 : v > 255 ? 255 : v); };
            row[x * 3] = clamp((disc ? 40 : static_cast<int>(x * 200 / width)) + noise);
            row[x * 3 + 1] = clamp(static_cast<int>(y * 180 / height) + 30 + noise);
            row[x * 3 + 2]
                = clamp((disc ? 220 : static_cast<int>((x + y) * 120 / (width + height)) + 60) + noise);
        }
    }
}

struct Corpus {
    ImageDescriptor photo;
    ImageDescriptor eightBit;
    std::vector<std::byte> png, jpeg, gif, tiff;

    Corpus()
    {
        AllocateImage(&photo, kWidth, kHeight, 24);
        PaintPhoto(photo, kWidth, kHeight);
        AllocateImage(&eightBit, kWidth, kHeight, 8);
        ReduceAndDither(256, &photo, &eightBit, 2);
        CodecFor(ImageFormat::Png).Encode(photo, 6, 0, png);
        CodecFor(ImageFormat::Jpeg).Encode(photo, 0, 90, jpeg);
        CodecFor(ImageFormat::Gif).Encode(eightBit, 0, 0, gif);
        CodecFor(ImageFormat::Tiff).Encode(photo, 3, 0, tiff); // LZW
    }
};

const Corpus& TheCorpus()
{
    static const Corpus corpus;
    return corpus;
}

void KitDecode(benchmark::State& state, ImageFormat format, const std::vector<std::byte>& file)
{
    const ImageCodec& codec = CodecFor(format);
    for (auto _ : state) {
        ImageInformation info;
        ImageDescriptor image;
        if (codec.ReadInformation(file, info)
            || AllocateImage(&image, info.width, info.height, info.bitsPerPixel) || codec.Decode(file, image))
            state.SkipWithError("the kit could not decode the file");
        benchmark::DoNotOptimize(image.pixels);
        FreeImage(&image);
    }
}

void BM_KitDecodePng(benchmark::State& state)
{
    KitDecode(state, ImageFormat::Png, TheCorpus().png);
}

void BM_RawDecodePng(benchmark::State& state)
{
    const std::vector<std::byte>& file = TheCorpus().png;
    for (auto _ : state) {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        image.format = PNG_FORMAT_BGR;
        std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
            state.SkipWithError("libpng could not decode the file");
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_KitDecodeJpeg(benchmark::State& state)
{
    KitDecode(state, ImageFormat::Jpeg, TheCorpus().jpeg);
}

void BM_RawDecodeJpeg(benchmark::State& state)
{
    const std::vector<std::byte>& file = TheCorpus().jpeg;
    for (auto _ : state) {
        jpeg_decompress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        const size_t stride = static_cast<size_t>(info.output_width) * 3;
        std::vector<JSAMPLE> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_KitDecodeGif(benchmark::State& state)
{
    KitDecode(state, ImageFormat::Gif, TheCorpus().gif);
}

struct GifBytes {
    const std::vector<std::byte>* file;
    size_t at;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int count)
{
    auto* source = static_cast<GifBytes*>(gif->UserData);
    const size_t n = std::min(static_cast<size_t>(count), source->file->size() - source->at);
    std::memcpy(out, source->file->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

void BM_RawDecodeGif(benchmark::State& state)
{
    for (auto _ : state) {
        GifBytes source { &TheCorpus().gif, 0 };
        int error = 0;
        GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK)
            state.SkipWithError("giflib could not decode the file");
        benchmark::DoNotOptimize(gif);
        DGifCloseFile(gif, &error);
    }
}

void BM_KitDecodeTiff(benchmark::State& state)
{
    KitDecode(state, ImageFormat::Tiff, TheCorpus().tiff);
}

// libtiff reading from memory, as the kit's codec does.
struct TiffBytes {
    const std::vector<std::byte>* file;
    toff_t at;
};

tmsize_t ReadTiffBytes(thandle_t handle, void* out, tmsize_t count)
{
    auto* source = static_cast<TiffBytes*>(handle);
    const auto n = std::min<toff_t>(static_cast<toff_t>(count),
        source->file->size() - std::min<toff_t>(source->at, source->file->size()));
    std::memcpy(out, source->file->data() + source->at, n);
    source->at += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t WriteNoTiffBytes(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t SeekTiffBytes(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffBytes*>(handle);
    source->at = whence == SEEK_SET ? offset
        : whence == SEEK_CUR        ? source->at + offset
                                    : source->file->size() + offset;
    return source->at;
}

int CloseTiffBytes(thandle_t)
{
    return 0;
}

toff_t SizeOfTiffBytes(thandle_t handle)
{
    return static_cast<TiffBytes*>(handle)->file->size();
}

// The RGBA reader the kit's codec uses for pictures of more than 8 bits.
void BM_RawDecodeTiff(benchmark::State& state)
{
    for (auto _ : state) {
        TiffBytes source { &TheCorpus().tiff, 0 };
        TIFF* tiff = TIFFClientOpen("bench", "rm", &source, ReadTiffBytes, WriteNoTiffBytes, SeekTiffBytes,
            CloseTiffBytes, SizeOfTiffBytes, nullptr, nullptr);
        uint32_t width = 0, height = 0;
        if (tiff) {
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        }
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        if (!tiff || !TIFFReadRGBAImageOriented(tiff, width, height, pixels.data(), ORIENTATION_BOTLEFT, 0))
            state.SkipWithError("libtiff could not decode the file");
        benchmark::DoNotOptimize(pixels.data());
        if (tiff)
            TIFFClose(tiff);
    }
}

void KitEncode(benchmark::State& state, ImageFormat format, int options, int value)
{
    const ImageCodec& codec = CodecFor(format);
    for (auto _ : state) {
        std::vector<std::byte> file;
        if (codec.Encode(TheCorpus().photo, options, value, file))
            state.SkipWithError("the kit could not encode the picture");
        benchmark::DoNotOptimize(file.data());
    }
}

// The photo's rows from the top, as the raw calls take them.
const std::vector<BYTE>& TopDownRows()
{
    static const std::vector<BYTE> rows = [] {
        const ImageDescriptor& photo = TheCorpus().photo;
        const size_t stride = RowBytes(kWidth, 24);
        std::vector<BYTE> out(static_cast<size_t>(kWidth) * 3 * kHeight);
        for (LONG y = 0; y < kHeight; ++y)
            std::memcpy(out.data() + static_cast<size_t>(y) * kWidth * 3,
                photo.pixels + stride * static_cast<size_t>(kHeight - 1 - y),
                static_cast<size_t>(kWidth) * 3);
        return out;
    }();
    return rows;
}

void BM_KitEncodePng(benchmark::State& state)
{
    KitEncode(state, ImageFormat::Png, 6, 0);
}

void BM_RawEncodePng(benchmark::State& state)
{
    const std::vector<BYTE>& rows = TopDownRows();
    for (auto _ : state) {
        png_image image {};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_BGR;
        png_alloc_size_t size = 0;
        png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr);
        std::vector<png_byte> file(size);
        if (!png_image_write_to_memory(&image, file.data(), &size, 0, rows.data(), 0, nullptr))
            state.SkipWithError("libpng could not encode the picture");
        benchmark::DoNotOptimize(file.data());
    }
}

void BM_KitEncodeJpeg(benchmark::State& state)
{
    KitEncode(state, ImageFormat::Jpeg, 0, 90);
}

void BM_RawEncodeJpeg(benchmark::State& state)
{
    const std::vector<BYTE>& rows = TopDownRows();
    for (auto _ : state) {
        jpeg_compress_struct info {};
        jpeg_error_mgr errors {};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* file = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &file, &size);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 3;
        info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            auto* row
                = const_cast<JSAMPLE*>(rows.data() + static_cast<size_t>(info.next_scanline) * kWidth * 3);
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        benchmark::DoNotOptimize(file);
        std::free(file);
    }
}

// 3000 x 2000 to 256 colours, Floyd-Steinberg: palette, nearest-colour search and diffusion.
void BM_Quantise6Megapixels(benchmark::State& state)
{
    ImageDescriptor photo, reduced;
    AllocateImage(&photo, 3000, 2000, 24);
    PaintPhoto(photo, 3000, 2000);
    AllocateImage(&reduced, 3000, 2000, 8);
    for (auto _ : state) {
        if (ReduceAndDither(256, &photo, &reduced, 2))
            state.SkipWithError("the picture could not be reduced");
    }
    FreeImage(&reduced);
    FreeImage(&photo);
}

BENCHMARK(BM_KitDecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDecodeGif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeGif)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitDecodeTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDecodeTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitEncodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEncodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitEncodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawEncodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantise6Megapixels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
