// UTF-8 to and from UTF-16, and file names between the ANSI code page and the file system.
#include "Utf8.h"

#include <pravane/kernel/Utf8Text.h>

#include "CodePageTables.h"

#include <algorithm>
#include <cstdint>

namespace kernel {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendUtf8(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | value >> 6);
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | value >> 12);
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | value >> 18);
        out += static_cast<char>(0x80 | (value >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace

std::u16string Utf16FromUtf8(std::string_view text, bool& valid)
{
    valid = true;
    std::u16string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t ascii = SkipAscii(text, at);
        out.append(text.begin() + static_cast<ptrdiff_t>(at), text.begin() + static_cast<ptrdiff_t>(ascii));
        if ((at = ascii) == text.size())
            break;
        const Utf8Step step = DecodeUtf8(text, at);
        at += step.length;
        if (step.kind != Utf8Step::Kind::Character) {
            valid = false;
            out.append(step.length, kReplacement); // one for each byte
        } else if (step.character >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((step.character - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((step.character - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(step.character);
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
        }
    }
    return out;
}

bool IsUtf8Text(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        return true;
    // Each byte of a well-formed character weighs against a bad byte: text in a code page
    // hardly ever holds a lead byte with the trail bytes it needs. The rest of the text can add
    // at most a unit of weight or a bad byte for each of its bytes: once either side is past
    // what that can turn, the answer is known.
    size_t weight = 0, bad = 0;
    for (size_t at = SkipAscii(text, 0); at < text.size(); at = SkipAscii(text, at)) {
        const Utf8Step step = DecodeUtf8(text, at);
        if (step.kind == Utf8Step::Kind::CutShort)
            break;
        at += step.length;
        const size_t rest = text.size() - at;
        if (step.kind == Utf8Step::Kind::Character) {
            if ((weight += step.length) >= bad + rest)
                return true;
        } else if (++bad > weight + rest) {
            return false;
        }
    }
    return weight > 0 && weight >= bad;
}

std::string FileSystemName(std::string_view name)
{
    if (IsAscii(name))
        return std::string(name);
    bool valid = false;
    Utf16FromUtf8(name, valid);
    if (valid)
        return std::string(name);
    const CodePage& page = CodePage::Ansi();
    std::u16string wide;
    const auto* bytes = reinterpret_cast<const BYTE*>(name.data());
    for (size_t i = 0; i < name.size();) {
        const CodePage::Decoded decoded = page.Decode(bytes + i, name.size() - i);
        wide += decoded.unit;
        i += decoded.length;
    }
    return Utf8FromUtf16(wide);
}

std::string AnsiFileName(std::string_view stored)
{
    if (IsAscii(stored))
        return std::string(stored);
    bool valid = false;
    const std::u16string wide = Utf16FromUtf8(stored, valid);
    if (!valid)
        return std::string(stored);
    const CodePage& page = CodePage::Ansi();
    std::string ansi;
    for (const char16_t unit : wide) {
        const uint16_t bytes = page.Encode(unit);
        // A trail byte that reads as a separator would split the name.
        if (bytes == CodePage::kUnmapped
            || (bytes > 0xFF && ((bytes & 0xFF) == '\\' || (bytes & 0xFF) == '/')))
            return std::string(stored);
        if (bytes > 0xFF)
            ansi += static_cast<char>(bytes >> 8);
        ansi += static_cast<char>(bytes);
    }
    return ansi;
}

} // namespace kernel
