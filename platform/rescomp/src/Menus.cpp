// Menu statements and their binary templates.
#include "Menus.h"

#include <pravane/kernel/ByteWriter.h>
#include <win32/Menus.h>

#include <array>

namespace rescomp {

namespace {

// Flags of the templates themselves: the last item of a level, and (extended) a popup.
constexpr uint16_t kLastItem = 0x80;
constexpr uint16_t kExtendedPopup = 0x01;
constexpr uint16_t kHelpFlag = 0x4000;
constexpr int kMaxDepth = 16;

struct Item {
    bool popup = false;
    std::u16string text;
    uint32_t flags = 0; // standard form: MF_ options; extended form: the item's type
    uint32_t state = 0; // extended form only
    uint32_t id = 0;
    uint32_t helpId = 0; // extended popups only
    std::vector<Item> children;
};

struct Option {
    const char* keyword;
    uint16_t flag;
};

constexpr std::array<Option, 6> kOptions { {
    { "CHECKED", MF_CHECKED },
    { "GRAYED", MF_GRAYED },
    { "INACTIVE", MF_DISABLED },
    { "MENUBARBREAK", MF_MENUBARBREAK },
    { "MENUBREAK", MF_MENUBREAK },
    { "HELP", kHelpFlag },
} };

class MenuReader {
public:
    MenuReader(Reader& reader, bool extended)
        : m_reader(reader)
        , m_extended(extended)
    {
    }

    // Items up to the END of the level that BEGIN opened.
    bool Level(std::vector<Item>& items, int depth)
    {
        if (depth > kMaxDepth) {
            m_reader.Fail(m_reader.Peek(), "menus nest too deeply");
            return false;
        }
        if (!m_reader.Expect("BEGIN"))
            return false;
        for (;;) {
            const Token t = m_reader.Next();
            if (Reader::IsKeyword(t, "END"))
                return true;
            Item item;
            if (Reader::IsKeyword(t, "MENUITEM")) {
                if (m_reader.PeekKeyword("SEPARATOR")) {
                    m_reader.Next();
                    item.flags = m_extended ? MF_SEPARATOR : 0;
                } else if (!ItemFields(item, false)) {
                    return false;
                }
            } else if (Reader::IsKeyword(t, "POPUP")) {
                item.popup = true;
                if (!ItemFields(item, true) || !Level(item.children, depth + 1))
                    return false;
            } else {
                m_reader.Fail(t, "MENUITEM, POPUP or END was expected");
                return false;
            }
            items.push_back(std::move(item));
        }
    }

private:
    bool ItemFields(Item& item, bool popup)
    {
        const Token at = m_reader.Peek();
        std::string text;
        if (!m_reader.ExpectString(text))
            return false;
        std::optional<std::u16string> wide = Utf16FromUtf8(text);
        if (!wide) {
            m_reader.Fail(at, "text is not valid UTF-8");
            return false;
        }
        item.text = std::move(*wide);
        return m_extended ? ExtendedFields(item, popup) : StandardFields(item, popup);
    }

    // MENUITEM "text", id [, options]  /  POPUP "text" [, options]; commas between options are optional.
    bool StandardFields(Item& item, bool popup)
    {
        if (!popup) {
            if (!m_reader.ExpectComma())
                return false;
            const std::optional<int64_t> id = m_reader.Bounded(-32768, 0xFFFF, "a menu id");
            if (!id)
                return false;
            item.id = static_cast<uint32_t>(*id) & 0xFFFF;
        }
        for (;;) {
            m_reader.SkipComma();
            const Option* option = nullptr;
            for (const Option& o : kOptions)
                if (m_reader.PeekKeyword(o.keyword))
                    option = &o;
            if (!option)
                return true;
            m_reader.Next();
            item.flags |= option->flag;
        }
    }

    // MENUITEM "text" [, id [, type [, state]]]  /  POPUP "text" [, id [, type [, state [, helpid]]]]
    bool ExtendedFields(Item& item, bool popup)
    {
        uint32_t* fields[] = { &item.id, &item.flags, &item.state, &item.helpId };
        const size_t count = popup ? 4 : 3;
        for (size_t i = 0; i < count && m_reader.SkipComma(); ++i) {
            const std::optional<int64_t> value = m_reader.Expression();
            if (!value)
                return false;
            *fields[i] = static_cast<uint32_t>(*value);
        }
        return true;
    }

    Reader& m_reader;
    bool m_extended;
};

void EmitStandard(kernel::ByteWriter& out, const std::vector<Item>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const uint16_t last = i + 1 == items.size() ? kLastItem : 0;
        out.WriteU16LE(static_cast<uint16_t>(item.flags | (item.popup ? MF_POPUP : 0) | last));
        if (!item.popup)
            out.WriteU16LE(static_cast<uint16_t>(item.id));
        out.WriteUtf16Z(item.text);
        if (item.popup)
            EmitStandard(out, item.children);
    }
}

void EmitExtended(kernel::ByteWriter& out, const std::vector<Item>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        out.WriteU32LE(item.flags);
        out.WriteU32LE(item.state);
        out.WriteU32LE(item.id);
        out.WriteU16LE(static_cast<uint16_t>(
            (item.popup ? kExtendedPopup : 0) | (i + 1 == items.size() ? kLastItem : 0)));
        out.WriteUtf16Z(item.text);
        out.AlignTo(4);
        if (item.popup) {
            out.WriteU32LE(item.helpId);
            EmitExtended(out, item.children);
        }
    }
}

} // namespace

std::optional<std::vector<uint8_t>> ParseMenu(Reader& reader, bool extended)
{
    reader.SkipLoadOptions();
    std::vector<Item> items;
    if (!MenuReader(reader, extended).Level(items, 0) || reader.Failed())
        return std::nullopt;
    kernel::ByteWriter out;
    if (extended) {
        // Version 1; the items start four bytes on, after the menu's help id.
        out.WriteU16LE(1);
        out.WriteU16LE(4);
        out.WriteU32LE(0);
        EmitExtended(out, items);
    } else {
        out.WriteU16LE(0);
        out.WriteU16LE(0);
        EmitStandard(out, items);
    }
    return out.Take();
}

} // namespace rescomp
