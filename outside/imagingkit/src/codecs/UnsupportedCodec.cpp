// Formats the table does not hold: every call gives -50, as a reader without a step does.
#include "codecs/Codecs.h"

#include <array>

namespace imagingkit {

namespace {

// Stands in for a real codec by refusing to read, decode or encode with kNotSupported, leaving its
// arguments untouched, while still reporting the format it was made for.
class UnsupportedCodec final : public ImageCodec {
public:
    explicit UnsupportedCodec(ImageFormat format)
        : m_format(format)
    {
    }

    ImageFormat Format() const override { return m_format; }
    std::string_view Name() const override { return "unsupported"; }
    std::span<const std::string_view> Extensions() const override { return {}; }
    KitCode UnreadableCode() const override { return kNotSupported; }
    // Claims no content, whatever the bytes.
    bool Sniff(std::span<const std::byte>) const override { return false; }
    int DoReadInformation(std::span<const std::byte>, ImageInformation&) const override
    {
        return kNotSupported;
    }
    int DoDecode(std::span<const std::byte>, ImageDescriptor&) const override { return kNotSupported; }
    int DoEncode(const ImageDescriptor&, int, int, EncodedFile&) const override { return kNotSupported; }

private:
    ImageFormat m_format;
};

} // namespace

const ImageCodec& UnsupportedImageCodec(ImageFormat format)
{
    // Built at the first call and kept until the program ends, so the returned references stay
    // valid.
    static const std::array<UnsupportedCodec, 7> codecs { UnsupportedCodec(ImageFormat::Bmp),
        UnsupportedCodec(ImageFormat::Gif), UnsupportedCodec(ImageFormat::Png),
        UnsupportedCodec(ImageFormat::Jpeg), UnsupportedCodec(ImageFormat::Pcx),
        UnsupportedCodec(ImageFormat::Targa), UnsupportedCodec(ImageFormat::Tiff) };
    // The format's numeric value is the index, so the entries must follow the enum's order from 0,
    // and only values 0 to 6 may be passed.
    return codecs[static_cast<size_t>(format)];
}

} // namespace imagingkit
