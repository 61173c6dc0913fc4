// A metafile file as mftool reads it.
#include "MetafileInput.h"

#include <metagfx32/Metafiles.h>
#include <tools/InputFile.h>
#include <tools/MetafileLosses.h>

#include <pravane/gdi/MetafileFile.h>
#include <pravane/gdi/MetafileRecords.h>
#include <pravane/gdi/Rects.h>
#include <win32/Strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mftool {
MetafileInput::~MetafileInput()
{
    if (wmf)
        DeleteMetaFile(wmf);
    if (emf)
        DeleteEnhMetaFile(emf);
}

std::unique_ptr<MetafileInput> ReadMetafileFile(
    const std::string& path, std::string& problem, bool keepCutShort)
{
    const std::optional<std::string> read = tools::ReadInputFile(path, problem);
    if (!read)
        return nullptr;
    auto input = std::make_unique<MetafileInput>();
    const std::span file(reinterpret_cast<const std::byte*>(read->data()), read->size());
    input->placeable = gdi::ReadPlaceableHeader(file);
    if (const std::optional<gdi::WmfFileContents> contents = gdi::ReadWmfFile(file)) {
        if (contents->cutShort && !keepCutShort) {
            problem = tools::WmfCutShortReason(path, *contents->cutShort);
            return nullptr;
        }
        input->cutShort = contents->cutShort;
        input->wmf
            = SetMetaFileBitsEx(static_cast<UINT>(contents->metafile.size()), contents->metafile.data());
        const auto bytes = std::as_bytes(std::span(contents->metafile));
        input->bytes.assign(bytes.begin(), bytes.end());
    } else if (!input->placeable
        && gdi::StartsEnhancedMetafile({ reinterpret_cast<const uint8_t*>(file.data()), file.size() })) {
        input->emf
            = SetEnhMetaFileBits(static_cast<UINT>(file.size()), reinterpret_cast<const BYTE*>(file.data()));
        input->bytes.assign(file.begin(), file.end());
    }
    if (!input->wmf && input->cutShort) {
        problem = tools::WmfCutShortReason(path, *input->cutShort); // within a record
        return nullptr;
    }
    if (!input->wmf && !input->emf) {
        problem = path + " is not a metafile (no Windows or enhanced metafile header, or a damaged record)";
        return nullptr;
    }
    return input;
}

int SayCutShort(
    const tools::CommandLine& cli, const std::string& path, const MetafileInput& input, int status)
{
    if (!input.cutShort || status != 0)
        return status;
    cli.Fail(tools::WmfCutShortReason(path, *input.cutShort));
    return tools::kSomethingLeftOut;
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
        const LONG width = MulDiv(std::abs(gdi::Width(*p)), 2540, p->unitsPerInch);
        const LONG height = MulDiv(std::abs(gdi::Height(*p)), 2540, p->unitsPerInch);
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
