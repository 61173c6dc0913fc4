// The fixture of the damaged-document sweeps: a sample written whole, and copies of it damaged and
// read back as a reader meets them.
#pragma once

#include "TestHost.h"

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

class DamagedDocuments : public testkit::TempFolderTest {
protected:
    // The flow `build` makes, written as "whole.wdc": its bytes, or none when it could not be
    // written.
    std::string WriteSample(void (*build)(testhost::Flow&))
    {
        testhost::Flow flow;
        build(flow);
        return testhost::WriteDocument(Posix("whole.wdc"), flow) == 1 ? ReadText("whole.wdc") : std::string();
    }
    // Writes `bytes` and reads them; false when the read refused them, naming the damage, or named
    // a block of another size than its writer's (nothing is written from either).
    bool ReadDamaged(const std::string& bytes, testhost::Flow& read)
    {
        std::ofstream(Posix("damaged.wdc"), std::ios::binary) << bytes;
        std::string damage;
        if (testhost::ReadDocument(Posix("damaged.wdc"), read, &damage))
            return read.LastRead().oddBlocks.empty();
        EXPECT_FALSE(damage.empty());
        return false;
    }
};
