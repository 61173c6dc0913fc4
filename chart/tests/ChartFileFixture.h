// A temporary folder with one block document: a RIFF "TEST" written and read at its level.
#pragma once

#include <chunkio32/DRIFF.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ChartFiles : public testkit::TempFolderTest {
protected:
    // A new document whose RIFF "TEST" is filled by `write`; the whole file's bytes.
    template <class Write>
    std::string WriteDocument(Write write)
    {
        BIO_HANDLE handle = BIO_OpenFile("doc.riff", MMIO_CREATE | MMIO_READWRITE);
        EXPECT_NE(handle, nullptr);
        DRIFF riff { 0, handle };
        EXPECT_EQ(riff.OpenNewBlock("TEST", MMIO_CREATERIFF), 0u);
        write(riff);
        riff.CloseBlock();
        BIO_CloseFile(handle);
        std::ifstream in(Posix("doc.riff"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs `read` at the level of the document's RIFF "TEST".
    template <class Read>
    void ReadDocument(Read read, int wideText = 0)
    {
        BIO_HANDLE handle = BIO_OpenFile("doc.riff", MMIO_READ);
        ASSERT_NE(handle, nullptr);
        DRIFF riff { wideText, handle };
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("TEST", &size), BIO_RIFF);
        read(riff);
        riff.ExitFromBlock();
        BIO_CloseFile(handle);
    }

    // The bytes of data block `name` inside the "data" list of the document.
    std::vector<uint8_t> TableBlock(const char* name)
    {
        std::vector<uint8_t> bytes;
        ReadDocument([&](DRIFF& riff) {
            DWORD size = 0;
            EXPECT_EQ(riff.FindBlock("data", &size), BIO_LIST);
            if (riff.FindBlock(name, &size) == BIO_DATA) {
                bytes.resize(size);
                riff.ReadBlock(bytes.data(), size);
            }
            riff.ExitFromBlock();
            riff.ExitFromBlock();
        });
        return bytes;
    }
};
