// Colour-library files: text of colours, parsing and formatting, and whole-file replacement.
#include <zqcolor/ColorLibraryFile.h>

#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/ProgramFolder.h>
#include <win32/Files.h>
#include <win32/WinError.h>

#include <algorithm>
#include <utility>

namespace zqcolor {

namespace {

constexpr std::string_view kMagic = "ZQCL ";
constexpr size_t kHeaderSize = 9;
constexpr size_t kEntrySize = 9;
constexpr std::string_view kNoColorText = "FFFFFFFF";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// An open file handle, closed at the end of its scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle)
        : m_handle(handle)
    {
    }
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Close()
    {
        if (IsOpen())
            CloseHandle(std::exchange(m_handle, INVALID_HANDLE_VALUE));
    }

private:
    HANDLE m_handle;
};

} // namespace

COLORREF TextToColor(std::string_view text)
{
    if (text.size() < 8)
        return 0;
    if (text.substr(0, 8) == kNoColorText)
        return 0xFFFFFFFF;
    COLORREF color = 0;
    for (size_t i = 2; i < 8; ++i)
        color = color << 4 | static_cast<COLORREF>(HexDigit(text[i]));
    return color;
}

std::string ColorToText(COLORREF color)
{
    if (color == 0xFFFFFFFF)
        return std::string(kNoColorText);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "00";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += kDigits[color >> shift & 0xF];
    return text;
}

std::optional<ColorList> ParseColorLibrary(std::span<const std::byte> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.size() < kHeaderSize || !text.starts_with(kMagic))
        return kernel::Corrupt("not a colour library: no ZQCL magic");
    // The count: leading blanks, then digits up to the first other character.
    const std::string_view field = text.substr(kMagic.size(), 4);
    size_t at = field.find_first_not_of(' ');
    size_t count = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at)
        count = count * 10 + static_cast<size_t>(field[at] - '0');
    if (count < 1)
        return kernel::Corrupt("colour library count below 1");
    if ((text.size() - kHeaderSize) % kEntrySize != 0 || (text.size() - kHeaderSize) / kEntrySize != count)
        return kernel::Corrupt("colour library length does not match its count");
    ColorList colors(count);
    for (size_t i = 0; i < count; ++i)
        colors[i] = TextToColor(text.substr(kHeaderSize + kEntrySize * i + 1, 8));
    return colors;
}

std::optional<std::string> FormatColorLibrary(std::span<const COLORREF> colors)
{
    if (colors.empty() || colors.size() > kMaxLibraryColors)
        return std::nullopt;
    const std::string count = std::to_string(colors.size());
    std::string text(kMagic);
    text += std::string(4 - count.size(), '0') + count;
    for (COLORREF color : colors)
        text += ' ' + ColorToText(color);
    return text;
}

namespace {

LibraryRead ReadLibraryFile(const std::string& path, ColorList& colors)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return LibraryRead::Missing;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return LibraryRead::Unreadable;
    FileHandle file(CreateFileA(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return LibraryRead::Unreadable;
    // A library has at most 9 + 9 * 9999 bytes: one byte more is enough to know a file is longer.
    constexpr size_t kLargest = kHeaderSize + kEntrySize * kMaxLibraryColors;
    std::vector<std::byte> bytes(kLargest + 1);
    size_t filled = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(
                file.Get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &got, nullptr))
            return LibraryRead::Unreadable;
        if (got == 0 || (filled += got) == bytes.size())
            break;
    }
    bytes.resize(filled);
    std::optional<ColorList> parsed = ParseColorLibrary(bytes);
    if (!parsed)
        return LibraryRead::Damaged;
    colors = std::move(*parsed);
    return LibraryRead::Ok;
}

BOOL WriteLibraryFile(const std::string& path, std::span<const COLORREF> colors)
{
    const std::optional<std::string> text = FormatColorLibrary(colors);
    if (!text) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    // One step: the library keeps its old contents unless the finished file takes its name.
    return kernel::ReplaceFileContents(
        path, std::span(reinterpret_cast<const uint8_t*>(text->data()), text->size()));
}

} // namespace

LibraryRead ReadColorLibraryFile(const std::string& path, ColorList& colors)
{
    return kernel::ExportBoundary(LibraryRead::Unreadable, [&] { return ReadLibraryFile(path, colors); });
}

BOOL WriteColorLibraryFile(const std::string& path, std::span<const COLORREF> colors)
{
    return kernel::ExportBoundary(FALSE, [&] { return WriteLibraryFile(path, colors); });
}

std::string ColorLibraryFolder()
{
    const std::string program = kernel::ProgramFolder();
    return program.empty() ? program : program + "Library\\Color Library\\";
}

bool IsValidLibraryName(std::string_view name)
{
    // "." and ".." name folders, not files.
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

} // namespace zqcolor
