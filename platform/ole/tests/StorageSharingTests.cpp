// Compound files on disk shared between roots and processes: a root that writes holds the file
// alone until its last release, across its commits' replacements, so a commit that answered
// S_OK is never overwritten by another writer's tree, nor by another creator's; readers see the
// last committed file.
#include "StorageTestFiles.h"

#include <pravane/ole/StorageOnDisk.h>

#include <testkit/CommandOutput.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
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

    // The streams of the file at `file` as olefile lists them.
    static std::set<std::u16string> StreamsOlefileReads(const std::string& file)
    {
        std::istringstream lines(testkit::CommandOutput(
            "/usr/bin/python3 " PRAVANE_OLE_TEST_DIR "/olefile_tree.py list '" + file + "'"));
        std::set<std::u16string> names;
        for (std::string line; std::getline(lines, line);) {
            if (const size_t tab = line.find("\tstream\t"); tab != std::string::npos)
                names.insert(std::u16string(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(tab)));
        }
        return names;
    }

    std::string path;
};

// A pipe whose reader waits until every writer has closed it: a signal to processes forked
// after it that have closed their copies of the writing end.
struct Gate {
    int ends[2] = { -1, -1 };
    Gate() { EXPECT_EQ(pipe(ends), 0); }
    ~Gate() { Close(); }
    void Close()
    {
        for (int& end : ends) {
            if (end >= 0)
                close(end);
            end = -1;
        }
    }
    void Open()
    {
        close(ends[1]);
        ends[1] = -1;
    }
    void WaitInChild() const
    {
        close(ends[1]);
        char none;
        while (read(ends[0], &none, 1) < 0 && errno == EINTR) { }
    }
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

// Processes that create one new file at once, each holding its root until all have tried: one
// gets the file, the others are refused at once (direct) or at their first commit (transacted),
// and every commit that answered S_OK is in the file, as olefile reads it.
TEST_F(StorageSharing, CreatorsOfOneNewFileLoseNoCommit)
{
    constexpr int kCommits = 3;
    struct Case {
        int processes;
        DWORD mode;
    };
    for (const Case c :
        { Case { 2, kCreateMode }, Case { 8, kCreateMode }, Case { 8, kCreateMode | STGM_TRANSACTED } }) {
        SCOPED_TRACE(std::to_string(c.processes) + " creators, mode " + std::to_string(c.mode));
        const std::string created = Posix("new.cfb");
        std::filesystem::remove(created);
        Gate start, release;
        int results[2];
        ASSERT_EQ(pipe(results), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < c.processes; ++p) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(results[0]);
                start.WaitInChild();
                ole::ComPtr<IStorage> root;
                const HRESULT hr = ole::CreateCompoundFileOnDisk(created, c.mode, &root);
                if (hr != S_OK && hr != STG_E_SHAREVIOLATION)
                    _exit(1);
                char acknowledged = 0;
                for (int commit = 0; root && commit < kCommits; ++commit) {
                    const std::u16string name = StreamName(p, commit);
                    WriteStream(root.Get(), name.c_str(), Pattern(64, static_cast<uint32_t>(p)));
                    const HRESULT committed = root->Commit(STGC_DEFAULT);
                    if (committed == S_OK)
                        ++acknowledged;
                    else if (committed != STG_E_SHAREVIOLATION)
                        _exit(1);
                }
                const char result[2] = { static_cast<char>(p), acknowledged };
                if (write(results[1], result, 2) != 2)
                    _exit(1);
                close(results[1]); // so that the parent stops reading should another child fail
                release.WaitInChild();
                _exit(0);
            }
            children.push_back(child);
        }
        close(results[1]);
        start.Open();
        std::set<std::u16string> acknowledged;
        int winners = 0;
        for (int p = 0; p < c.processes; ++p) {
            char result[2];
            if (read(results[0], result, 2) != 2)
                break;
            winners += result[1] > 0;
            for (int commit = 0; commit < result[1]; ++commit)
                acknowledged.insert(StreamName(result[0], commit));
        }
        close(results[0]);
        release.Open();
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(acknowledged.size(), size_t(kCommits));
        EXPECT_EQ(StreamsOlefileReads(created), acknowledged);
    }
}

// A commit puts its file at the name only where the name still leads to the file its root
// holds, or to nothing: a file another program put there instead is kept, and the commit refused.
TEST_F(StorageSharing, ACommitKeepsAFileOthersPutAtItsName)
{
    ole::ComPtr<IStorage> root;
    ASSERT_EQ(ole::OpenCompoundFileOnDisk(path, kOpenMode, &root), S_OK);
    WriteStream(root.Get(), u"mine", Pattern(10));
    std::filesystem::rename(path, Posix("moved.cfb"));
    {
        ole::ComPtr<IStorage> other;
        ASSERT_EQ(ole::CreateCompoundFileOnDisk(path, kCreateMode, &other), S_OK);
        WriteStream(other.Get(), u"theirs", Pattern(10));
    }
    EXPECT_EQ(root->Commit(STGC_DEFAULT), STG_E_SHAREVIOLATION);
    EXPECT_EQ(GetLastError(), DWORD { ERROR_SHARING_VIOLATION });
    EXPECT_EQ(Streams(), std::set<std::u16string> { u"theirs" });

    // With nothing at the name, the commit puts the file there again.
    std::filesystem::remove(path);
    EXPECT_EQ(root->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(Streams(), std::set<std::u16string> { u"mine" });
}

} // namespace
