// A metafile file as mftool reads it.
#include "MetafileInput.h"

#include <metagfx32/Metafiles.h>
#include <tools/InputFile.h>

#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/Rects.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mftool {
namespace {

// An enhanced metafile starts with its header record: bounds, frame, then the signature.
bool StartsEnhanced(std::span<const uint8_t> bytes)
{
    gdi::EmfFields f(bytes);
    uint32_t signature = 0;
    return gdi::EmfRecordType(bytes) == EMR_HEADER && f.Skip(32) && f.Unsigned(signature)
        && signature == ENHMETA_SIGNATURE;
}

} // namespace

MetafileInput::~MetafileInput()
{
    if (wmf)
        DeleteMetaFile(wmf);
    if (emf)
        DeleteEnhMetaFile(emf);
}

std::unique_ptr<MetafileInput> ReadMetafileFile(const std::string& path, std::string& problem)
{
    const std::optional<std::string> read = tools::ReadInputFile(path, problem);
    if (!read)
        return nullptr;
    auto input = std::make_unique<MetafileInput>();
    const auto* first = reinterpret_cast<const std::byte*>(read->data());
    input->bytes.assign(first, first + read->size());
    input->placeable = metagfx::ReadPlaceableHeader(input->bytes);
    if (input->placeable)
        input->bytes.erase(input->bytes.begin(),
            input->bytes.begin() + std::min(input->bytes.size(), metagfx::kPlaceableSize));
    const auto* data = reinterpret_cast<const BYTE*>(input->bytes.data());
    const UINT size = static_cast<UINT>(input->bytes.size());
    if (metagfx::ReadMetaHeader(input->bytes))
        input->wmf = SetMetaFileBitsEx(size, data);
    else if (!input->placeable && StartsEnhanced({ data, size }))
        input->emf = SetEnhMetaFileBits(size, data);
    if (!input->wmf && !input->emf) {
        problem = path + " is not a metafile (no Windows or enhanced metafile header, or a damaged record)";
        return nullptr;
    }
    return input;
}

double AspectOf(const MetafileInput& input)
{
    auto ratio = [](double width, double height) { return height == 0 ? 0 : std::fabs(width / height); };
    if (input.placeable)
        return ratio(double(input.placeable->right) - input.placeable->left,
            double(input.placeable->bottom) - input.placeable->top);
    if (input.wmf) {
        RECT window {};
        return GetMetafileInfo(input.wmf, &window, nullptr, nullptr, nullptr, nullptr)
            ? ratio(double(window.right) - window.left, double(window.bottom) - window.top)
            : 0;
    }
    ENHMETAHEADER header {};
    if (!GetEnhMetaFileHeader(input.emf, sizeof header, &header))
        return 0;
    return ratio(double(header.rclFrame.right) - header.rclFrame.left,
        double(header.rclFrame.bottom) - header.rclFrame.top);
}

std::optional<METAFILEPICT> PictureSizeOf(const MetafileInput& input)
{
    if (const auto& p = input.placeable; p && p->unitsPerInch > 0) {
        const LONG width = MulDiv(std::abs(p->right - p->left), 2540, p->unitsPerInch);
        const LONG height = MulDiv(std::abs(p->bottom - p->top), 2540, p->unitsPerInch);
        if (width > 0 && height > 0)
            return METAFILEPICT { MM_ANISOTROPIC, width, height, nullptr };
    }
    RECT window {};
    if (!input.wmf || !GetMetafileInfo(input.wmf, &window, nullptr, nullptr, nullptr, nullptr)
        || gdi::Width(window) == 0 || gdi::Height(window) == 0)
        return std::nullopt;
    return METAFILEPICT { MM_ANISOTROPIC, -std::abs(gdi::Width(window)), -std::abs(gdi::Height(window)),
        nullptr };
}

} // namespace mftool
