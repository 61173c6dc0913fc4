// Reads arbitrary bytes as a bookmarks file, sorts them into the dialog's list and looks each
// name up again.
#include "Bookmarks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<help::Bookmark> read;
    help::ReadHelpBytes({ data, size }, [&](CArchive& ar) { help::ReadBookmarks(ar, read); });
    help::BookmarkList list;
    for (size_t i = 0; i < read.size() && i < 256; ++i)
        list.Add(read[i].name, read[i].url);
    for (const help::Bookmark& bookmark : read)
        list.FindExact(std::string_view(bookmark.name, bookmark.name.GetLength()));
    return 0;
}
