// A temporary folder with one block document: a RIFF "TEST" written and read at its level.
#pragma once

#include <chunkio32/DRIFF.h>
#include <chunkio32/TestDocument.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ChartFiles : public chunkio32::testing::BlockDocumentTest {
protected:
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
