// A metafile file as mftool reads it: its kind, its placeable header, and the metafile object
// made from its bytes.
#pragma once

#include <metagfx32/MetafileBytes.h>
#include <pravane/gdi/MetafileConversion.h>
#include <pravane/gdi/MetafileFile.h>
#include <tools/CommandLine.h>
#include <win32/Gdi.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mftool {

struct MetafileInput {
    std::vector<std::byte> bytes; // the metafile's own bytes, without a placeable header
    std::optional<gdi::PlaceableHeader> placeable;
    // A Windows metafile whose file ends before its stated size, its records unended: the part
    // there is read, for the commands that show what a damaged file holds.
    std::optional<gdi::WmfShortfall> cutShort;
    HMETAFILE wmf = nullptr; // one of the two
    HENHMETAFILE emf = nullptr;
    // What the Windows form made from the enhanced one could not carry.
    gdi::WindowsFormLosses losses;

    MetafileInput() = default;
    MetafileInput(const MetafileInput&) = delete;
    MetafileInput& operator=(const MetafileInput&) = delete;
    ~MetafileInput();
};

// Reads the file at `path`. On failure `problem` says why ("cannot read X: reason", "X is not a
// metafile ...", "X is a Windows metafile cut short ...": one cut short is refused unless
// `keepCutShort`) and nothing is returned.
std::unique_ptr<MetafileInput> ReadMetafileFile(
    const std::string& path, std::string& problem, bool keepCutShort = false);

// `status`, or when the input was cut short, says so with the sizes and answers 3: the commands
// that show what a damaged file holds name it after showing it.
int SayCutShort(
    const tools::CommandLine& cli, const std::string& path, const MetafileInput& input, int status);

// The picture's width / height: from the placeable box, the window, or the frame; 0 when unknown.
double AspectOf(const MetafileInput& input);

// A Windows metafile's size as the enhanced form takes it: the placeable box in 0.01 mm, else the
// window's aspect alone (negative extents); none when it has neither.
std::optional<METAFILEPICT> PictureSizeOf(const MetafileInput& input);

} // namespace mftool
