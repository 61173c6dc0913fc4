// Reading item files, importing pictures and making thumbnails for itemtool.
#include "ItemFiles.h"

#include <dib/BmpFile.h>
#include <dib/Dib.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>
#include <tools/FileReasons.h>
#include <tools/InputFile.h>
#include <tools/MetafileLosses.h>
#include <tools/PictureInput.h>
#include <tools/PictureReading.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

namespace itemtool {
namespace {

// The item classes with their thumbnail maker opened up: the tool makes thumbnails without
// writing an item file.
class ToolMetafile : public DLibMetafile {
public:
    using DLibMetafile::GetIcon;
};

class ToolDib : public DLibDib {
public:
    using DLibDib::GetIcon;
};

// The file kinds a library type imports, from the patterns of its filter's first entry
// ("All Importable Files:*.bmp;*.gif|..."): "BMP, GIF".
std::string KindsTaken(const DLibType& type)
{
    const std::string_view filter = type.lpszFilter ? type.lpszFilter : "";
    const size_t colon = filter.find(':');
    const std::string_view patterns = colon == std::string_view::npos
        ? std::string_view()
        : filter.substr(colon + 1, filter.find('|') - colon - 1);
    std::string kinds;
    for (size_t at = 0; at < patterns.size();) {
        const size_t end = std::min(patterns.find(';', at), patterns.size());
        std::string_view pattern = patterns.substr(at, end - at);
        if (pattern.starts_with("*."))
            pattern.remove_prefix(2);
        kinds += (kinds.empty() ? "" : ", ");
        for (const char c : pattern)
            kinds += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        at = end + 1;
    }
    return kinds;
}

// Why the type's item did not take the picture. A raster item reads every format the kit's
// readers read but PNG: for a file of such a format, the kit reader's reason (a picture past the
// size limit, damage); for another kind, the kinds the type takes.
std::string WhyNotTaken(const DLibType& row, const std::string& picture)
{
    const imagingkit::ImageCodec* codec
        = row.nTypeID == LIBTYPE_DIB ? tools::SniffPictureFile(picture) : nullptr;
    if (codec && codec->Format() != imagingkit::ImageFormat::Png) {
        std::string why;
        if (!tools::ReadPictureAs(picture, codec->Format(), why))
            return "cannot read " + picture + ": " + why;
        return "cannot read " + picture + ": the " + row.lpszFolder + " does not read this "
            + std::string(codec->Name()) + " picture";
    }
    if (row.nTypeID == LIBTYPE_METAFILE) {
        if (std::string cut = tools::WmfCutShortReason(picture); !cut.empty())
            return cut;
    }
    return picture + " is no picture the " + row.lpszFolder + " takes (it takes " + KindsTaken(row)
        + " files)";
}

// Enough of an item file to pass its thumbnail, which is small.
constexpr size_t kItemHeadBytes = size_t { 1 } << 20;

// Where the picture of a raster item file starts: past its magic, its thumbnail's image and mask
// (each a flag and, when set, a bitmap file), its type id and its mask flag. Nothing for an item
// of another type or a file whose first megabyte says otherwise.
std::optional<uint64_t> RasterPictureStart(const std::string& path)
{
    std::vector<std::byte> head(kItemHeadBytes);
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    kernel::ByteReader in(std::span<const std::byte>(head).first(static_cast<size_t>(file.gcount())));
    auto passBitmapIfFlagged = [&in] {
        uint32_t flag = 0;
        if (!in.ReadU32LE(flag))
            return false;
        const std::optional<uint64_t> length = flag ? dib::BmpFileLength(in.Rest()) : 0;
        return length && *length <= in.Remaining() && in.Skip(static_cast<size_t>(*length));
    };
    uint32_t magic = 0;
    uint32_t type = 0;
    uint32_t masked = 0;
    if (!in.ReadU32LE(magic) || magic != LIBITEM_MAGIC || !passBitmapIfFlagged() || !passBitmapIfFlagged()
        || !in.ReadU32LE(type) || type != LIBTYPE_DIB || !in.ReadU32LE(masked))
        return std::nullopt;
    return in.Offset();
}

// Why the item file `path` is not read: the tools' reasons for any input, and past their 64 MiB,
// those for the picture a raster item holds, bounded by what its header states.
std::string WhyNotAnItemInput(const std::string& path)
{
    std::string why = tools::WhyNotAnInput(path);
    if (why.empty() || !tools::WhyUnreadable(path).empty())
        return why;
    const std::optional<uint64_t> picture = RasterPictureStart(path);
    return picture ? tools::WhyNotAPictureFrom(path, *picture) : why;
}

// Why an item file the library did not read was refused: a file without the item's magic is
// none; one with it is a damaged item (cut short, or a part that does not read), with the first
// damage its readers reported.
std::string WhyNotAnItem(CFile& file, const std::string& path, const kernel::FirstCorruption& damage)
{
    file.Seek(0, CFile::begin);
    uint8_t magic[4] = {};
    if (file.Read(magic, sizeof magic) != sizeof magic || kernel::LoadLE<uint32_t>(magic) != LIBITEM_MAGIC)
        return path + " is not a library item file";
    return path + " is a damaged library item file"
        + (damage.What() ? std::string(" (") + damage.What() + ")" : "");
}

} // namespace

std::unique_ptr<ItemFile> ReadItemFile(const std::string& path, std::string& problem)
{
    if (const std::string why = WhyNotAnItemInput(path); !why.empty()) {
        problem = path + ": " + why;
        return nullptr;
    }
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
        problem = "cannot open " + path;
        return nullptr;
    }
    auto read = std::make_unique<ItemFile>();
    const kernel::FirstCorruption damage;
    read->item.reset(DLibItem::ReadItem(file));
    if (!read->item) {
        problem = WhyNotAnItem(file, path, damage);
        return nullptr;
    }
    file.Seek(4, CFile::begin);
    DLibItem::OpenIcon(file, read->thumbnail);
    return read;
}

std::unique_ptr<DLibItem> ImportPicture(
    int type, const std::string& picture, tools::PicturesLeftOut& leftOut, std::string& problem)
{
    if (const std::string why = tools::WhyNotAPictureInput(picture); !why.empty()) {
        problem = picture + ": " + why;
        return nullptr;
    }
    std::unique_ptr<DLibItem> item;
    if (DLibrary::GetLibType(type).nTypeID == LIBTYPE_METAFILE)
        item = std::make_unique<ToolMetafile>();
    else
        item = std::make_unique<ToolDib>();
    const DLibType& row = DLibrary::GetLibType(type);
    if (!item->GetData(picture.c_str())) {
        problem = WhyNotTaken(row, picture);
        return nullptr;
    }
    // The raster item's readers are the kit's (its own for BMP, which reads no mask: a bitmap's
    // alpha is drawn opaque): they keep a file's first picture and flatten its transparency as the
    // kit does, but a GIF's transparent colour is the item's mask.
    if (row.nTypeID == LIBTYPE_DIB) {
        if (const imagingkit::ImageCodec* codec = tools::SniffPictureFile(picture))
            leftOut.Note(picture, codec->Format());
        leftOut.KeepTransparentColours();
    }
    return item;
}

std::unique_ptr<DDib> ThumbnailOf(DLibItem& item, int type)
{
    const DLibType& row = DLibrary::GetLibType(type);
    const CSize size(row.cxIcon, row.cyIcon);
    if (auto* metafile = dynamic_cast<ToolMetafile*>(&item))
        return std::unique_ptr<DDib>(metafile->GetIcon(size));
    if (auto* dib = dynamic_cast<ToolDib*>(&item))
        return std::unique_ptr<DDib>(dib->GetIcon(size));
    return nullptr;
}

std::string DescribeDib(HGLOBAL dib)
{
    BITMAPINFOHEADER header {};
    if (!dib || !GetDIBInfo(dib, &header))
        return "none";
    return std::to_string(header.biWidth) + " x " + std::to_string(header.biHeight) + ", "
        + std::to_string(header.biBitCount) + " bits";
}

} // namespace itemtool
