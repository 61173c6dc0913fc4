// Handle files: creation dispositions, share modes, reads, writes and seeks, closes, injected
// faults, and the by-name functions.
#include <win32/Files.h>
#include <win32/WinError.h>

#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstring>

using kernel::Fault;
using kernel::InjectFault;

namespace {

// Checks the 32-bit file calls, by handle and by name, on files in the fixture's folder: a test
// sets up files, makes a call, then compares the result, the last error and what is on disk. Open
// fills in the CreateFileA arguments that the tests do not vary, FileHandle owns the result, and
// ReadAll and Write work from the handle's current position. The last error is shared by these
// calls, so it has to be read before another call can replace it. Windows and Posix spellings of a
// path must lead to the same file.
constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kWrite = GENERIC_WRITE;
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareRead = FILE_SHARE_READ;
constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Closes a handle at the end of a test, whatever the test asserted before.
class FileHandle {
public:
    // Takes ownership of h. INVALID_HANDLE_VALUE is accepted too, so the result of a failed open
    // can be stored and then tested with Valid.
    explicit FileHandle(HANDLE h)
        : m_h(h)
    {
    }
    // A copy would be a second owner and close the same handle again.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        // The result is ignored because a test may already have closed the handle itself; the
        // repeated close then just returns FALSE.
        if (Valid())
            CloseHandle(m_h);
    }
    HANDLE Get() const { return m_h; }
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not as null, so a null handle would
    // count as valid here.
    bool Valid() const { return m_h != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_h;
};

// The caller owns the returned handle and should give it to a FileHandle unless the open is
// expected to fail. A share of 0 lets no other handle read or write the file.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING)
{
    return CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(HANDLE h, DWORD max = 64)
{
    // ReadFile needs real storage to fill, so the string starts at max bytes and is cut to the
    // count read: with five bytes left in the file, 64 becomes 5. Anything past max stays unread.
    std::string text(max, '\0');
    DWORD read = 0;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // and the function goes on with the count it has.
    EXPECT_TRUE(ReadFile(h, text.data(), max, &read, nullptr));
    text.resize(read);
    return text;
}

void Write(HANDLE h, std::string_view text)
{
    DWORD written = 0;
    // ASSERT leaves only this helper; the calling test continues after a failed write.
    ASSERT_TRUE(WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ASSERT_EQ(written, text.size());
}

} // namespace

using FilesTest = testkit::TempFolderTest;

TEST_F(FilesTest, CreationDispositions)
{
    // exists says whether f.bin is there before the open, and opens whether a valid handle comes
    // back. error is compared on success as well as on failure.
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contentAfter; // null: no file
    };
    // CREATE_ALWAYS and OPEN_ALWAYS return a valid handle and still set ERROR_ALREADY_EXISTS when
    // the file was there, which is how a caller tells a found file from a new one. CREATE_NEW
    // fails in that case, with ERROR_FILE_EXISTS.
    constexpr Case cases[] = {
        { CREATE_NEW, false, true, ERROR_SUCCESS, "" },
        { CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old" },
        { CREATE_ALWAYS, false, true, ERROR_SUCCESS, "" },
        { CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "" },
        { OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr },
        { OPEN_EXISTING, true, true, ERROR_SUCCESS, "old" },
        { OPEN_ALWAYS, false, true, ERROR_SUCCESS, "" },
        { OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old" },
        { TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr },
        { TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "disposition " << c.disposition << (c.exists ? " on a file" : " on nothing"));
        // Clears what the previous case left. On the first pass there is no file, which remove
        // accepts without throwing.
        std::filesystem::remove(Posix("f.bin"));
        if (c.exists)
            WriteText("f.bin", "old");
        // A junk value proves that a successful open sets the last error to ERROR_SUCCESS instead
        // of leaving it alone.
        SetLastError(0xDEAD);
        FileHandle h(Open(Windows("f.bin"), kReadWrite, 0, c.disposition));
        EXPECT_EQ(h.Valid(), c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        // h is still open with share 0 here, so the fixture's own reading is expected to work
        // regardless of share modes.
        if (c.contentAfter)
            EXPECT_EQ(ReadText("f.bin"), c.contentAfter);
        else
            EXPECT_FALSE(Exists("f.bin"));
    }
    // A handle that only reads may still truncate on opening, and reads through it.
    WriteText("f.bin", "old");
    FileHandle reader(Open(Windows("f.bin"), kRead, 0, CREATE_ALWAYS));
    ASSERT_TRUE(reader.Valid());
    EXPECT_EQ(ReadAll(reader.Get()), "");
    EXPECT_EQ(ReadText("f.bin"), "");
}

TEST_F(FilesTest, OpenErrors)
{
    std::filesystem::create_directory(Posix("folder"));
    struct Case {
        std::string path;
        DWORD access, disposition, error;
    };
    // f.bin is never created, so the ERROR_INVALID_PARAMETER rows also show that the arguments are
    // checked before the file is looked for. CREATE_ALWAYS may make a file but not the folder
    // above it, hence ERROR_PATH_NOT_FOUND.
    const Case cases[] = {
        { Windows("missing\\f.bin"), kReadWrite, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND },
        { Windows("folder"), kRead, OPEN_EXISTING, ERROR_ACCESS_DENIED },
        { Windows("f.bin"), kRead, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER }, // needs write access
        { Windows("f.bin"), kRead, 0, ERROR_INVALID_PARAMETER },
        { "", kRead, OPEN_EXISTING, ERROR_PATH_NOT_FOUND },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Open(c.path, c.access, 0, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(FilesTest, ShareModesBetweenHandles)
{
    WriteText("user.dct", "words");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    // Two handles can coexist only when each one's share mode covers the other's access. In the
    // fourth row the first handle shares reads and writes, which covers the second's access, and
    // the second shares reads, which is all the first uses. In the fifth row the first can write
    // but the second shares only reads, so the second open fails.
    constexpr Case cases[] = {
        { kReadWrite, 0, kReadWrite, 0, false }, // a user dictionary opened twice
        { kRead, kShareRead, kRead, kShareRead, true }, // readers sharing reads
        { kRead, kShareRead, kReadWrite, kShareBoth, false }, // the first refuses a writer
        { kRead, kShareBoth, kReadWrite, kShareRead, true }, // ...unless it shares writes
        { kReadWrite, kShareBoth, kRead, kShareRead, false }, // the second refuses the first writer
        { kRead, 0, kRead, kShareBoth, false }, // exclusive reader
        { 0, 0, kReadWrite, 0, true }, // no access claims nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << '/' << c.firstShare << " then "
                                        << c.secondAccess << '/' << c.secondShare);
        // Both handles live for one pass of the loop, so no case meets the handles of the one
        // before.
        FileHandle first(Open(Posix("user.dct"), c.firstAccess, c.firstShare));
        ASSERT_TRUE(first.Valid());
        // Another spelling of the same file meets the same handles.
        FileHandle second(Open(Windows("USER.DCT"), c.secondAccess, c.secondShare));
        EXPECT_EQ(second.Valid(), c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
    }
    // Once the handles are closed the file opens exclusively again.
    FileHandle again(Open(Posix("user.dct"), kReadWrite, 0));
    EXPECT_TRUE(again.Valid());
}

TEST_F(FilesTest, DeleteAndMoveRespectOpenHandles)
{
    WriteText("a.txt", "a");
    {
        // Sharing reads does not allow deletion, and a move needs the same permission as a delete
        // because it takes the old name away. The block closes the handle before the next case.
        FileHandle h(Open(Posix("a.txt"), kRead, kShareRead));
        EXPECT_FALSE(DeleteFileA(Windows("a.txt").c_str()));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        EXPECT_FALSE(MoveFileA(Windows("a.txt").c_str(), Windows("b.txt").c_str()));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    {
        FileHandle h(Open(Posix("a.txt"), kRead, kShareRead | FILE_SHARE_DELETE));
        EXPECT_TRUE(DeleteFileA(Windows("A.TXT").c_str()));
    }
    // Checked once h is closed, so the test does not settle whether the name goes at the delete or
    // at the close.
    EXPECT_FALSE(Exists("a.txt"));
}

TEST_F(FilesTest, ReadWriteAndSeek)
{
    FileHandle h(Open(Posix("f.bin"), kReadWrite, 0, CREATE_NEW));
    ASSERT_TRUE(h.Valid());
    Write(h.Get(), "hello world");
    EXPECT_EQ(GetFileSize(h.Get(), nullptr), 11u);

    EXPECT_EQ(SetFilePointer(h.Get(), 6, nullptr, FILE_BEGIN), 6u);
    EXPECT_EQ(ReadAll(h.Get(), 5), "world");
    EXPECT_EQ(ReadAll(h.Get()), ""); // at the end: success with no bytes
    // 11 - 5 = 6, and the next move of -6 from there gives 0.
    EXPECT_EQ(SetFilePointer(h.Get(), -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(h.Get(), -6, nullptr, FILE_CURRENT), 0u);
    EXPECT_EQ(ReadAll(h.Get(), 5), "hello");

    // Before the start: refused, and the position stays.
    EXPECT_EQ(SetFilePointer(h.Get(), -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    // A move of zero from FILE_CURRENT only reports the position: 5, where reading "hello" ended.
    EXPECT_EQ(SetFilePointer(h.Get(), 0, nullptr, FILE_CURRENT), 5u);
    // 7 is none of FILE_BEGIN, FILE_CURRENT and FILE_END.
    EXPECT_EQ(SetFilePointer(h.Get(), 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Beyond the end: a write there fills the gap with zeros.
    EXPECT_EQ(SetFilePointer(h.Get(), 3, nullptr, FILE_END), 14u);
    Write(h.Get(), "!");
    EXPECT_EQ(GetFileSize(h.Get(), nullptr), 15u);
    SetFilePointer(h.Get(), 0, nullptr, FILE_BEGIN);
    // The length is given because a plain C string would end at the first zero byte.
    EXPECT_EQ(ReadAll(h.Get()), std::string("hello world\0\0\0!", 15));

    // SetEndOfFile cuts at the position.
    SetFilePointer(h.Get(), 5, nullptr, FILE_BEGIN);
    // The size drops from 15 to 5, so the gap and the "!" go as well.
    EXPECT_TRUE(SetEndOfFile(h.Get()));
    EXPECT_TRUE(FlushFileBuffers(h.Get()));
    EXPECT_EQ(ReadText("f.bin"), "hello");
}

TEST_F(FilesTest, SeekWithTheHighPart)
{
    FileHandle h(Open(Posix("f.bin"), kReadWrite, 0, CREATE_NEW));
    // high carries the upper 32 bits of the distance in and those of the new position out, so it
    // must be set again before each call that passes it.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h.Get(), 0x10, &high, FILE_BEGIN), 0x10u); // 4 GiB + 16, nothing written
    EXPECT_EQ(high, 1);
    // With a high part, a low half of 0xFFFFFFFF can be a real position, so the last error is what
    // separates success from failure.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // The low half of -0x10 is read as unsigned 0xFFFFFFF0, so the distance is -2 * 4 GiB + (4 GiB
    // - 16) = -(4 GiB + 16), exactly back to the start.
    high = -2;
    EXPECT_EQ(SetFilePointer(h.Get(), -0x10, &high, FILE_CURRENT), 0u); // back by 4 GiB + 16
    EXPECT_EQ(high, 0);
    // Without the high part a position past 4 GiB cannot be told and is refused.
    high = 1;
    SetFilePointer(h.Get(), 0, &high, FILE_BEGIN);
    // The position is exactly 4 GiB. Its low half is 0, which alone would look like the start of
    // the file.
    EXPECT_EQ(SetFilePointer(h.Get(), 0, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FilesTest, AccessAndHandleChecks)
{
    WriteText("f.bin", "data");
    char buffer[4];
    // Starts at a nonzero value so that the check for 0 shows the refused write reset it.
    DWORD count = 7;
    {
        FileHandle reader(Open(Posix("f.bin"), kRead, kShareBoth));
        EXPECT_FALSE(WriteFile(reader.Get(), "x", 1, &count, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(count, 0u);
        EXPECT_FALSE(SetEndOfFile(reader.Get()));
        // Both handles share reads and writes, so the reader does not block this open and the
        // failure below comes from the missing read access.
        FileHandle writer(Open(Posix("f.bin"), kWrite, kShareBoth));
        EXPECT_FALSE(ReadFile(writer.Get(), buffer, 4, &count, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // None of these values came from an open, and the calls have to turn them down rather than act
    // on them.
    const HANDLE bad[] = { INVALID_HANDLE_VALUE, nullptr, ULongToHandle(0x03FFFFFF) };
    for (HANDLE h : bad) {
        EXPECT_FALSE(ReadFile(h, buffer, 4, &count, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(CloseHandle(h));
    }
}

TEST_F(FilesTest, FailedCloseKeepsTheHandle)
{
    FileHandle h(Open(Posix("f.bin"), kReadWrite, 0, CREATE_NEW));
    InjectFault(Fault::FileClose);
    EXPECT_FALSE(CloseHandle(h.Get()));
    // The failed close must leave the handle fully usable, with its access and its exclusive claim
    // intact.
    Write(h.Get(), "still open");
    EXPECT_EQ(Open(Posix("f.bin"), kReadWrite, 0), INVALID_HANDLE_VALUE); // and still exclusive
    EXPECT_TRUE(CloseHandle(h.Get()));
    // The handle is gone after one good close. The destructor of h will try once more and get the
    // same refusal.
    EXPECT_FALSE(CloseHandle(h.Get()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReadText("f.bin"), "still open");
}

TEST_F(FilesTest, InjectedFaultsFailOnceAndChangeNothing)
{
    WriteText("f.bin", "0123456789");
    FileHandle h(Open(Posix("f.bin"), kReadWrite, 0));
    // Starting at 2 gives the position check below a known value: one good read makes it 3, and
    // the failed calls must not change it.
    SetFilePointer(h.Get(), 2, nullptr, FILE_BEGIN);
    char buffer[4];
    DWORD count = 7;

    // The second argument says which matching call fails, counting from now; the read before it
    // goes through as usual.
    InjectFault(Fault::FileRead, 2); // the second read fails
    EXPECT_TRUE(ReadFile(h.Get(), buffer, 1, &count, nullptr));
    EXPECT_FALSE(ReadFile(h.Get(), buffer, 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_READ_FAULT);
    EXPECT_EQ(count, 0u);

    InjectFault(Fault::FileWrite);
    EXPECT_FALSE(WriteFile(h.Get(), "xx", 2, &count, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);

    InjectFault(Fault::FileSeek);
    EXPECT_EQ(SetFilePointer(h.Get(), 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_SEEK);
    // The seek fault is already spent, so this query works.
    EXPECT_EQ(SetFilePointer(h.Get(), 0, nullptr, FILE_CURRENT), 3u); // only the good read moved it

    InjectFault(Fault::FileOpen);
    EXPECT_EQ(Open(Posix("new.bin"), kReadWrite, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // The fault has to strike before CREATE_NEW makes anything on disk.
    EXPECT_FALSE(Exists("new.bin"));

    EXPECT_EQ(ReadText("f.bin"), "0123456789");
}

TEST_F(FilesTest, DeleteMoveAndCopyByName)
{
    WriteText("a.txt", "alpha");
    WriteText("b.txt", "beta");

    EXPECT_FALSE(DeleteFileA(Windows("none.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // A missing file in an existing folder and a missing folder give different errors.
    EXPECT_FALSE(DeleteFileA(Windows("none\\x.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // TRUE forbids overwriting, and the existing b.txt is found although the name is given in
    // capitals.
    EXPECT_FALSE(CopyFileA(Windows("a.txt").c_str(), Windows("B.TXT").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadText("b.txt"), "beta");
    EXPECT_TRUE(CopyFileA(Windows("A.TXT").c_str(), Windows("B.TXT").c_str(), FALSE));
    EXPECT_EQ(ReadText("b.txt"), "alpha");
    EXPECT_TRUE(CopyFileA(Windows("a.txt").c_str(), Windows("c.txt").c_str(), TRUE));
    EXPECT_EQ(ReadText("c.txt"), "alpha");

    // c.txt exists from the copy above, and MoveFileA does not replace a file.
    EXPECT_FALSE(MoveFileA(Windows("a.txt").c_str(), Windows("c.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(MoveFileA(Windows("a.txt").c_str(), Windows("d.txt").c_str()));
    // Looked up without regard to case, the target is the source itself, so it must not be refused
    // as a file that already exists.
    EXPECT_TRUE(MoveFileA(Windows("D.TXT").c_str(), Posix("D.TXT").c_str())); // a change of case
    EXPECT_EQ(ReadText("D.TXT"), "alpha");
    EXPECT_FALSE(Exists("a.txt"));

    EXPECT_TRUE(DeleteFileA(Windows("c.TXT").c_str()));
    EXPECT_FALSE(Exists("c.txt"));
}

TEST_F(FilesTest, MoveReplacingAnExistingFile)
{
    WriteText("new.txt", "fresh");
    WriteText("old.txt", "stale");
    EXPECT_TRUE(
        MoveFileExA(Windows("new.txt").c_str(), Windows("OLD.TXT").c_str(), MOVEFILE_REPLACE_EXISTING));
    // The target was named OLD.TXT, yet the result is read as old.txt: the replaced file's
    // spelling on disk is kept.
    EXPECT_EQ(ReadText("old.txt"), "fresh");
    EXPECT_FALSE(Exists("new.txt"));

    // A file open without delete sharing cannot be replaced, and keeps its contents.
    WriteText("new.txt", "second");
    {
        FileHandle reader(Open(Windows("old.txt"), kRead, kShareRead));
        ASSERT_TRUE(reader.Valid());
        EXPECT_FALSE(
            MoveFileExA(Windows("new.txt").c_str(), Windows("old.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
        EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
    EXPECT_EQ(ReadText("old.txt"), "fresh");
}

TEST_F(FilesTest, AttributesAndReadOnlyFiles)
{
    WriteText("f.txt", "x");
    std::filesystem::create_directory(Posix("sub"));
    EXPECT_EQ(GetFileAttributesA(Windows("SUB").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesA(Windows("F.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributesA(Windows("none").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributesA(Windows("f.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    // FILE_ATTRIBUTE_ARCHIVE is reported although the call above did not pass it.
    EXPECT_EQ(GetFileAttributesA(Windows("f.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    // POSIX decides removal by the folder's permissions, not the file's, so this refusal takes a
    // check of the read-only state.
    EXPECT_FALSE(DeleteFileA(Windows("f.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    if (geteuid() != 0) { // root writes through permissions
        EXPECT_EQ(Open(Posix("f.txt"), kReadWrite, 0), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // FILE_ATTRIBUTE_NORMAL clears the read-only state, without which the delete below would be
    // refused again.
    ASSERT_TRUE(SetFileAttributesA(Windows("f.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(Windows("f.txt").c_str()));
}

TEST_F(FilesTest, FoldersOneLevelAtATime)
{
    EXPECT_TRUE(CreateDirectoryA(Windows("Library").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(Windows("LIBRARY").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The parent "a" does not exist, and only the last part of a path is created.
    EXPECT_FALSE(CreateDirectoryA(Windows("a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(CreateDirectoryA(Windows("library\\Color Library").c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(Posix("Library/Color Library")));

    WriteText("Library/Color Library/x.clr", "c");
    EXPECT_FALSE(RemoveDirectoryA(Windows("library\\color library").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    // The path names a file, which is a different error from a folder that is not empty.
    EXPECT_FALSE(RemoveDirectoryA(Windows("library\\color library\\x.clr").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
    // The folder has to be empty before the next call can remove it.
    std::filesystem::remove(Posix("Library/Color Library/x.clr"));
    EXPECT_TRUE(RemoveDirectoryA(Windows("library\\color library").c_str()));
    EXPECT_FALSE(Exists("Library/Color Library"));
}

TEST_F(FilesTest, CurrentFolder)
{
    std::filesystem::create_directory(Posix("Work"));
    // The current folder belongs to the whole process. It is set as WORK but reported as Work, the
    // spelling on disk.
    ASSERT_TRUE(SetCurrentDirectoryA(Windows("WORK").c_str()));
    std::string want = Windows("Work");
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), want.size());
    EXPECT_EQ(std::string(buffer), want);
    // want.size() leaves no room for the terminating zero. A call that fails this way returns the
    // size needed including the zero, while a successful one returns the length without it.
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(want.size()), buffer), want.size() + 1); // too small

    // Relative names now start there.
    FileHandle h(Open("new.txt", kWrite, 0, CREATE_NEW));
    EXPECT_TRUE(Exists("Work/new.txt"));
    char full[MAX_PATH];
    LPSTR filePart = nullptr;
    // Climbs from Work to the fixture's folder. x.txt need not exist, because the path is only
    // worked out from the text; filePart points into full at the last name.
    EXPECT_EQ(GetFullPathNameA("..\\x.txt", MAX_PATH, full, &filePart), Windows("x.txt").size());
    EXPECT_EQ(std::string(full), Windows("x.txt"));
    EXPECT_STREQ(filePart, "x.txt");

    EXPECT_FALSE(SetCurrentDirectoryA(Windows("none").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Drives count from 1 for A, so 3 is C, and 27 lies past Z.
    EXPECT_EQ(_chdrive(3), 0);
    EXPECT_EQ(_chdrive(27), -1);
    EXPECT_EQ(GetCurrentDirectoryA(MAX_PATH, buffer), want.size()); // a drive change keeps the folder
}

TEST_F(FilesTest, WindowsAndTemporaryFolders)
{
    const char* saved = std::getenv("PRAVANE_WINDIR");
    // Copied because a later setenv may invalidate the text getenv points to. The pointer itself
    // is used afterwards only to tell an unset variable from an empty one.
    std::string savedWindir = saved ? saved : "";
    // The variable holds a POSIX path of two levels that do not exist yet, while the call answers
    // in Windows spelling.
    setenv("PRAVANE_WINDIR", Posix("win/dows").c_str(), 1);
    char buffer[MAX_PATH];
    std::string want = Windows("win\\dows");
    EXPECT_EQ(GetWindowsDirectoryA(buffer, MAX_PATH), want.size());
    EXPECT_EQ(std::string(buffer), want);
    EXPECT_TRUE(std::filesystem::is_directory(Posix("win/dows"))); // made on first use
    EXPECT_EQ(GetWindowsDirectoryA(buffer, 3), want.size() + 1);

    unsetenv("PRAVANE_WINDIR");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdgText = savedXdg ? savedXdg : "";
    // Used once PRAVANE_WINDIR is unset. Pointing it into the fixture's folder keeps the test out
    // of the user's own data folder.
    setenv("XDG_DATA_HOME", Posix("data").c_str(), 1);
    GetWindowsDirectoryA(buffer, MAX_PATH);
    EXPECT_EQ(std::string(buffer), Windows("data\\pravane\\windows"));
    // Environment variables outlive the test, so both are put back. The checks above are EXPECTs,
    // which carry on after a failure, so these lines are still reached.
    savedXdg ? setenv("XDG_DATA_HOME", savedXdgText.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    saved ? setenv("PRAVANE_WINDIR", savedWindir.c_str(), 1) : unsetenv("PRAVANE_WINDIR");

    DWORD length = GetTempPathA(MAX_PATH, buffer);
    // The next line reads buffer[length - 1], which needs a length above zero.
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[length - 1], '\\');

    char first[MAX_PATH], second[MAX_PATH];
    // With 0 the call picks the number itself and creates the file, so the same arguments give a
    // different name the second time. Only three letters of the prefix are used.
    UINT unique = GetTempFileNameA(Windows().c_str(), "jvword", 0, first);
    ASSERT_NE(unique, 0u);
    ASSERT_NE(GetTempFileNameA(Windows().c_str(), "jvword", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(GetFileAttributesA(first), FILE_ATTRIBUTE_ARCHIVE); // made, so no one else takes it
    EXPECT_EQ(kernel::FileNameOf(first).substr(0, 3), "jvw");

    // A number given by the caller is written in hexadecimal after the prefix and returned
    // unchanged: 0x1A2B with "ab" gives ab1A2B.TMP.
    EXPECT_EQ(GetTempFileNameA(Windows().c_str(), "ab", 0x1A2B, first), 0x1A2Bu);
    EXPECT_EQ(std::string(first), Windows("ab1A2B.TMP"));
    EXPECT_FALSE(Exists("ab1A2B.TMP")); // a caller's number only names the file
}
