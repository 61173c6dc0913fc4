// CFile modes, share flags and exceptions, CStdioFile lines, CMemFile and CFileFind.
#include <testkit/TempFolderTest.h>

#include <classlib/Afx.h>

#include <cstdlib>
#include <vector>

using CFileTest = testkit::TempFolderTest;

namespace {

// The cause of the CFileException `body` throws, or -1 when it throws none.
template <class Body>
int FileFailure(Body body)
{
    // Catches CFileException pointers only; anything else thrown passes through to the test.
    try {
        body();
    } catch (CFileException* e) {
        // The cause is copied out first, because Delete frees the exception.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    // Differs from CFileException::none, which is 0, so "nothing thrown" cannot be confused with a
    // cause.
    return -1;
}

} // namespace

TEST_F(CFileTest, OpenModes)
{
    const struct {
        const char* what;
        UINT flags;
        const char* name;
        int cause; // of a failed open, else none
        const char* after; // the file's text after writing "X" (null: not written)
    } cases[] = {
        { "read missing", CFile::modeRead, "missing.txt", CFileException::fileNotFound, nullptr },
        { "write missing", CFile::modeWrite, "missing.txt", CFileException::fileNotFound, nullptr },
        { "missing folder", CFile::modeCreate | CFile::modeWrite, "nofolder\\x.txt", CFileException::badPath,
            nullptr },
        { "create truncates", CFile::modeCreate | CFile::modeWrite, "old.txt", CFileException::none, "X" },
        { "no truncate", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, "old.txt",
            CFileException::none, "Xld" },
        { "write in place", CFile::modeWrite | CFile::shareDenyWrite, "OLD.TXT", CFileException::none,
            "Xld" },
        { "create new", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, "new.txt",
            CFileException::none, "X" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, since the successful ones change it. A lone "X" over "old"
        // gives "Xld" when the file is kept, and "X" when it is truncated.
        WriteText("old.txt", "old");
        CFile file;
        CFileException error;
        BOOL opened = file.Open(c.name, c.flags, &error);
        EXPECT_EQ(opened, c.cause == CFileException::none);
        // Holds for successful opens too, because a new CFileException starts with the cause none.
        EXPECT_EQ(error.m_cause, c.cause);
        if (!opened) {
            EXPECT_NE(error.m_lOsError, 0);
            EXPECT_STREQ(error.m_strFileName, c.name);
            continue;
        }
        file.Write("X", 1);
        file.Close();
        // Opening "OLD.TXT" reaches the existing old.txt, which keeps its spelling on disk, so the
        // text is read back under that name. Wrapping the literal in std::string compares
        // characters, not pointers.
        EXPECT_EQ(ReadText(c.name == std::string("OLD.TXT") ? "old.txt" : c.name), c.after);
        std::filesystem::remove(Posix("new.txt"));
    }
}

TEST_F(CFileTest, ShareFlags)
{
    WriteText("dict.tlx", "words");
    // The second open succeeds only if what it asks for is allowed by the first and the first's
    // access is allowed by it. In the second case the first denies writing and the other wants to
    // write, so it is refused.
    const struct {
        UINT first, second;
        bool secondOpens;
    } cases[] = {
        { CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true },
        { CFile::modeRead | CFile::shareDenyWrite, CFile::modeReadWrite | CFile::shareDenyNone, false },
        { CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true },
        { CFile::modeReadWrite | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false },
        { CFile::modeRead, CFile::modeRead | CFile::shareDenyNone, false }, // compatibility mode is exclusive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        // Stays open while the second open is tried; both are closed at the end of the round,
        // before the next pair.
        CFile first("dict.tlx", c.first);
        CFile second;
        CFileException error;
        EXPECT_EQ(second.Open("dict.tlx", c.second, &error), c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
    }
}

TEST_F(CFileTest, ConstructorThrowsWhatOpenReports)
{
    try {
        CFile file("absent.dat", CFile::modeRead);
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        // The system's own error code, ERROR_FILE_NOT_FOUND, kept beside the portable cause.
        EXPECT_EQ(e->m_lOsError, 2);
        EXPECT_STREQ(e->m_strFileName, "absent.dat");
        char message[128];
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
        EXPECT_NE(std::string(message).find("absent.dat"), std::string::npos);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
        e->Delete();
    }
}

TEST_F(CFileTest, ReadWriteSeekAndLength)
{
    CFile file("data.bin", CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four back from the end of 10 bytes is 6, so the read of 8 below finds only "6789".
    EXPECT_EQ(file.Seek(-4, CFile::end), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u); // short only at the end
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    EXPECT_EQ(FileFailure([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    // SetLength also moves the position to the new end; it stood at 10 before the cut.
    EXPECT_EQ(file.GetPosition(), 3u);
    EXPECT_EQ(file.SeekToEnd(), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.Read(buffer, 8), 3u);
    // Opened without a share flag, this file shuts out other opens, as ShareFlags shows, so it
    // must be closed before the reader opens it.
    file.Close();

    CFile reader("data.bin", CFile::modeRead);
    EXPECT_EQ(FileFailure([&] { reader.Write("x", 1); }), CFileException::accessDenied);
}

TEST_F(CFileTest, NamesStatusRenameAndRemove)
{
    WriteText("Topics/Intro.Page.htm", "12345");
    {
        CFile file("topics\\intro.page.htm", CFile::modeRead);
        // The names come from the spelling used to open the file, not from the one on disk. The
        // title loses only its last extension, so "intro.page.htm" gives "intro.page".
        EXPECT_STREQ(file.GetFilePath(), Windows("topics\\intro.page.htm").c_str());
        EXPECT_STREQ(file.GetFileName(), "intro.page.htm");
        EXPECT_STREQ(file.GetFileTitle(), "intro.page");
        CFileStatus status;
        ASSERT_TRUE(file.GetStatus(status));
        EXPECT_EQ(status.m_size, 5);
    }
    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus("Topics", status));
    EXPECT_TRUE(status.m_attribute & FILE_ATTRIBUTE_DIRECTORY);
    // GetStatus wants one exact name and does not search, so a pattern fails even though a file
    // matches it.
    EXPECT_FALSE(CFile::GetStatus("Topics\\*.htm", status));

    CFile::Rename("Topics\\Intro.Page.htm", "Topics\\Renamed.htm");
    EXPECT_TRUE(Exists("Topics/Renamed.htm"));
    EXPECT_EQ(
        FileFailure([] { CFile::Rename("Topics\\Intro.Page.htm", "x.htm"); }), CFileException::fileNotFound);
    CFile::Remove("Topics\\Renamed.htm");
    EXPECT_FALSE(Exists("Topics/Renamed.htm"));
    EXPECT_EQ(FileFailure([] { CFile::Remove("Topics\\Renamed.htm"); }), CFileException::fileNotFound);
    EXPECT_FALSE(CFile::GetStatus("Topics\\Renamed.htm", status));
}

TEST_F(CFileTest, FailedCloseKeepsTheFileOpen)
{
    CFile file("keep.bin", CFile::modeCreate | CFile::modeWrite);
    // Set after the open so that it strikes the first Close. It is spent there, and the second
    // Close below succeeds.
    kernel::InjectFault(kernel::Fault::FileClose);
    EXPECT_NE(FileFailure([&] { file.Close(); }), -1);
    // The handle must survive the failure, or the data could be neither written nor closed on a
    // second try.
    ASSERT_NE(file.m_hFile, CFile::hFileNull);
    file.Write("still", 5);
    file.Close();
    EXPECT_EQ(ReadText("keep.bin"), "still");
}

TEST_F(CFileTest, StdioFileLines)
{
    WriteText("lines.txt", "one\r\ntwo\nthe third line\r\n\nlast");
    CStdioFile text("lines.txt", CFile::modeRead);
    CString line;
    std::vector<CString> lines;
    // This form drops the line end, whether CR LF or LF. An empty line still returns TRUE, and so
    // does a last line without a line end; only the end of the file stops the loop.
    while (text.ReadString(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<CString> { "one", "two", "the third line", "", "last" }));

    // The buffer form keeps the LF and splits lines longer than the buffer; the file stands just
    // after what each call handed out.
    text.SeekToBegin();
    // Room for 5 characters and the terminator, so "the third line" and its LF come out as "the
    // t", "hird " and "line\n".
    char buffer[6];
    std::vector<std::string> parts;
    while (text.ReadString(buffer, sizeof buffer))
        parts.push_back(buffer);
    EXPECT_EQ(
        parts, (std::vector<std::string> { "one\n", "two\n", "the t", "hird ", "line\n", "\n", "last" }));
    // Positions count the bytes of the file, CR included: "one\r\n" takes 5, and the 4 of "two\n"
    // bring the position to 9.
    text.Seek(5, CFile::begin);
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(text.GetPosition(), 9u);
    text.Close();

    CStdioFile writer("out.txt", CFile::modeCreate | CFile::modeWrite);
    // In text mode each LF is written as CR LF; with typeBinary, below, it goes out unchanged.
    writer.WriteString("a\nb\n");
    writer.Close();
    EXPECT_EQ(ReadText("out.txt"), "a\r\nb\r\n");
    CStdioFile binary("out.bin", CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    binary.WriteString("a\nb\n");
    binary.Close();
    EXPECT_EQ(ReadText("out.bin"), "a\nb\n");
}

TEST(CMemFileTest, GrowFixAndDetach)
{
    // Grows in steps of 4 bytes, so writing 6 already needs more than one step.
    CMemFile grown(4);
    grown.Write("abcdef", 6);
    EXPECT_EQ(grown.GetLength(), 6u);
    // Seeking past the end is allowed. The write at 8 then makes the length 9 and leaves a gap at
    // 6 and 7.
    grown.Seek(8, CFile::begin);
    grown.Write("z", 1);
    EXPECT_EQ(grown.GetLength(), 9u);
    grown.SeekToBegin();
    char buffer[9];
    EXPECT_EQ(grown.Read(buffer, 9), 9u);
    EXPECT_EQ(std::string(buffer, 9), std::string("abcdef\0\0z", 9)); // the gap reads as zeros
    EXPECT_EQ(FileFailure([&] { grown.Seek(-1, CFile::begin); }), CFileException::badSeek);
    // Detach hands the buffer to the caller, who must release it with free, and leaves the file
    // empty.
    BYTE* detached = grown.Detach();
    EXPECT_EQ(detached[8], 'z');
    std::free(detached);
    EXPECT_EQ(grown.GetLength(), 0u);

    BYTE fixedBytes[4] = { 1, 2, 3, 4 };
    // Works directly in the caller's array and cannot grow. After one byte is written, five more
    // would need 6 of the 4 bytes, so the write fails.
    CMemFile fixed(fixedBytes, sizeof fixedBytes);
    EXPECT_EQ(fixed.GetLength(), 4u);
    fixed.Write("\x09", 1);
    EXPECT_EQ(fixedBytes[0], 9);
    EXPECT_EQ(FileFailure([&] { fixed.Write("12345", 5); }), CFileException::diskFull);
}

TEST_F(CFileTest, FindFileWalksSortedEntries)
{
    WriteText("Lib/b.txt", "b");
    WriteText("Lib/c.dct", "c");
    WriteText("Lib/A.dct", "aa");
    std::filesystem::create_directory(Posix("Lib/Sub"));

    CFileFind find;
    std::vector<std::string> seen;
    // FindFile only prepares the search; FindNextFile must run before an entry can be asked about.
    // It returns FALSE when it delivers the last match, so that entry is still handled before the
    // loop ends.
    for (BOOL more = find.FindFile("lib\\*.DCT"); more;) {
        more = find.FindNextFile();
        seen.push_back(static_cast<LPCTSTR>(find.GetFilePath()));
        EXPECT_FALSE(find.IsDirectory());
    }
    // Matching ignores case. The folder is spelled as in the pattern, the names as on disk.
    EXPECT_EQ(seen, (std::vector<std::string> { "lib\\A.dct", "lib\\c.dct" }));
    // The finder still stands on the last entry, c.dct, which holds one byte.
    EXPECT_EQ(find.GetLength(), 1u);
    EXPECT_STREQ(find.GetFileTitle(), "c");

    seen.clear();
    for (BOOL more = find.FindFile("Lib\\*.*"); more;) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        seen.push_back(std::string(find.GetFileName()) + (find.IsDirectory() ? "/" : ""));
    }
    // The order ignores case, or "Sub" would come before "b.txt". "*.*" also matches names without
    // a dot.
    EXPECT_EQ(seen, (std::vector<std::string> { "A.dct", "b.txt", "c.dct", "Sub/" }));
    EXPECT_FALSE(find.FindFile("Lib\\*.none"));
    EXPECT_FALSE(find.FindNextFile());
}
