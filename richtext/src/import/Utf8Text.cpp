#include "Utf8Text.h"

#include <jvword32/ImportReport.h>

#include <win32/CodePages.h>

#include <optional>

namespace richtext {

namespace {

constexpr uint8_t kByteOrderMark[] = { 0xEF, 0xBB, 0xBF };
constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool StartsWithMark(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 3 && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1]
        && bytes[2] == kByteOrderMark[2];
}

// The character of the sequence at `at`, advancing past it; nothing (one byte passed) when the
// sequence is malformed: a stray continuation byte, one cut short, an overlong form, a surrogate
// or a code point past U+10FFFF.
std::optional<uint32_t> NextCharacter(std::span<const uint8_t> bytes, size_t& at)
{
    const uint8_t lead = bytes[at];
    int more = 0;
    uint32_t value = 0;
    uint32_t lowest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1, value = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2, value = lead & 0x0F, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3, value = lead & 0x07, lowest = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    if (more > static_cast<int>(bytes.size() - at - 1)) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i <= more; ++i) {
        const uint8_t next = bytes[at + size_t(i)];
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return std::nullopt;
    }
    at += size_t(more) + 1;
    return value;
}

// The character's bytes in the ANSI page; empty when the page lacks it.
std::string AnsiOf(uint32_t character)
{
    WCHAR units[2];
    int count = 1;
    if (character >= 0x10000) {
        units[0] = static_cast<WCHAR>(0xD800 + ((character - 0x10000) >> 10));
        units[1] = static_cast<WCHAR>(0xDC00 + ((character - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = static_cast<WCHAR>(character);
    }
    char bytes[8];
    BOOL lacking = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, 0, units, count, bytes, sizeof bytes, nullptr, &lacking);
    if (length <= 0 || lacking)
        return {};
    return std::string(bytes, static_cast<size_t>(length));
}

} // namespace

bool IsUtf8Text(std::span<const uint8_t> bytes)
{
    if (StartsWithMark(bytes))
        return true;
    bool beyondAscii = false;
    for (size_t at = 0; at < bytes.size();) {
        const uint8_t lead = bytes[at];
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (!NextCharacter(bytes, at))
            return false;
        beyondAscii = true;
    }
    return beyondAscii;
}

std::string Utf8ToAnsi(std::span<const uint8_t> bytes, ImportReport& report)
{
    if (StartsWithMark(bytes))
        bytes = bytes.subspan(3);
    std::string text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        if (bytes[at] < 0x80) {
            text += static_cast<char>(bytes[at++]);
            continue;
        }
        const auto character = NextCharacter(bytes, at);
        const std::string ansi = character ? AnsiOf(*character) : std::string();
        if (ansi.empty()) {
            // A malformed byte is named as the replacement character.
            report.AddLacking(character.value_or(kReplacementCharacter));
            text += '?';
            continue;
        }
        text += ansi;
    }
    return text;
}

} // namespace richtext
