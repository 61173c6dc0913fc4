// The items itemtool works on: read from item files, made from pictures, and their thumbnails.
#pragma once

#include <tools/PictureReading.h>
#include <zqlib/LibItems.h>

#include <memory>
#include <optional>
#include <string>

namespace itemtool {

// An item file read whole: its thumbnail and its item. Null item with `problem` set when the
// file cannot be read or is not an item file.
struct ItemFile {
    std::unique_ptr<DLibItem> item;
    DDib thumbnail;
};
std::unique_ptr<ItemFile> ReadItemFile(const std::string& path, std::string& problem);

// A new item of the type's class holding the picture file, with what the item does not keep of
// the file (pictures after the first, transparency) noted in `leftOut`; null with `problem` set
// when the picture cannot be read: the reader's reason, or the kinds the type takes.
std::unique_ptr<DLibItem> ImportPicture(
    int type, const std::string& picture, tools::PicturesLeftOut& leftOut, std::string& problem);

// The thumbnail an item file of the type would hold for the item.
std::unique_ptr<DDib> ThumbnailOf(DLibItem& item, int type);

// What a raster picture is, as "W x H, B bits".
std::string DescribeDib(HGLOBAL dib);

} // namespace itemtool
