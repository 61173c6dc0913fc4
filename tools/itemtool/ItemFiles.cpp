// Reading item files, importing pictures and making thumbnails for itemtool.
#include "ItemFiles.h"

#include <dib/Dib.h>
#include <tools/InputFile.h>
#include <tools/PictureInput.h>

#include <algorithm>
#include <cctype>
#include <string_view>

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

} // namespace

std::unique_ptr<ItemFile> ReadItemFile(const std::string& path, std::string& problem)
{
    if (const std::string why = tools::WhyNotAnInput(path); !why.empty()) {
        problem = path + ": " + why;
        return nullptr;
    }
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
        problem = "cannot open " + path;
        return nullptr;
    }
    auto read = std::make_unique<ItemFile>();
    read->item.reset(DLibItem::ReadItem(file));
    if (!read->item) {
        problem = path + " is not a sound library item file";
        return nullptr;
    }
    file.Seek(4, CFile::begin);
    DLibItem::OpenIcon(file, read->thumbnail);
    return read;
}

std::unique_ptr<DLibItem> ImportPicture(int type, const std::string& picture, std::string& problem)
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
    if (!item->GetData(picture.c_str())) {
        const DLibType& row = DLibrary::GetLibType(type);
        problem = picture + " is no picture the " + row.lpszFolder + " takes (it takes " + KindsTaken(row)
            + " files)";
        return nullptr;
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
