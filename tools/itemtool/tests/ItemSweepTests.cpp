// An item file's checked fields (its flags, its type id, the sizes, counts and levels of the
// bitmaps and the metafile it holds) set to the swept values, for a raster and a vector item:
// each copy is refused, or reads as the whole item does and saves an item that reads so again.
#include "MediaTestSupport.h"
#include "RunTool.h"

#include <testkit/SweptValues.h>

#include <pravane/kernel/Guards.h>
#include <zqlib/LibItems.h>
#include <zqlib/Pictures.h>

#include <classlib/MemFile.h>

#include <cstring>
#include <optional>

namespace {

using tooltest::RunTool;

class ItemSweepTest : public tooltest::ToolFolderTest {
protected:
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }
};

std::string BlockBytes(HGLOBAL block)
{
    if (!block)
        return "none";
    const void* bytes = GlobalLock(block);
    std::string copy(static_cast<const char*>(bytes), GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

// What an item file reads as: its content in the archive form, its thumbnail's blocks and, when
// asked, the content of the item it saves again; nothing when it is refused, as `itemtool`
// refuses it.
struct ItemReading {
    std::string content;
    std::string thumbnail;
    std::string savedContent;
};

std::optional<ItemReading> ReadAsTheToolDoes(const std::string& path, bool saveAgain = false)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return std::nullopt;
    const std::unique_ptr<DLibItem> item(DLibItem::ReadItem(file));
    if (!item)
        return std::nullopt;
    file.Seek(4, CFile::begin);
    DDib thumbnail;
    DLibItem::OpenIcon(file, thumbnail);
    file.Close();
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        item->StoreToArchive(ar);
    }
    const DWORD length = static_cast<DWORD>(memory.GetLength());
    BYTE* stored = memory.Detach();
    ItemReading reading { std::string(reinterpret_cast<char*>(stored), length),
        BlockBytes(thumbnail.m_hImage) + BlockBytes(thumbnail.m_hMask), "" };
    std::free(stored);
    if (saveAgain) {
        const std::string again = path + ".again";
        EXPECT_NE(item->WriteItem(CSize(64, 64), again.c_str()), 0);
        const std::optional<ItemReading> read = ReadAsTheToolDoes(again);
        EXPECT_TRUE(read);
        reading.savedContent = read ? read->content : "";
    }
    return reading;
}

struct ItemField {
    std::string what;
    size_t offset;
    size_t width;
    // Read as stored, as a bitmap's or a flag's other values are: a bitmap of another size, form
    // or palette (the picture kept as stored); a flag's non-zero value says a part follows.
    bool meaningful;
};

uint32_t Word(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A bitmap file's fields at `at`; returns where it ends.
size_t BitmapFields(
    const std::string& bytes, size_t at, const std::string& what, std::vector<ItemField>& fields)
{
    for (const auto& [name, offset, width, meaningful] : { std::tuple { "file size", 2, 4, false },
             { "bits offset", 10, 4, false }, { "header size", 14, 4, false }, { "width", 18, 4, true },
             { "height", 22, 4, true }, { "planes", 26, 2, false }, { "bit count", 28, 2, false },
             { "compression", 30, 4, true }, { "image size", 34, 4, true }, { "colours used", 46, 4, true } })
        fields.push_back({ what + " " + name, at + offset, static_cast<size_t>(width), meaningful });
    return at + Word(bytes, at + 2);
}

// The checked fields of an item file: the thumbnail's flags and bitmaps, the type id, and the
// content's mask flag and bitmap (raster) or its metafile's header (vector).
std::vector<ItemField> ItemFields(const std::string& bytes)
{
    std::vector<ItemField> fields { { "thumbnail flag", 4, 4, false } };
    size_t at = BitmapFields(bytes, 8, "thumbnail", fields);
    fields.push_back({ "mask flag", at, 4, false });
    at = BitmapFields(bytes, at + 4, "mask", fields);
    fields.push_back({ "type id", at, 4, false });
    const uint32_t type = Word(bytes, at);
    at += 4;
    if (type == LIBTYPE_DIB) {
        fields.push_back({ "content mask flag", at, 4, false });
        BitmapFields(bytes, at + 4, "content", fields);
        return fields;
    }
    at += 8; // the aspect
    for (const auto& [name, offset] :
        { std::pair { "header record size", 4 }, { "bytes", 48 }, { "records", 52 },
            { "description length", 64 }, { "description offset", 68 }, { "palette entries", 72 } })
        fields.push_back({ std::string("metafile ") + name, at + offset, 4, false });
    fields.push_back({ "metafile handles", at + 56, 2, false });
    return fields;
}

TEST_F(ItemSweepTest, EveryCheckedFieldIsRefusedOrReadsAsTheWholeItem)
{
    medialibtest::WriteSamplePictures(m_folder);
    size_t cases = 0;
    size_t refused = 0;
    for (const auto& [type, picture] : { std::pair { "2", "pic.bmp" }, std::pair { "1", "pic.wmf" } }) {
        SCOPED_TRACE(picture);
        ASSERT_EQ(RunTool("itemtool", { "import", "--type", type, picture, "item" }, m_folder).status, 0);
        const std::string bytes = testkit::ReadWhole(m_folder / "item");
        const std::optional<ItemReading> whole = ReadAsTheToolDoes(Path("item"));
        ASSERT_TRUE(whole);
        for (const ItemField& field : ItemFields(bytes)) {
            uint32_t held = 0;
            std::memcpy(&held, bytes.data() + field.offset, field.width);
            for (const uint32_t value : testkit::SweptValuesOfWidth(held, field.width)) {
                SCOPED_TRACE(field.what + " set to " + std::to_string(value));
                std::string copy = bytes;
                std::memcpy(copy.data() + field.offset, &value, field.width);
                std::ofstream(m_folder / "copy", std::ios::binary | std::ios::trunc) << copy;
                ++cases;
                const std::optional<ItemReading> read = ReadAsTheToolDoes(Path("copy"), field.meaningful);
                if (!read) {
                    ++refused;
                    continue;
                }
                // A field read as stored is saved so; any other reads as the whole item.
                if (field.meaningful) {
                    EXPECT_EQ(read->savedContent, read->content);
                    if (field.what.starts_with("content")) {
                        continue;
                    }
                } else if (field.what.find("flag") != std::string::npos) {
                    EXPECT_EQ(held != 0, value != 0) << "a flag whose part is not there reads";
                }
                EXPECT_EQ(read->content, whole->content);
                if (!field.meaningful) {
                    EXPECT_EQ(read->thumbnail, whole->thumbnail);
                }
            }
        }
    }
    EXPECT_EQ(cases, 326u);
    EXPECT_GT(refused, cases / 2);
}

// Of itemtool's commands info, draw and export read an item file; each refuses a damaged one.
TEST_F(ItemSweepTest, EveryReadingCommandRefusesADamagedItem)
{
    EXPECT_EQ(tooltest::CommandsOfHelp("itemtool", m_folder),
        (std::set<std::string> { "browse", "draw", "export", "import", "info", "libraries", "thumb" }));
    medialibtest::WriteSamplePictures(m_folder);
    ASSERT_EQ(RunTool("itemtool", { "import", "--type", "2", "pic.bmp", "item" }, m_folder).status, 0);
    std::ofstream(m_folder / "item", std::ios::binary | std::ios::app) << "more";
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>> {
             { "info", "item" }, { "draw", "item", "out.png" }, { "export", "item", "out.bmp" } }) {
        const auto run = RunTool("itemtool", args, m_folder);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("damaged library item"), std::string::npos) << run.err;
    }
}

} // namespace
