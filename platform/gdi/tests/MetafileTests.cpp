// Metafile objects: made from their bytes, copied into independent objects, read back, deleted.
#include <win32/Gdi.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A metafile holding only its header and the end record (3 words).
constexpr std::array<BYTE, 24> kEmptyMetafile {
    1, 0, 9, 0, 0, 3, // in memory, header of 9 words, version 0x300
    12, 0, 0, 0, // size in words
    0, 0, // objects
    3, 0, 0, 0, // largest record in words
    0, 0, // no parameters
    3, 0, 0, 0, 0, 0, // end record: 3 words, function 0
};
static_assert(kEmptyMetafile.size() == 24);

TEST(Metafiles, CopiesAreIndependentObjectsWithTheSameBytes)
{
    HMETAFILE original = SetMetaFileBitsEx(kEmptyMetafile.size(), kEmptyMetafile.data());
    ASSERT_TRUE(original);
    EXPECT_EQ(GetObjectType(original), static_cast<DWORD>(OBJ_METAFILE));
    HMETAFILE copy = CopyMetaFileA(original, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_TRUE(DeleteMetaFile(original));
    EXPECT_FALSE(DeleteMetaFile(original));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    ASSERT_EQ(GetMetaFileBitsEx(copy, 0, nullptr), kEmptyMetafile.size());
    std::vector<BYTE> bytes(kEmptyMetafile.size());
    EXPECT_EQ(GetMetaFileBitsEx(copy, 4, bytes.data()), 0u);
    EXPECT_EQ(GetMetaFileBitsEx(copy, static_cast<UINT>(bytes.size()), bytes.data()), kEmptyMetafile.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), kEmptyMetafile.begin()));
    EXPECT_TRUE(DeleteMetaFile(copy));
}

TEST(Metafiles, BytesWithoutAMetafileHeaderAreRefused)
{
    std::array<BYTE, 24> wrongType = kEmptyMetafile;
    wrongType[0] = 7;
    std::array<BYTE, 24> wrongHeader = kEmptyMetafile;
    wrongHeader[2] = 8;
    EXPECT_EQ(SetMetaFileBitsEx(wrongType.size(), wrongType.data()), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(wrongHeader.size(), wrongHeader.data()), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(17, kEmptyMetafile.data()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

} // namespace
