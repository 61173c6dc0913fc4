// A temporary folder with one block document, "doc.riff", holding a RIFF "TEST": for tests that
// store something into a document and read it back the way the host does.
#pragma once

#include <chunkio32/DRIFF.h>
#include <testkit/FileBytes.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace chunkio32::testing {

class BlockDocumentTest : public testkit::TempFolderTest {
protected:
    // A new document whose RIFF "TEST" is filled by `write(DRIFF&)`; the whole file's bytes.
    template <class Write>
    std::string WriteDocument(Write write)
    {
        BIO_HANDLE handle = BIO_OpenFile("doc.riff", MMIO_CREATE | MMIO_READWRITE);
        EXPECT_NE(handle, nullptr);
        DRIFF riff { 0, handle };
        EXPECT_EQ(riff.OpenNewBlock("TEST", MMIO_CREATERIFF), 0u);
        write(riff);
        EXPECT_EQ(riff.CloseBlock(), 0u);
        EXPECT_EQ(BIO_CloseFile(handle), 0u);
        return testkit::ReadWhole(Posix("doc.riff"));
    }

    // Answers `read(DRIFF&)` run at the level of the document's RIFF "TEST"; `wideText` is the
    // reader's text width as DRIFF takes it.
    template <class Read>
    auto ReadDocument(Read read, int wideText = 0)
    {
        BIO_HANDLE handle = BIO_OpenFile("doc.riff", MMIO_READ);
        EXPECT_NE(handle, nullptr);
        DRIFF riff { wideText, handle };
        DWORD size = 0;
        EXPECT_EQ(riff.FindBlock("TEST", &size), BIO_RIFF);
        struct Leave {
            DRIFF& riff;
            BIO_HANDLE handle;
            ~Leave()
            {
                riff.ExitFromBlock();
                BIO_CloseFile(handle);
            }
        } leave { riff, handle };
        return read(riff);
    }
};

} // namespace chunkio32::testing
