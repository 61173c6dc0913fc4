// Small little-endian values and zero-ended strings in files opened with the 16-bit file
// functions.
#include <jv32/Services.h>

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ExportBoundary.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kReadFailed = static_cast<UINT>(HFILE_ERROR);
constexpr int kChunk = 256;

bool ReadExactly(HFILE file, void* buffer, UINT bytes)
{
    return _lread(file, buffer, bytes) == bytes;
}

template <class U>
int ReadValue(HFILE file, U& value)
{
    BYTE bytes[sizeof(U)];
    if (!ReadExactly(file, bytes, sizeof bytes))
        return -1;
    value = kernel::LoadLE<U>(bytes);
    return sizeof(U);
}

template <class U>
int PutValue(HFILE file, U value)
{
    BYTE bytes[sizeof(U)];
    kernel::StoreLE(bytes, value);
    return _lwrite(file, reinterpret_cast<const char*>(bytes), sizeof bytes) == sizeof bytes ? sizeof(U) : -1;
}

// Reads and drops `bytes` bytes; false when fewer could be read.
bool Skip(HFILE file, int64_t bytes)
{
    char scratch[kChunk];
    while (bytes > 0) {
        UINT step = static_cast<UINT>(std::min<int64_t>(bytes, kChunk));
        if (!ReadExactly(file, scratch, step))
            return false;
        bytes -= step;
    }
    return true;
}

} // namespace

int S_ReadString(HFILE file, char* buffer, int count)
{
    if (count < 0) {
        if (count == INT_MIN)
            return -1;
        bool read = buffer ? ReadExactly(file, buffer, static_cast<UINT>(-count))
                           : Skip(file, -static_cast<int64_t>(count));
        return read ? -count : -1;
    }
    // Without a limit the caller's buffer could overflow: count 0 only skips a string.
    if (count == 0 && buffer)
        return -1;
    int done = 0;
    while (count == 0 || done < count) {
        char c;
        if (_lread(file, &c, 1) != 1)
            return -1;
        if (buffer)
            buffer[done] = c;
        if (done == INT_MAX)
            return -1;
        ++done;
        if (c == '\0')
            break;
    }
    return done;
}

int S_ReadLong(HFILE file, LONG* value)
{
    uint32_t v = 0;
    if (!value || ReadValue(file, v) < 0)
        return -1;
    *value = static_cast<LONG>(v);
    return 4;
}

int S_ReadWord(HFILE file, WORD* value)
{
    uint16_t v = 0;
    if (!value || ReadValue(file, v) < 0)
        return -1;
    *value = v;
    return 2;
}

int S_ReadByte(HFILE file, char* value)
{
    return value && ReadExactly(file, value, 1) ? 1 : -1;
}

int S_PutLong(HFILE file, LONG value)
{
    return PutValue(file, static_cast<uint32_t>(value));
}
int S_PutWord(HFILE file, WORD value)
{
    return PutValue(file, static_cast<uint16_t>(value));
}
int S_PutByte(HFILE file, char value)
{
    return _lwrite(file, &value, 1) == 1 ? 1 : -1;
}

int S_PutString(HFILE file, const char* text, int bytes)
{
    return kernel::ExportBoundary(-1, [&]() -> int {
        if (!text)
            return -1;
        const size_t withZero = std::strlen(text) + 1;
        if (bytes == 0 || static_cast<size_t>(std::max(bytes, 0)) >= withZero)
            return static_cast<int>(_lwrite(file, text, static_cast<UINT>(withZero)));
        if (bytes > 0)
            return static_cast<int>(_lwrite(file, text, static_cast<UINT>(bytes)));
        // A fixed-size field: the text ends at its zero, so the rest of the field is zeros rather
        // than whatever lies in memory after the text.
        const size_t field = static_cast<size_t>(-static_cast<int64_t>(bytes));
        std::vector<char> padded(field, '\0');
        std::memcpy(padded.data(), text, std::min(field, withZero));
        return static_cast<int>(_lwrite(file, padded.data(), static_cast<UINT>(field)));
    });
}

int FileStringLength(HFILE file)
{
    const LONG start = _llseek(file, 0, FILE_CURRENT);
    if (file == HFILE_ERROR || start < 0)
        return 0;
    int64_t length = 0;
    char chunk[kChunk];
    for (;;) {
        UINT got = _lread(file, chunk, kChunk);
        if (got == kReadFailed || got == 0)
            break;
        const void* zero = std::memchr(chunk, '\0', got);
        if (zero) {
            length += static_cast<const char*>(zero) - chunk + 1;
            break;
        }
        length += got;
    }
    _llseek(file, start, FILE_BEGIN);
    return static_cast<int>(std::min<int64_t>(length, INT_MAX));
}
