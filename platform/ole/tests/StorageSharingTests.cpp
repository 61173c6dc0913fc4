// Compound files on disk shared between roots and processes: a root that writes holds the file
// alone until its last release, across its commits' replacements, so a commit that answered
// S_OK is never overwritten by another writer's tree; readers see the last committed file.
#include "StorageTestFiles.h"

#include <pravane/ole/StorageOnDisk.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace stgtest;

class StorageSharing : public testkit::TempFolderTest {
protected:
    void SetUp() override
    {
        testkit::TempFolderTest::SetUp();
        path = Posix("shared.cfb");
        ole::ComPtr<IStorage> root;
        ASSERT_EQ(ole::CreateCompoundFileOnDisk(path, kCreateMode, &root), S_OK);
    }

    std::u16string StreamName(int process, int commit) const
    {
        const std::string name = "p" + std::to_string(process) + "c" + std::to_string(commit);
        return std::u16string(name.begin(), name.end());
    }

    // The names of the streams in the file now at the path.
    std::set<std::u16string> Streams() const
    {
        ole::ComPtr<IStorage> root;
        std::set<std::u16string> names;
        if (ole::OpenCompoundFileOnDisk(path, STGM_SHARE_DENY_WRITE | STGM_READ, &root) != S_OK)
            return names;
        ole::ComPtr<IEnumSTATSTG> elements;
        root->EnumElements(0, nullptr, 0, &elements);
        STATSTG stat {};
        while (elements && elements->Next(1, &stat, nullptr) == S_OK) {
            names.insert(reinterpret_cast<const char16_t*>(stat.pwcsName));
            CoTaskMemFree(stat.pwcsName);
        }
        return names;
    }

    std::string path;
};

TEST_F(StorageSharing, ASecondExclusiveOpenerIsRefusedUntilTheFirstIsReleased)
{
    ole::ComPtr<IStorage> writer;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kOpenMode, &writer), S_OK);
    WriteStream(writer.Get(), u"first", Pattern(100));
    ASSERT_EQ(writer->Commit(STGC_DEFAULT), S_OK);
    // The lock moved to the file the commit put at the name.
    for (const DWORD mode : { kOpenMode, kReadMode, kTransactedMode }) {
        ole::ComPtr<IStorage> other;
        EXPECT_EQ(ole::OpenCompoundFileOnDisk(path, mode, &other), STG_E_SHAREVIOLATION) << mode;
        EXPECT_FALSE(other);
    }
    ole::ComPtr<IStorage> created;
    EXPECT_EQ(ole::CreateCompoundFileOnDisk(path, kCreateMode, &created), STG_E_SHAREVIOLATION);

    // A reader that shares the file sees the last commit, not the writer's uncommitted change.
    WriteStream(writer.Get(), u"second", Pattern(100));
    ole::ComPtr<IStorage> reader;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, STGM_SHARE_DENY_NONE | STGM_READ, &reader), S_OK);
    EXPECT_TRUE(ReadStream(reader.Get(), u"first").has_value());
    EXPECT_FALSE(ReadStream(reader.Get(), u"second").has_value());

    writer.Reset();
    ole::ComPtr<IStorage> next;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kOpenMode, &next), S_OK);
    EXPECT_TRUE(ReadStream(next.Get(), u"second").has_value()); // the direct root's release wrote it
}

// Processes that each open the file, add a stream, commit and close, retrying when refused,
// lose no commit that answered S_OK.
TEST_F(StorageSharing, ConcurrentWritersLoseNoCommit)
{
    constexpr int kProcesses = 8;
    constexpr int kCommits = 5;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int c = 0; c < kCommits; ++c) {
                for (;;) {
                    ole::ComPtr<IStorage> root;
                    const HRESULT opened = ole::OpenCompoundFileOnDisk(path, kOpenMode, &root);
                    if (opened == STG_E_SHAREVIOLATION) {
                        usleep(200);
                        continue;
                    }
                    const std::u16string name = StreamName(p, c);
                    ole::ComPtr<IStream> stream;
                    ULONG written = 0;
                    const Bytes data = Pattern(64, static_cast<uint32_t>(p * kCommits + c));
                    if (opened != S_OK || root->CreateStream(name.c_str(), kCreateMode, 0, 0, &stream) != S_OK
                        || stream->Write(data.data(), 64, &written) != S_OK
                        || root->Commit(STGC_DEFAULT) != S_OK)
                        _exit(1);
                    break;
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::set<std::u16string> streams = Streams();
    EXPECT_EQ(streams.size(), size_t(kProcesses * kCommits));
    for (int p = 0; p < kProcesses; ++p)
        for (int c = 0; c < kCommits; ++c)
            EXPECT_TRUE(streams.count(StreamName(p, c))) << p << " " << c;
}

} // namespace
