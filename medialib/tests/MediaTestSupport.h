// What the media library's tests share: a scratch folder that is also the program's folder, and
// small pictures made on the spot (raster DIBs, metafiles, their files).
#pragma once

#include <zqlib/LibItems.h>

#include <dib/Dib.h>
#include <jvimage32/ImageFiles.h>
#include <metagfx32/Metafiles.h>
#include <pravane/kernel/Guards.h>
#include <pravane/kernel/Modules.h>
#include <testkit/CommandOutput.h>
#include <testkit/FileBytes.h>
#include <gtest/gtest.h>
#include <chunkio32/TestDocument.h>

#include <win32/Files.h>
#include <win32/GdiMetafiles.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace medialibtest {

using Bytes = std::vector<uint8_t>;

// An 8-bit DIB of the standard table whose pixel (x, y), counted from the top row, is
// index(x, y).
inline HGLOBAL MakeDib(int cx, int cy, const std::function<BYTE(int, int)>& index)
{
    BITMAPINFOHEADER header {};
    header.biSize = sizeof header;
    header.biWidth = cx;
    header.biHeight = cy;
    header.biPlanes = 1;
    header.biBitCount = 8;
    HGLOBAL dib = CreateDIB(&header, nullptr);
    const kernel::GlobalLockGuard lock(dib);
    BYTE* pixels = lock.As<BYTE>() + sizeof header + 256 * sizeof(RGBQUAD);
    const int stride = (cx + 3) & ~3;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels[(cy - 1 - y) * stride + x] = index(x, y);
    return dib;
}

// A bordered picture: index 215 (white in the cube) with a frame of index 5 and a centre of 30.
inline HGLOBAL MakeFramedDib(int cx, int cy)
{
    return MakeDib(cx, cy, [cx, cy](int x, int y) -> BYTE {
        if (x == 0 || y == 0 || x == cx - 1 || y == cy - 1)
            return 5;
        return x >= cx / 4 && x < cx * 3 / 4 && y >= cy / 4 && y < cy * 3 / 4 ? 30 : 215;
    });
}

// A Windows metafile of a window 200 x 100 holding a red rectangle over its left half. Nothing
// in it is black, the colour thumbnails make transparent.
inline HMETAFILE MakeMetafile()
{
    HDC dc = CreateMetaFileA(nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 200, 100, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(200, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, 0, 0, 100, 100);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return CloseMetaFile(dc);
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

inline uint32_t U32At(const Bytes& bytes, size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16
        | uint32_t(bytes[offset + 3]) << 24;
}

// Every item file a test suite writes has a thumbnail that ImageMagick's identify reads as an
// 8-bit bitmap of one of the library types' sizes. Each test hands its folder over before it is
// removed; the suite's end runs identify once over them all.
class OutsideThumbnailCheck {
public:
    static void Collect(const std::string& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const Bytes bytes = testkit::ReadWhole<Bytes>(entry.path().string());
            if (bytes.size() < 8 + 26 || U32At(bytes, 0) != LIBITEM_MAGIC || U32At(bytes, 4) == 0)
                continue;
            const uint32_t length = U32At(bytes, 10);
            ASSERT_LE(8 + uint64_t(length), bytes.size()) << entry.path();
            const int width = static_cast<int>(U32At(bytes, 8 + 18));
            const int height = static_cast<int>(U32At(bytes, 8 + 22));
            bool typeSize = false;
            for (int i = 0; i < DLibrary::GetLibTypeCount(); ++i) {
                const DLibType& type = DLibrary::GetLibType(i);
                typeSize = typeSize || (type.cxIcon == width && type.cyIcon == height);
            }
            EXPECT_TRUE(typeSize) << entry.path() << ": " << width << " x " << height;
            State& state = Suite();
            if (state.folder.empty()) {
                state.folder
                    = (std::filesystem::temp_directory_path() / "medialib-thumbnails-XXXXXX").string();
                ASSERT_NE(mkdtemp(state.folder.data()), nullptr);
            }
            const std::string thumbnail = state.folder + "/" + std::to_string(state.files.size()) + ".bmp";
            WriteBytes(thumbnail, Bytes(bytes.begin() + 8, bytes.begin() + 8 + length));
            state.files.push_back(thumbnail);
            state.expected += "BMP3 " + std::to_string(width) + " " + std::to_string(height) + " 8\n";
        }
    }

    static void Verify()
    {
        State& state = Suite();
        if (!state.files.empty()) {
            std::string command = "identify -format '%m %w %h %z\\n'";
            for (const std::string& file : state.files)
                command += " '" + file + "'";
            EXPECT_EQ(testkit::CommandOutput(command + " 2>/dev/null"), state.expected);
        }
        std::error_code ignored;
        if (!state.folder.empty())
            std::filesystem::remove_all(state.folder, ignored);
        state = State {};
    }

private:
    struct State {
        std::string folder;
        std::vector<std::string> files;
        std::string expected;
    };
    static State& Suite()
    {
        static State state;
        return state;
    }
};

// A scratch folder that is also the program's folder, so that the library base lies inside it.
class MediaLibTest : public chunkio32::testing::BlockDocumentTest {
protected:
    void SetUp() override
    {
        BlockDocumentTest::SetUp();
        m_realProgram = kernel::ModulePath(GetModuleHandleA(nullptr));
        std::filesystem::create_directories(Posix("program"));
        kernel::SetProgramPathForTests(Posix("program/zq"));
    }

    void TearDown() override
    {
        kernel::SetProgramPathForTests(m_realProgram);
        BlockDocumentTest::TearDown();
    }

    // Writes the 8-bit DIB as a BMP file, or as a GIF whose colour `transparent` is transparent
    // (-1: none); the DIB stays the caller's.
    std::string WritePicture(const std::string& name, HGLOBAL dib, bool gif, int transparent = -1)
    {
        const std::string path = Posix(name);
        int result = 0;
        if (!gif)
            result = WriteBMP(dib, const_cast<char*>(path.c_str()), 0, 0, 0);
        else
            result
                = WriteGIF(dib, const_cast<char*>(path.c_str()), transparent >= 0 ? 10 : 8, transparent, 0);
        EXPECT_EQ(result, 0) << name;
        return path;
    }

    // The metafile as a placeable metafile file; the metafile stays the caller's.
    std::string WriteWmfFile(const std::string& name, HMETAFILE wmf)
    {
        const std::string path = Posix(name);
        HFILE file = _lcreat(path.c_str(), 0);
        RECT box { 0, 0, 2000, 1000 };
        EXPECT_TRUE(WriteWMF(file, wmf, &box));
        _lclose(file);
        return path;
    }

    std::string m_realProgram;
};

// The pictures the tools' tests import, written in `folder`: pic.bmp and pic.gif, a framed 40 x 20
// picture (the GIF's transparent colour 10), and pic.wmf, MakeMetafile's picture framed 2000 x 1000.
inline void WriteSamplePictures(const std::filesystem::path& folder)
{
    const kernel::GlobalMemory dib(MakeFramedDib(40, 20));
    ASSERT_EQ(WriteBMP(dib.Get(), const_cast<char*>((folder / "pic.bmp").c_str()), 0, 0, 0), 0);
    ASSERT_EQ(WriteGIF(dib.Get(), const_cast<char*>((folder / "pic.gif").c_str()), 10, 5, 0), 0);
    HMETAFILE wmf = MakeMetafile();
    HFILE file = _lcreat((folder / "pic.wmf").c_str(), 0);
    RECT box { 0, 0, 2000, 1000 };
    ASSERT_TRUE(WriteWMF(file, wmf, &box));
    _lclose(file);
    DeleteMetaFile(wmf);
}

} // namespace medialibtest
