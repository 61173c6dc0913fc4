// Reading binary dialog templates, standard and extended, field by field.
#include "dialogs/DialogTemplate.h"

#include <pravane/kernel/Corruption.h>
#include <win32/CodePages.h>

namespace user {

namespace {

constexpr WORD kExtendedSignature = 0xFFFF;
constexpr DWORD kSetFontStyle = 0x0040; // DS_SETFONT
// Longer names are damage: no class, title or face name comes near this.
constexpr size_t kMaxNameChars = 0x10000;

std::nullopt_t Corrupt(const char* what, const char* file = __builtin_FILE(), int line = __builtin_LINE())
{
    kernel::ReportCorrupt("dialog template", what, file, line);
    return std::nullopt;
}

class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::byte> bytes)
        : m_bytes(bytes)
    {
    }

    size_t Offset() const { return m_at; }
    size_t Remaining() const { return m_bytes.size() - m_at; }

    bool ReadU16(WORD& value)
    {
        if (Remaining() < 2)
            return false;
        value = static_cast<WORD>(
            std::to_integer<unsigned>(m_bytes[m_at]) | (std::to_integer<unsigned>(m_bytes[m_at + 1]) << 8));
        m_at += 2;
        return true;
    }
    bool ReadU32(DWORD& value)
    {
        WORD low = 0, high = 0;
        if (!ReadU16(low) || !ReadU16(high))
            return false;
        value = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
        return true;
    }
    bool ReadS16(short& value)
    {
        WORD raw = 0;
        if (!ReadU16(raw))
            return false;
        value = static_cast<short>(raw);
        return true;
    }
    bool ReadU8(BYTE& value)
    {
        if (Remaining() < 1)
            return false;
        value = std::to_integer<BYTE>(m_bytes[m_at++]);
        return true;
    }
    // A NUL-terminated UTF-16 string, converted to the ANSI code page.
    bool ReadString(std::string& out)
    {
        std::u16string wide;
        for (;;) {
            WORD ch = 0;
            if (!ReadU16(ch) || wide.size() > kMaxNameChars)
                return false;
            if (ch == 0)
                break;
            wide.push_back(static_cast<char16_t>(ch));
        }
        out.clear();
        if (wide.empty())
            return true;
        const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
            static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        if (n <= 0)
            return false;
        out.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
            out.data(), n, nullptr, nullptr);
        return true;
    }
    // A name field: 0x0000 (none), 0xFFFF and an ordinal, or a string.
    bool ReadName(TemplateName& out)
    {
        WORD first = 0;
        if (!ReadU16(first))
            return false;
        if (first == 0)
            return true;
        if (first == 0xFFFF)
            return ReadU16(out.ordinal) && out.ordinal != 0;
        m_at -= 2;
        return ReadString(out.text);
    }
    bool Skip(size_t n)
    {
        if (n > Remaining())
            return false;
        m_at += n;
        return true;
    }
    bool AlignTo(size_t boundary)
    {
        const size_t pad = (boundary - m_at % boundary) % boundary;
        // Padding at the very end of the last item may be cut off; that is not a fault.
        m_at += std::min(pad, Remaining());
        return true;
    }
    std::span<const std::byte> Take(size_t n)
    {
        auto piece = m_bytes.subspan(m_at, n);
        m_at += n;
        return piece;
    }

private:
    std::span<const std::byte> m_bytes;
    size_t m_at = 0;
};

bool ReadItem(TemplateReader& in, bool extended, DialogItemTemplate& item)
{
    in.AlignTo(4);
    if (extended) {
        if (!in.ReadU32(item.helpId) || !in.ReadU32(item.exStyle) || !in.ReadU32(item.style))
            return false;
    } else if (!in.ReadU32(item.style) || !in.ReadU32(item.exStyle)) {
        return false;
    }
    if (!in.ReadS16(item.x) || !in.ReadS16(item.y) || !in.ReadS16(item.cx) || !in.ReadS16(item.cy))
        return false;
    if (extended) {
        if (!in.ReadU32(item.id))
            return false;
    } else {
        WORD id = 0;
        if (!in.ReadU16(id))
            return false;
        item.id = id;
    }
    if (!in.ReadName(item.className) || !in.ReadName(item.title))
        return false;
    WORD extra = 0;
    if (!in.ReadU16(extra))
        return false;
    if (extra > 0) {
        // The standard form counts the count word itself; the extended form does not.
        const size_t dataSize = extended ? extra : extra - std::min<size_t>(extra, 2);
        if (dataSize > in.Remaining())
            return false;
        const auto data = in.Take(dataSize);
        item.creationData.reserve(data.size());
        for (std::byte b : data)
            item.creationData.push_back(std::to_integer<BYTE>(b));
    }
    return true;
}

} // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes)
{
    TemplateReader in(bytes);
    DialogTemplate t;
    WORD version = 0, signature = 0;
    if (!in.ReadU16(version) || !in.ReadU16(signature))
        return Corrupt("header cut short");
    t.extended = version == 1 && signature == kExtendedSignature;
    WORD count = 0;
    if (t.extended) {
        if (!in.ReadU32(t.helpId) || !in.ReadU32(t.exStyle) || !in.ReadU32(t.style))
            return Corrupt("extended header cut short");
    } else {
        t.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
        if (!in.ReadU32(t.exStyle))
            return Corrupt("header cut short");
    }
    if (!in.ReadU16(count) || !in.ReadS16(t.x) || !in.ReadS16(t.y) || !in.ReadS16(t.cx) || !in.ReadS16(t.cy))
        return Corrupt("header cut short");
    if (!in.ReadName(t.menu) || !in.ReadName(t.className))
        return Corrupt("menu or class name runs past the end");
    TemplateName title;
    if (!in.ReadName(title))
        return Corrupt("title runs past the end");
    t.title = title.text;
    if (t.style & kSetFontStyle) {
        if (!in.ReadU16(t.pointSize))
            return Corrupt("font size cut short");
        if (t.extended) {
            BYTE italic = 0;
            if (!in.ReadU16(t.weight) || !in.ReadU8(italic) || !in.ReadU8(t.charSet))
                return Corrupt("font attributes cut short");
            t.italic = italic != 0;
        }
        if (!in.ReadString(t.faceName))
            return Corrupt("font face runs past the end");
    }
    // Each item takes at least its fixed header: a count beyond what is left is damage.
    constexpr size_t kMinItemBytes = 18 + 2 + 2 + 2;
    if (count > in.Remaining() / kMinItemBytes + 1)
        return Corrupt("item count exceeds the template");
    t.items.resize(count);
    for (DialogItemTemplate& item : t.items)
        if (!ReadItem(in, t.extended, item))
            return Corrupt("item runs past the end");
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
