// Reading binary dialog templates, standard and extended, field by field.
#include "dialogs/DialogTemplate.h"

#include "resources/ResourceText.h"

#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/Corruption.h>

#include <algorithm>

namespace user {

namespace {

using kernel::ByteReader;
using kernel::Corrupt;

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kOrdinalMark = 0xFFFF;
constexpr DWORD kSetFontStyle = 0x0040; // DS_SETFONT
// Longer names are damage: no class, title or face name comes near this.
constexpr size_t kMaxNameChars = 0x10000;
// The least an item takes: its fixed fields, empty class and title, and the data count.
constexpr size_t kMinItemBytes = 18 + 2 + 2 + 2;

// A name field: 0x0000 (none), 0xFFFF and a nonzero ordinal, or a string.
bool ReadName(ByteReader& in, TemplateName& out)
{
    WORD first = 0;
    if (!in.PeekU16LE(first))
        return false;
    if (first == 0)
        return in.Skip(2);
    if (first == kOrdinalMark)
        return in.Skip(2) && in.ReadU16LE(out.ordinal) && out.ordinal != 0;
    return ReadAnsiText(in, kMaxNameChars, out.text);
}

bool ReadFixedItemFields(ByteReader& in, bool extended, DialogItemTemplate& item)
{
    if (extended) {
        if (!in.ReadU32LE(item.helpId) || !in.ReadU32LE(item.exStyle) || !in.ReadU32LE(item.style))
            return false;
    } else if (!in.ReadU32LE(item.style) || !in.ReadU32LE(item.exStyle)) {
        return false;
    }
    if (!in.ReadS16LE(item.x) || !in.ReadS16LE(item.y) || !in.ReadS16LE(item.cx) || !in.ReadS16LE(item.cy))
        return false;
    if (extended)
        return in.ReadU32LE(item.id);
    WORD id = 0;
    if (!in.ReadU16LE(id))
        return false;
    item.id = id;
    return true;
}

bool ReadItem(ByteReader& in, bool extended, DialogItemTemplate& item)
{
    if (!in.AlignTo(4) || !ReadFixedItemFields(in, extended, item))
        return Corrupt("item header cut short");
    if (!ReadName(in, item.className) || !ReadName(in, item.title))
        return Corrupt("item class or title runs past the end");
    WORD extra = 0;
    if (!in.ReadU16LE(extra))
        return Corrupt("item data count cut short");
    // The standard form counts the count word itself; the extended form does not.
    const size_t dataSize = extended ? extra : extra - std::min<size_t>(extra, 2);
    std::span<const std::byte> data;
    if (!in.ReadBytes(dataSize, data))
        return Corrupt("item data runs past the end");
    item.creationData.reserve(data.size());
    for (std::byte b : data)
        item.creationData.push_back(std::to_integer<BYTE>(b));
    return true;
}

bool ReadFont(ByteReader& in, DialogTemplate& t)
{
    if (!in.ReadU16LE(t.pointSize))
        return Corrupt("font size cut short");
    if (t.extended) {
        BYTE italic = 0;
        if (!in.ReadU16LE(t.weight) || !in.ReadU8(italic) || !in.ReadU8(t.charSet))
            return Corrupt("font attributes cut short");
        t.italic = italic != 0;
    }
    if (!ReadAnsiText(in, kMaxNameChars, t.faceName))
        return Corrupt("font face runs past the end");
    return true;
}

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes)
{
    ByteReader in(bytes);
    DialogTemplate t;
    WORD version = 0, signature = 0;
    if (!in.ReadU16LE(version) || !in.ReadU16LE(signature))
        return Corrupt("header cut short");
    t.extended = version == 1 && signature == kExtendedSignature;
    if (t.extended) {
        if (!in.ReadU32LE(t.helpId) || !in.ReadU32LE(t.exStyle) || !in.ReadU32LE(t.style))
            return Corrupt("extended header cut short");
    } else {
        t.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
        if (!in.ReadU32LE(t.exStyle))
            return Corrupt("header cut short");
    }
    WORD count = 0;
    if (!in.ReadU16LE(count) || !in.ReadS16LE(t.x) || !in.ReadS16LE(t.y) || !in.ReadS16LE(t.cx)
        || !in.ReadS16LE(t.cy))
        return Corrupt("header cut short");
    if (!ReadName(in, t.menu) || !ReadName(in, t.className))
        return Corrupt("menu or class name runs past the end");
    TemplateName title;
    if (!ReadName(in, title))
        return Corrupt("title runs past the end");
    t.title = title.text;
    if ((t.style & kSetFontStyle) && !ReadFont(in, t))
        return std::nullopt;
    // The first item may start after up to three bytes of padding.
    if (count > 0 && !kernel::FitsRecords(count - 1, kMinItemBytes, in.Remaining()))
        return Corrupt("item count exceeds the template");
    t.items.resize(count);
    for (DialogItemTemplate& item : t.items)
        if (!ReadItem(in, t.extended, item))
            return std::nullopt;
    return t;
}

const char* StandardClassOfOrdinal(WORD ordinal)
{
    switch (ordinal) {
    case 0x80:
        return "Button";
    case 0x81:
        return "Edit";
    case 0x82:
        return "Static";
    case 0x83:
        return "ListBox";
    case 0x84:
        return "ScrollBar";
    case 0x85:
        return "ComboBox";
    }
    return nullptr;
}

} // namespace user
