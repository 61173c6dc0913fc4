// String tables in their binary form.
#include "StringTables.h"

#include <optional>

namespace rescomp {

namespace {

// Turns a map of numbered UTF-8 strings into string-table resources. BuildStringBlocks converts
// each text with Utf16FromUtf8, files it under a block and slot worked out from its id, then
// writes the blocks through PutU16 as length-prefixed UTF-16. One text that fails conversion or is
// too long ends the whole build with an empty result and a message in error.
constexpr uint16_t kTypeString = 6;
constexpr size_t kMaxStringUnits = 0xFFFF;

std::optional<std::u16string> Utf16FromUtf8(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text fails here, which keeps the reads below in
        // bounds.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
            return std::nullopt;
        // Keeps the payload bits of the lead byte: for C3 A9 the mask is 1F, code starts as 3, and
        // the next byte makes it E9.
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        i += static_cast<size_t>(extra) + 1;
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        if (code >= 0x10000) {
            // U+1F600 leaves F600 here, which splits into D83D and DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

} // namespace

std::vector<Resource> BuildStringBlocks(const std::map<uint16_t, std::string>& strings, std::string& error)
{
    std::map<uint16_t, std::map<int, std::u16string>> blocks; // block id → slot → text
    for (const auto& [id, text] : strings) {
        std::optional<std::u16string> wide = Utf16FromUtf8(text);
        if (!wide || wide->size() > kMaxStringUnits) {
            error = "string " + std::to_string(id) + " is not valid UTF-8 or is too long";
            return {};
        }
        // Id 37 goes to block 3, slot 5; block ids start at 1.
        blocks[static_cast<uint16_t>(id / 16 + 1)][id % 16] = std::move(*wide);
    }
    std::vector<Resource> out;
    for (const auto& [blockId, slots] : blocks) {
        Resource block;
        block.type = { kTypeString, {} };
        block.name = { blockId, {} };
        // All sixteen slots are written, since a slot is found by stepping over the ones before
        // it. A missing id becomes a zero length, the same as an empty string.
        for (int slot = 0; slot < 16; ++slot) {
            auto it = slots.find(slot);
            const std::u16string empty;
            const std::u16string& text = it == slots.end() ? empty : it->second;
            PutU16(block.data, static_cast<uint16_t>(text.size()));
            for (char16_t unit : text)
                PutU16(block.data, static_cast<uint16_t>(unit));
        }
        out.push_back(std::move(block));
    }
    return out;
}

} // namespace rescomp
