// The 16-bit file functions: OpenFile styles, _lopen/_lcreat and the reads, writes and seeks.
#include <win32/Files.h>
#include <win32/WinError.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

using kernel::Fault;
using kernel::InjectFault;

using Files16Test = testkit::TempFolderTest;

// Runs the 16-bit style file calls on files in the fixture's folder, naming them by Windows paths
// whose letter case often differs from the name on disk. A handle goes from OpenFile, _lcreat or
// _lopen to the reads, writes and seeks and back through _lclose; no wrapper closes it if an
// ASSERT ends the test early. Failure is HFILE_ERROR, with the reason checked in GetLastError or
// in the OFSTRUCT's nErrCode.
TEST_F(Files16Test, OpenFileStyles)
{
    WriteText("Data.wmf", "meta");
    OFSTRUCT ofs;
    HFILE hf = OpenFile(Windows("data.WMF").c_str(), &ofs, OF_EXIST);
    EXPECT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(ofs.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(std::string(ofs.szPathName), Windows("Data.wmf"));
    EXPECT_EQ(_lclose(hf), HFILE_ERROR); // an existence test leaves nothing open

    EXPECT_EQ(OpenFile(Windows("none.wmf").c_str(), &ofs, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_FILE_NOT_FOUND);

    hf = OpenFile(Windows("out.wmf").c_str(), &ofs, OF_CREATE | OF_WRITE);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(_lwrite(hf, "abcdef", 6), 6u);
    char buffer[8];
    EXPECT_EQ(_lread(hf, buffer, 6), static_cast<UINT>(HFILE_ERROR)); // opened for writing only
    EXPECT_EQ(_lclose(hf), 0);

    // The name is null because OF_REOPEN takes the path that the creating call left in ofs, so ofs
    // must not be refilled in between.
    hf = OpenFile(nullptr, &ofs, OF_REOPEN | OF_READ);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(_lread(hf, buffer, sizeof buffer), 6u);
    EXPECT_EQ(_lclose(hf), 0);

    EXPECT_EQ(OpenFile(Windows("OUT.wmf").c_str(), &ofs, OF_DELETE), 1);
    EXPECT_FALSE(Exists("out.wmf"));
    EXPECT_EQ(OpenFile(Windows("x").c_str(), nullptr, OF_EXIST), HFILE_ERROR);
}

TEST_F(Files16Test, ReadWriteSeekAndShare)
{
    HFILE hf = _lcreat(Windows("s.bin").c_str(), 0);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(_lwrite(hf, "0123456789", 10), 10u);
    EXPECT_EQ(_llseek(hf, 0, FILE_END), 10);
    // 10 - 4 = 6, which leaves four bytes for the eight-byte read below.
    EXPECT_EQ(_llseek(hf, -4, FILE_CURRENT), 6);
    char buffer[8] = {};
    EXPECT_EQ(_lread(hf, buffer, 8), 4u); // short at the end
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(_llseek(hf, -1, FILE_BEGIN), HFILE_ERROR);
    EXPECT_EQ(_lclose(hf), 0);
    EXPECT_EQ(_lclose(hf), HFILE_ERROR);

    HFILE first = _lopen(Windows("S.BIN").c_str(), OF_READWRITE | OF_SHARE_EXCLUSIVE);
    ASSERT_NE(first, HFILE_ERROR);
    // Denying nothing does not help the second open, since the first handle's exclusive claim
    // decides.
    EXPECT_EQ(_lopen(Windows("s.bin").c_str(), OF_READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(_lclose(first), 0);

    first = _lopen(Windows("s.bin").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    HFILE second = _lopen(Windows("s.bin").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_NE(second, HFILE_ERROR);
    _lclose(second);
    _lclose(first);

    hf = _lcreat(Windows("s.bin").c_str(), 0); // truncates
    EXPECT_EQ(_llseek(hf, 0, FILE_END), 0);
    _lclose(hf);
}

TEST_F(Files16Test, InjectedFaults)
{
    WriteText("f.bin", "abc");
    HFILE hf = _lopen(Windows("f.bin").c_str(), OF_READWRITE);
    ASSERT_NE(hf, HFILE_ERROR);
    char buffer[4];
    // An armed fault is spent by the next call of its kind, so each one is set right before the
    // call it should break.
    InjectFault(Fault::FileRead);
    EXPECT_EQ(_lread(hf, buffer, 3), static_cast<UINT>(HFILE_ERROR));
    InjectFault(Fault::FileWrite);
    EXPECT_EQ(_lwrite(hf, "x", 1), static_cast<UINT>(HFILE_ERROR));
    InjectFault(Fault::FileSeek);
    EXPECT_EQ(_llseek(hf, 1, FILE_BEGIN), HFILE_ERROR);
    InjectFault(Fault::FileClose);
    EXPECT_EQ(_lclose(hf), HFILE_ERROR);
    EXPECT_EQ(_lread(hf, buffer, 3), 3u); // every failure left the handle where it was
    EXPECT_EQ(_lclose(hf), 0);
    InjectFault(Fault::FileOpen);
    OFSTRUCT ofs;
    EXPECT_EQ(OpenFile(Windows("f.bin").c_str(), &ofs, OF_READ), HFILE_ERROR);
    EXPECT_EQ(ofs.nErrCode, ERROR_ACCESS_DENIED);
    // The "x" of the failed write never reached the file.
    EXPECT_EQ(ReadText("f.bin"), "abc");
}
