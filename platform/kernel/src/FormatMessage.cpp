// FormatMessageA for system messages: the text of the error codes the layer sets.
#include <win32/Modules.h>

#include <win32/Memory.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Builds the text FormatMessageA returns for a system error code. The messages live in a constant
// table ordered by code; a compile-time check proves the order and Find relies on it to search by
// bisection. FormatMessageA checks the flags and the buffer pointer, looks up the code, then
// writes the message, a CR LF and a terminator either to the caller's buffer or to a block it
// allocates. Failures go through Fail, which sets the last error and gives the zero that callers
// read as failure.
struct SystemMessage {
    DWORD code;
    // Holds no line end; FormatMessageA adds it, so a new entry must not carry one.
    std::string_view text;
};

// Sorted by code.
constexpr SystemMessage kMessages[] = {
    { ERROR_SUCCESS, "The operation completed successfully." },
    { ERROR_INVALID_FUNCTION, "Incorrect function." },
    { ERROR_FILE_NOT_FOUND, "The system cannot find the file specified." },
    { ERROR_PATH_NOT_FOUND, "The system cannot find the path specified." },
    { ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file." },
    { ERROR_ACCESS_DENIED, "Access is denied." },
    { ERROR_INVALID_HANDLE, "The handle is invalid." },
    { ERROR_NOT_ENOUGH_MEMORY, "Not enough storage is available to process this command." },
    { ERROR_INVALID_DATA, "The data is invalid." },
    { ERROR_OUTOFMEMORY, "Not enough storage is available to complete this operation." },
    { ERROR_INVALID_DRIVE, "The system cannot find the drive specified." },
    { ERROR_CURRENT_DIRECTORY, "The directory cannot be removed." },
    { ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive." },
    { ERROR_NO_MORE_FILES, "There are no more files." },
    { ERROR_WRITE_FAULT, "The system cannot write to the specified device." },
    { ERROR_READ_FAULT, "The system cannot read from the specified device." },
    { ERROR_GEN_FAILURE, "A device attached to the system is not functioning." },
    { ERROR_SHARING_VIOLATION,
        "The process cannot access the file because it is being used by another process." },
    { ERROR_LOCK_VIOLATION,
        "The process cannot access the file because another process has locked a portion of the file." },
    { ERROR_HANDLE_EOF, "Reached the end of the file." },
    { ERROR_NOT_SUPPORTED, "The request is not supported." },
    { ERROR_FILE_EXISTS, "The file exists." },
    { ERROR_CANNOT_MAKE, "The directory or file cannot be created." },
    { ERROR_INVALID_PARAMETER, "The parameter is incorrect." },
    { ERROR_DISK_FULL, "There is not enough space on the disk." },
    { ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small." },
    { ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect." },
    { ERROR_MOD_NOT_FOUND, "The specified module could not be found." },
    { ERROR_PROC_NOT_FOUND, "The specified procedure could not be found." },
    { ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file." },
    { ERROR_SEEK_ON_DEVICE, "The file pointer cannot be set on the specified device or file." },
    { ERROR_DIR_NOT_EMPTY, "The directory is not empty." },
    { ERROR_NOT_LOCKED, "The segment is already unlocked." },
    { ERROR_BAD_PATHNAME, "The specified path is invalid." },
    { ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists." },
    { ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long." },
    { ERROR_MORE_DATA, "More data is available." },
    { ERROR_NO_MORE_ITEMS, "No more data is available." },
    { ERROR_MR_MID_NOT_FOUND,
        "The system cannot find message text for message number 0x%1 in the message file for %2." },
    { ERROR_INVALID_ADDRESS, "Attempt to access invalid address." },
    { ERROR_ARITHMETIC_OVERFLOW, "Arithmetic result exceeded 32 bits." },
    { ERROR_NOACCESS, "Invalid access to memory location." },
    { ERROR_INVALID_FLAGS, "Invalid flags." },
    { ERROR_CANTOPEN, "The configuration registry key could not be opened." },
    { ERROR_CANTREAD, "The configuration registry key could not be read." },
    { ERROR_CANTWRITE, "The configuration registry key could not be written." },
    { ERROR_REGISTRY_CORRUPT, "The configuration registry database is corrupt." },
    { ERROR_KEY_DELETED, "Illegal operation attempted on a registry key that has been marked for deletion." },
    { ERROR_NO_UNICODE_TRANSLATION,
        "No mapping for the Unicode character exists in the target multi-byte code page." },
    { ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle." },
    { ERROR_INVALID_MENU_HANDLE, "Invalid menu handle." },
    { ERROR_CLASS_ALREADY_EXISTS, "Class already exists." },
    { ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist." },
    { ERROR_RESOURCE_DATA_NOT_FOUND, "The specified image file did not contain a resource section." },
    { ERROR_RESOURCE_TYPE_NOT_FOUND, "The specified resource type cannot be found in the image file." },
    { ERROR_RESOURCE_NAME_NOT_FOUND, "The specified resource name cannot be found in the image file." },
    { ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system." },
};

// The comparison is strict, so a code listed twice fails the build just as a misplaced one does.
// Starting at 1 keeps the look back at i - 1 inside the table.
constexpr bool IsSorted()
{
    for (size_t i = 1; i < std::size(kMessages); ++i)
        if (kMessages[i - 1].code >= kMessages[i].code)
            return false;
    return true;
}
static_assert(IsSorted(), "kMessages is searched by bisection");

// The search yields the first entry whose code is not below the wanted one, so a code missing from
// the table lands on its next larger neighbour. Code 7, for example, lands on the entry for 8,
// ERROR_NOT_ENOUGH_MEMORY, and the equality test turns that into null. A code above the last entry
// lands on the end, which must be tested before it is read.
const SystemMessage* Find(DWORD code)
{
    const auto* it = std::lower_bound(std::begin(kMessages), std::end(kMessages), code,
        [](const SystemMessage& m, DWORD c) { return m.code < c; });
    return it != std::end(kMessages) && it->code == code ? it : nullptr;
}

// Returns DWORD so that a failing path can set the error and leave in one statement.
DWORD Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

} // namespace

DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
    LPSTR lpBuffer, DWORD nSize, va_list* Arguments)
{
    (void)lpSource; // only system messages are kept
    (void)dwLanguageId; // in one language
    (void)Arguments; // and the messages the layer sets carry no inserts
    // The system table must be the only source asked for: adding a string or module source is
    // refused even when the system flag is set too. Other flags pass without effect, apart from
    // the allocate flag handled below.
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM)
        || (dwFlags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)))
        return Fail(ERROR_INVALID_PARAMETER);
    // Needed in both modes, as the destination of the text or as the place where the new block's
    // address is stored.
    if (!lpBuffer)
        return Fail(ERROR_INVALID_PARAMETER);
    // The lookup comes before any allocation or write, so an unknown code leaves the caller's
    // buffer and pointer untouched.
    const SystemMessage* message = Find(dwMessageId);
    if (!message)
        return Fail(ERROR_MR_MID_NOT_FOUND);

    constexpr std::string_view kLineEnd = "\r\n";
    // Counts the line end but not the terminator, hence the length + 1 in both size checks.
    // "Access is denied." has 17 characters, so length is 19 and the buffer needs 20 bytes.
    const size_t length = message->text.size() + kLineEnd.size();
    char* target = lpBuffer;
    if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        // lpBuffer is really an LPSTR*; nSize is the least the buffer must hold.
        HLOCAL block = LocalAlloc(LMEM_FIXED, std::max<size_t>(length + 1, nSize));
        if (!block)
            return Fail(ERROR_NOT_ENOUGH_MEMORY);
        // Nothing here unlocks or frees the block on success: it passes to the caller, who
        // releases it with LocalFree.
        target = static_cast<char*>(LocalLock(block));
        *reinterpret_cast<LPSTR*>(lpBuffer) = target;
    } else if (nSize < length + 1) {
        // A short buffer gets nothing at all, not a cut message.
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    // The copies go by size because a string_view promises no terminator. Together with the final
    // zero they fill exactly length + 1 bytes.
    std::memcpy(target, message->text.data(), message->text.size());
    std::memcpy(target + message->text.size(), kLineEnd.data(), kLineEnd.size());
    target[length] = '\0';
    // At least 2 on success because of the line end, so it can't be mistaken for the zero of a
    // failure.
    return static_cast<DWORD>(length);
}
