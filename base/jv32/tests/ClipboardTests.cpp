// Pictures through the clipboard: packed DIBs round trip as copies, metafile pictures carry
// their aspect, and records the functions cannot use give nothing.
#include <jv32/Drawing.h>

#include "Jv32Fixture.h"

#include <testkit/FileBytes.h>

#include <cstring>
#include <string>

namespace {

class ClipboardTest : public Jv32Test {
protected:
    void SetUp() override
    {
        Jv32Test::SetUp();
        m_window = CreateTestWindow(WS_POPUP, { 0, 0, 200, 100 });
        m_other = CreateTestWindow(WS_POPUP, { 0, 0, 50, 50 });
    }

    static HGLOBAL Block(std::string_view bytes)
    {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        return block;
    }

    static std::string Bytes(HGLOBAL block)
    {
        std::string bytes(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
        GlobalUnlock(block);
        return bytes;
    }

    // A metafile holding only its header and the end record.
    static HMETAFILE NewMetafile()
    {
        static constexpr BYTE kEmpty[24]
            = { 1, 0, 9, 0, 0, 3, 12, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0 };
        return SetMetaFileBitsEx(sizeof kEmpty, kEmpty);
    }

    static std::string MetafileBytes(HMETAFILE metafile)
    {
        std::string bytes(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
        GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
        return bytes;
    }

    // Puts a metafile-picture record on the clipboard as another program would.
    void PutPicture(LONG mapMode, LONG xExt, LONG yExt, HMETAFILE metafile)
    {
        std::string record(16, '\0');
        const uint32_t fields[] = { static_cast<uint32_t>(mapMode), static_cast<uint32_t>(xExt),
            static_cast<uint32_t>(yExt), HandleToULong(metafile) };
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b)
                record[4 * i + b] = static_cast<char>(fields[i] >> (8 * b));
        ASSERT_TRUE(OpenClipboard(m_other));
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, Block(record));
        CloseClipboard();
    }

    HWND m_window = nullptr;
    HWND m_other = nullptr;
};

TEST_F(ClipboardTest, DibRoundTripsAsCopies)
{
    // A 1 by 1 packed DIB: the 40-byte header and one 32-bit pixel.
    std::string dib(44, '\0');
    testkit::PatchLE<uint32_t>(dib, 0, 40); // biSize
    testkit::PatchLE<uint32_t>(dib, 4, 1); // biWidth
    testkit::PatchLE<uint32_t>(dib, 8, 1); // biHeight
    testkit::PatchLE<uint16_t>(dib, 12, 1); // biPlanes
    testkit::PatchLE<uint16_t>(dib, 14, 32); // biBitCount
    dib[40] = '\x11';
    dib[41] = '\x22';
    dib[42] = '\x33';
    HGLOBAL source = Block(dib);
    EXPECT_EQ(CopyToClipboard(m_window, CF_DIB, source, 0), 1);
    EXPECT_EQ(Bytes(source), dib); // still the caller's
    EXPECT_EQ(GetClipboardOwner(), m_window);

    HGLOBAL copy = CopyFromClipboard(m_other, CF_DIB, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    EXPECT_EQ(Bytes(copy), dib);
    GlobalFree(copy);
    GlobalFree(source);

    EXPECT_EQ(ClearClipboard(m_window), 1);
    EXPECT_FALSE(CopyFromClipboard(m_window, CF_DIB, nullptr));
    EXPECT_EQ(CopyToClipboard(m_window, CF_DIB, nullptr, 0), 0);
    EXPECT_EQ(CopyToClipboard(m_window, CF_TEXT, source, 0), 0);
}

TEST_F(ClipboardTest, MetafilePictureCarriesClientSizeAndAspect)
{
    HMETAFILE metafile = NewMetafile();
    ASSERT_TRUE(metafile);
    EXPECT_EQ(CopyToClipboard(m_window, CF_METAFILEPICT, metafile, 0), 1);
    double aspect = 0;
    auto copy = static_cast<HMETAFILE>(CopyFromClipboard(m_window, CF_METAFILEPICT, &aspect));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, metafile); // a metafile object of its own, not the caller's
    EXPECT_EQ(MetafileBytes(copy), MetafileBytes(metafile));
    EXPECT_DOUBLE_EQ(aspect, 2.0); // the 200 by 100 client area
    EXPECT_TRUE(DeleteMetaFile(copy));

    // With an aspect the client area is cut down to it.
    EXPECT_EQ(CopyToClipboard(m_window, CF_METAFILEPICT, metafile, 0.5), 1);
    copy = static_cast<HMETAFILE>(CopyFromClipboard(m_window, CF_METAFILEPICT, &aspect));
    EXPECT_DOUBLE_EQ(aspect, 0.5);
    EXPECT_TRUE(DeleteMetaFile(copy));
    EXPECT_TRUE(DeleteMetaFile(metafile));
}

TEST_F(ClipboardTest, MetafileTakenIsFreedWithDeleteMetaFile)
{
    HMETAFILE metafile = NewMetafile();
    ASSERT_EQ(CopyToClipboard(m_window, CF_METAFILEPICT, metafile, 0), 1);
    HGLOBAL taken = CopyFromClipboard(m_other, CF_METAFILEPICT, nullptr);
    ASSERT_TRUE(taken);
    EXPECT_EQ(GlobalSize(taken), 0u); // not a memory block, whatever its type says
    EXPECT_EQ(GlobalFree(taken), taken); // refused: GlobalFree hands the handle back
    auto copy = static_cast<HMETAFILE>(taken);
    EXPECT_EQ(MetafileBytes(copy), MetafileBytes(metafile));
    EXPECT_TRUE(DeleteMetaFile(copy));
    EXPECT_EQ(GetMetaFileBitsEx(copy, 0, nullptr), 0u);
    // The clipboard keeps its own metafile: the next taker gets another copy.
    copy = static_cast<HMETAFILE>(CopyFromClipboard(m_other, CF_METAFILEPICT, nullptr));
    EXPECT_EQ(MetafileBytes(copy), MetafileBytes(metafile));
    EXPECT_TRUE(DeleteMetaFile(copy));
    EXPECT_TRUE(DeleteMetaFile(metafile));
}

TEST_F(ClipboardTest, UnusablePicturesGiveNothing)
{
    HMETAFILE metafile = NewMetafile();
    double aspect = -1;
    PutPicture(1, 100, 50, CopyMetaFileA(metafile, nullptr)); // MM_TEXT: no aspect to be had
    EXPECT_FALSE(CopyFromClipboard(m_window, CF_METAFILEPICT, &aspect));
    EXPECT_EQ(aspect, -1);

    PutPicture(8, 0, 50, CopyMetaFileA(metafile, nullptr)); // no extent: the aspect is left alone
    auto copy = static_cast<HMETAFILE>(CopyFromClipboard(m_window, CF_METAFILEPICT, &aspect));
    EXPECT_TRUE(copy);
    EXPECT_EQ(aspect, -1);
    DeleteMetaFile(copy);

    // A record shorter than its published size is not read.
    ASSERT_TRUE(OpenClipboard(m_other));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, Block("short"));
    CloseClipboard();
    EXPECT_FALSE(CopyFromClipboard(m_window, CF_METAFILEPICT, &aspect));
    DeleteMetaFile(metafile);
}

} // namespace
