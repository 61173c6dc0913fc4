// String tables in their binary form.
#include "StringTables.h"

#include "Reader.h"

#include <pravane/kernel/ByteWriter.h>

namespace rescomp {

namespace {

constexpr uint16_t kTypeString = 6;
constexpr size_t kMaxStringUnits = 0xFFFF;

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
        blocks[static_cast<uint16_t>(id / 16 + 1)][id % 16] = std::move(*wide);
    }
    std::vector<Resource> out;
    for (const auto& [blockId, slots] : blocks) {
        // Sixteen counted strings, empty where the script defines none.
        kernel::ByteWriter data;
        for (int slot = 0; slot < 16; ++slot) {
            auto it = slots.find(slot);
            const std::u16string empty;
            const std::u16string& text = it == slots.end() ? empty : it->second;
            data.WriteU16LE(static_cast<uint16_t>(text.size()));
            for (char16_t unit : text)
                data.WriteU16LE(static_cast<uint16_t>(unit));
        }
        out.push_back({ { kTypeString, {} }, { blockId, {} }, data.Take() });
    }
    return out;
}

} // namespace rescomp
