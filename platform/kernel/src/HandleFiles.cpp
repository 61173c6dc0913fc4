// Handle files: CreateFileA and the reads, writes, seeks and closes on the handles it returns.
#include <win32/Files.h>

#include <pravane/kernel/ExportBoundary.h>

#include "FileErrors.h"
#include "FileObjects.h"

#include <pravane/kernel/Faults.h>
#include <pravane/kernel/Paths.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kernel {

// Gives Win32 file handles on top of POSIX descriptors. OpenHandleFile checks sharing, opens the
// descriptor, registers the file with OpenFiles and puts a FileObject in the table; the table's
// number becomes the handle. The other calls turn the handle back into that object through
// FindFileObject, and reads, writes, flushes and truncation also check the access kept from the
// open. The object owns both its descriptor and its ticket, so destroying it closes the one and
// withdraws the other.
FileObject::~FileObject()
{
    if (fd >= 0)
        close(fd);
    // Zero when the object is dropped before registration, as when fstat fails in OpenHandleFile.
    if (ticket)
        OpenFiles::Remove(ticket);
}

HandleTable<FileObject>& FileTable()
{
    static HandleTable<FileObject> table(HandleKind::File);
    return table;
}

// Zero stands for no handle. In a 64-bit process INVALID_HANDLE_VALUE has all 64 bits set, so it
// exceeds the 32-bit limit and becomes 0 instead of being cut to a number that might be looked up.
DWORD HandleValue(HANDLE h)
{
    auto bits = reinterpret_cast<uintptr_t>(h);
    return bits > 0xFFFFFFFFu ? 0 : static_cast<DWORD>(bits);
}

// The table keeps ownership: the pointer is good only until CloseHandle removes the object. The
// last error is already set when this returns null, so callers just return their failure value.
FileObject* FindFileObject(HANDLE hFile)
{
    DWORD value = HandleValue(hFile);
    FileObject* file = value ? FileTable().Find(value) : nullptr;
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

namespace {

int OpenMode(DWORD access, bool truncate)
{
    bool read = access & GENERIC_READ;
    // Truncating needs a writable descriptor even for a read-only handle; the handle's own
    // access is checked by ReadFile and WriteFile.
    bool write = (access & GENERIC_WRITE) || truncate;
    if (read && write)
        return O_RDWR;
    // Access that asks for neither reading nor writing still needs a descriptor and gets a
    // read-only one; ReadFile refuses it later because the recorded access lacks GENERIC_READ.
    return write ? O_WRONLY : O_RDONLY;
}

HANDLE OpenHandleFile(LPCSTR lpFileName, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    if (!lpFileName || !*lpFileName)
        return Fail(INVALID_HANDLE_VALUE, ERROR_PATH_NOT_FOUND);
    // The range test relies on the dispositions being consecutive numbers, 1 to 5. Truncating an
    // existing file also demands write access from the caller.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING
        || (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE)))
        return Fail(INVALID_HANDLE_VALUE, ERROR_INVALID_PARAMETER);
    // Tested before the file system is touched, so a forced failure neither creates nor empties a
    // file.
    if (ShouldFail(Fault::FileOpen))
        return Fail(INVALID_HANDLE_VALUE, ERROR_ACCESS_DENIED);

    std::string path = ResolvePath(lpFileName);
    // Kept until the function returns, so that the sharing check and the registration further down
    // act as one step for other opens that take this lock.
    auto lock = OpenFiles::Lock();
    struct stat st;
    bool existed = stat(path.c_str(), &st) == 0;
    if (existed) {
        if (S_ISDIR(st.st_mode))
            return Fail(INVALID_HANDLE_VALUE, ERROR_ACCESS_DENIED);
        if (disposition == CREATE_NEW)
            return Fail(INVALID_HANDLE_VALUE, ERROR_FILE_EXISTS);
        // Files are compared by device and inode, so two paths to one file still conflict. This
        // must come before the open, which may already empty the file.
        if (!OpenFiles::Permits(FileId { st.st_dev, st.st_ino }, access, share))
            return Fail(INVALID_HANDLE_VALUE, ERROR_SHARING_VIOLATION);
    } else if (errno != ENOENT || disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
        // A missing file is an error only for the two dispositions that need one; any other stat
        // error ends the open whatever the disposition. The errno read is still the one from stat.
        return FailFromErrno(INVALID_HANDLE_VALUE, path);
    }

    bool truncate = existed && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING);
    int oflags = OpenMode(access, truncate) | O_CLOEXEC;
    // With O_EXCL the open fails if someone creates the file after the stat, rather than opening a
    // file whose sharing was not checked.
    if (!existed)
        oflags |= O_CREAT | O_EXCL;
    if (truncate)
        oflags |= O_TRUNC;
    // Matters only when the open creates the file, and the umask still applies. A new file with
    // mode 0444 can be written through this first descriptor, since the mode governs later opens.
    mode_t mode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // The open does not wait for the other end of a named pipe, as the platform's does not;
    // reads and writes wait as usual.
    int fd = open(path.c_str(), oflags | O_NONBLOCK, mode);
    if (fd < 0)
        return FailFromErrno(INVALID_HANDLE_VALUE, path);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

    // Once it holds the descriptor, this object closes it on the early returns below.
    auto file = std::make_unique<FileObject>();
    file->fd = fd;
    file->access = access & (GENERIC_READ | GENERIC_WRITE);
    file->path = path;
    // A file just created has no identity from the earlier stat, so it is taken from the
    // descriptor.
    if (fstat(fd, &st) != 0)
        return FailFromErrno(INVALID_HANDLE_VALUE, path);
    file->ticket = OpenFiles::Add(FileId { st.st_dev, st.st_ino }, file->access, share);
    DWORD value = FileTable().Add(std::move(file));
    // A file this call created is removed again; one that existed before stays.
    if (!value) {
        if (!existed)
            unlink(path.c_str());
        return Fail(INVALID_HANDLE_VALUE, ERROR_TOO_MANY_OPEN_FILES);
    }
    // The handle is valid in both cases; the last error only tells the caller whether the file was
    // there before.
    bool reportsExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
    SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return MakeHandle<HANDLE>(value);
}

// The new position for a seek, or -1 with the last error set.
int64_t SeekTarget(int fd, int64_t distance, DWORD method)
{
    int64_t base;
    switch (method) {
    case FILE_BEGIN:
        base = 0;
        break;
    case FILE_CURRENT:
        base = lseek(fd, 0, SEEK_CUR);
        break;
    // Taking the size from fstat leaves the file position where it is, so a seek refused later has
    // moved nothing.
    case FILE_END: {
        struct stat st;
        base = fstat(fd, &st) == 0 ? st.st_size : -1;
        break;
    }
    default:
        return Fail(int64_t { -1 }, ERROR_INVALID_PARAMETER);
    }
    // Reached when lseek or fstat failed, for example lseek on a pipe, with errno still set.
    if (base < 0)
        return FailFromErrno(int64_t { -1 });
    // From position 10 a distance of -10 gives 0, while -11 is refused.
    if (distance < 0 && base < -distance)
        return Fail(int64_t { -1 }, ERROR_NEGATIVE_SEEK);
    return base + distance;
}

} // namespace

} // namespace kernel

using namespace kernel;

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
    LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
    HANDLE /*hTemplateFile*/)
{
    return kernel::ExportBoundary(INVALID_HANDLE_VALUE, [&] {
        return OpenHandleFile(
            lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes);
    });
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
    LPOVERLAPPED lpOverlapped)
{
    // Cleared before the checks, so a refused call reports zero bytes.
    if (lpNumberOfBytesRead)
        *lpNumberOfBytesRead = 0;
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return FALSE;
    // Overlapped requests are not supported, and without them the count is the only way to report
    // a short read, so its pointer is required.
    if (lpOverlapped || !lpNumberOfBytesRead)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    if (!lpBuffer && nNumberOfBytesToRead)
        return Fail(FALSE, ERROR_NOACCESS);
    if (!(file->access & GENERIC_READ))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    if (ShouldFail(Fault::FileRead))
        return Fail(FALSE, ERROR_READ_FAULT);

    auto* bytes = static_cast<char*>(lpBuffer);
    DWORD done = 0;
    // One read may return less than asked, as on a pipe: a request for 100 may take 60 and then
    // 40. An interrupted read is repeated with the count unchanged.
    while (done < nNumberOfBytesToRead) {
        ssize_t got = read(file->fd, bytes + done, nNumberOfBytesToRead - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Bytes read before the error are still reported, although the call fails.
        if (got < 0) {
            *lpNumberOfBytesRead = done;
            return FailFromErrno(FALSE);
        }
        if (got == 0)
            break; // end of file: success with fewer bytes
        done += static_cast<DWORD>(got);
    }
    *lpNumberOfBytesRead = done;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
    LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped)
{
    if (lpNumberOfBytesWritten)
        *lpNumberOfBytesWritten = 0;
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return FALSE;
    if (lpOverlapped || !lpNumberOfBytesWritten)
        return Fail(FALSE, ERROR_INVALID_PARAMETER);
    if (!lpBuffer && nNumberOfBytesToWrite)
        return Fail(FALSE, ERROR_NOACCESS);
    if (!(file->access & GENERIC_WRITE))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    if (ShouldFail(Fault::FileWrite))
        return Fail(FALSE, ERROR_WRITE_FAULT);

    const auto* bytes = static_cast<const char*>(lpBuffer);
    DWORD done = 0;
    // A write may also accept only part of the data, so the rest is offered again from where it
    // stopped. A request for zero bytes skips the loop and succeeds.
    while (done < nNumberOfBytesToWrite) {
        ssize_t put = write(file->fd, bytes + done, nNumberOfBytesToWrite - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            *lpNumberOfBytesWritten = done;
            return FailFromErrno(FALSE);
        }
        done += static_cast<DWORD>(put);
    }
    *lpNumberOfBytesWritten = done;
    return TRUE;
}

// The target is worked out and checked before the descriptor moves. A high part of -1 with a low
// part of -16 joins to 0xFFFFFFFFFFFFFFF0, which is -16; casting the low part to 32 unsigned bits
// first keeps its sign from overwriting the high half.
DWORD WINAPI SetFilePointer(
    HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod)
{
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return INVALID_SET_FILE_POINTER;
    if (ShouldFail(Fault::FileSeek))
        return Fail(INVALID_SET_FILE_POINTER, ERROR_SEEK);

    // Without the high part the distance is a signed 32-bit value; with it, the two halves
    // form one signed 64-bit distance.
    int64_t distance = lpDistanceToMoveHigh
        ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32)
            | static_cast<uint32_t>(lDistanceToMove))
        : lDistanceToMove;
    int64_t target = SeekTarget(file->fd, distance, dwMoveMethod);
    if (target < 0)
        return INVALID_SET_FILE_POINTER;
    // 0xFFFFFFFF is the failure value itself, so 0xFFFFFFFE is the largest position allowed here.
    if (!lpDistanceToMoveHigh && target > 0xFFFFFFFE) // not expressible without the high part
        return Fail(INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER);
    if (lseek(file->fd, target, SEEK_SET) < 0)
        return FailFromErrno(INVALID_SET_FILE_POINTER);
    // Position 0x100000005 is reported as 1 here and 5 in the return value.
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = static_cast<LONG>(target >> 32);
    // A position whose low part is 0xFFFFFFFF is told from failure by the last error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(target);
}

DWORD WINAPI GetFileType(HANDLE hFile)
{
    FileObject* file = FindFileObject(hFile);
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0)
        return FILE_TYPE_UNKNOWN;
    // FILE_TYPE_UNKNOWN is also the honest answer for other kinds such as block devices; a cleared
    // last error marks it as a result.
    SetLastError(ERROR_SUCCESS);
    if (S_ISREG(st.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
        return FILE_TYPE_PIPE;
    return S_ISCHR(st.st_mode) ? FILE_TYPE_CHAR : FILE_TYPE_UNKNOWN;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh)
{
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return INVALID_FILE_SIZE;
    struct stat st;
    if (fstat(file->fd, &st) != 0)
        return FailFromErrno(INVALID_FILE_SIZE);
    auto size = static_cast<uint64_t>(st.st_size);
    if (lpFileSizeHigh)
        *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    // A size whose low half is 0xFFFFFFFF equals INVALID_FILE_SIZE, and the cleared error tells
    // the two apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL WINAPI SetEndOfFile(HANDLE hFile)
{
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return FALSE;
    if (!(file->access & GENERIC_WRITE))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    // The current position becomes the size: at position 100 a 300-byte file is cut to 100, and a
    // 50-byte file grows to 100 with zeros.
    off_t position = lseek(file->fd, 0, SEEK_CUR);
    if (position < 0 || ftruncate(file->fd, position) != 0)
        return FailFromErrno(FALSE);
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile)
{
    FileObject* file = FindFileObject(hFile);
    if (!file)
        return FALSE;
    if (!(file->access & GENERIC_WRITE))
        return Fail(FALSE, ERROR_ACCESS_DENIED);
    if (fsync(file->fd) != 0)
        return FailFromErrno(FALSE);
    return TRUE;
}

BOOL WINAPI CloseHandle(HANDLE hObject)
{
    // Looked up first, so a bad handle is reported as such and never reaches the fault test.
    if (!FindFileObject(hObject))
        return FALSE;
    if (ShouldFail(Fault::FileClose))
        return Fail(FALSE, ERROR_GEN_FAILURE); // the handle stays open and usable
    // Takes ownership out of the table. Setting fd to -1 as it is closed keeps the destructor from
    // closing the same number again, which may by then belong to another file; the destructor
    // still withdraws the ticket.
    std::unique_ptr<FileObject> file = FileTable().Remove(HandleValue(hObject));
    if (!file)
        return Fail(FALSE, ERROR_INVALID_HANDLE);
    // Linux releases the descriptor even when close reports an error, so the handle is gone.
    if (close(std::exchange(file->fd, -1)) != 0)
        return FailFromErrno(FALSE);
    return TRUE;
}
