// A metafile file as mftool reads it.
#include "MetafileInput.h"

#include <metagfx32/Metafiles.h>
#include <tools/InputFile.h>

#include <pravane/gdi/MetafileRecords.h>

#include <algorithm>
#include <cmath>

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

} // namespace mftool
