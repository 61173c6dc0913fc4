// Writing a block file: which step failed, and the reason or code of the first failure: the
// creation's, a block's or the close's. A failed block keeps its own reason when the close then
// fails too, as it does on a full disk, flushing what the writer wrote.
#include "FileSizeLimit.h"
#include "RunTool.h"

#include <tools/BlockFiles.h>
#include <tools/FileReasons.h>

namespace {

class BlockFilesTest : public tooltest::ToolFolderTest { };

TEST_F(BlockFilesTest, SaysWhichStepFailedAndTheFirstReason)
{
    struct Case {
        const char* what;
        const char* path; // in the folder
        bool fullDisk;
        bool writerFails; // after writing a block, as a component that runs out of memory
        const char* step; // what WriteBlockFile says failed, "create" or "write"; null for nothing
        DWORD error; // the error whose words it gives as the reason
        std::optional<DWORD> code; // WriteBlockFileCodes' answer; a failing writer's is OUTOFMEMORY
    };
    const Case kCases[] = {
        { "room on the disk", "doc.riff", false, false, nullptr, 0, 0 },
        { "no such folder", "missing/doc.riff", false, false, "create", ERROR_PATH_NOT_FOUND, std::nullopt },
        { "a full disk", "doc.riff", true, false, "write", ERROR_DISK_FULL, MMIOERR_CANNOTWRITE },
        { "a failed block, then a full disk", "doc.riff", true, true, "write", ERROR_NOT_ENOUGH_MEMORY,
            MMIOERR_OUTOFMEMORY },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = (m_folder / c.path).string();
        BIO_HANDLE opened = nullptr;
        auto writeBlock = [&](DRIFF& riff) {
            opened = riff.m_hBIO;
            const bool sound = riff.OpenNewBlock("TEST", MMIO_CREATERIFF) == 0
                && riff.MakeBlock("Text", "text", 5) == 0 && riff.CloseBlock() == 0;
            if (c.writerFails)
                SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return sound && !c.writerFails;
        };
        // Runs `write` on the case's disk. A close that failed leaves the file open for another
        // try, which is made once there is room again.
        auto onTheDisk = [&](const std::function<void()>& write) {
            {
                std::optional<tooltest::FileSizeLimit> limit;
                if (c.fullDisk)
                    limit.emplace(0);
                write();
            }
            if (c.fullDisk) {
                EXPECT_EQ(BIO_CloseFile(opened), 0u);
            }
        };

        std::optional<tools::BlockFileFailure> failure;
        onTheDisk(
            [&] { failure = tools::WriteBlockFile(path, tools::BlockFileSharing::Shared, writeBlock); });
        ASSERT_EQ(failure.has_value(), c.step != nullptr);
        if (c.step)
            EXPECT_EQ(failure->Message("doc.riff"),
                std::string("cannot ") + c.step + " doc.riff: " + tools::ErrorCodeReason(c.error));
        else
            EXPECT_EQ(testkit::ReadWhole(path), std::string("RIFF\x12\0\0\0TESTText\x05\0\0\0text\0\0", 26));

        std::optional<DWORD> code;
        onTheDisk([&] {
            code = tools::WriteBlockFileCodes(path, tools::BlockFileSharing::Exclusive,
                [&](DRIFF& riff) { return DWORD(writeBlock(riff) ? 0 : MMIOERR_OUTOFMEMORY); });
        });
        EXPECT_EQ(code, c.code);
    }
}

} // namespace
