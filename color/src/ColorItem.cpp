// DColorItem: construction rules, comparison, and the block, archive and registry forms.
#include <zqcolor/ColorItem.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <jv32/Settings.h>

#include <pravane/kernel/ByteOrder.h>

#include <array>
#include <string>
#include <vector>

namespace zqcolor {

namespace {

// The level number (0..4) of a component by the nearest level; below 0 and above 255 clamp.
int LevelOf(int value)
{
    if (value < 32)
        return 0;
    if (value < 96)
        return 1;
    if (value < 160)
        return 2;
    if (value < 224)
        return 3;
    return 4;
}

COLORREF Rgb(int red, int green, int blue)
{
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

int CubeIndexOfLevels(int red, int green, int blue)
{
    return 25 * red + 5 * green + blue;
}

bool IsReserved(COLORREF color)
{
    return color == kNoColor || color == kReservedColor;
}

constexpr ULONG kLibraryBufferSize = 2048;

} // namespace

COLORREF CubeColor(int index)
{
    return Rgb(kCubeLevels[index / 25], kCubeLevels[index / 5 % 5], kCubeLevels[index % 5]);
}

int CubeIndexOf(COLORREF color)
{
    for (int index = 0; index < kCubeSize; ++index)
        if (CubeColor(index) == color)
            return index;
    return -1;
}

} // namespace zqcolor

using zqcolor::CubeColor;

DColorItem::DColorItem()
    : m_nIndex(0)
    , m_crColor(0)
    , m_strLibrary(kDefaultLibrary)
{
}

DColorItem::DColorItem(int red, int green, int blue)
    : m_strLibrary(kDefaultLibrary)
{
    m_nIndex
        = zqcolor::CubeIndexOfLevels(zqcolor::LevelOf(red), zqcolor::LevelOf(green), zqcolor::LevelOf(blue));
    m_crColor = CubeColor(m_nIndex);
}

DColorItem::DColorItem(COLORREF color, int snap)
    : m_nIndex(0)
    , m_crColor(color)
    , m_strLibrary(kDefaultLibrary)
{
    if (zqcolor::IsReserved(color))
        return;
    if (snap) {
        // The nearest level of each byte; the high byte is dropped.
        m_nIndex = zqcolor::CubeIndexOfLevels(zqcolor::LevelOf(static_cast<int>(color & 0xFF)),
            zqcolor::LevelOf(static_cast<int>(color >> 8 & 0xFF)),
            zqcolor::LevelOf(static_cast<int>(color >> 16 & 0xFF)));
        m_crColor = CubeColor(m_nIndex);
        return;
    }
    const int index = zqcolor::CubeIndexOf(color);
    m_nIndex = index < 0 ? 0 : index;
}

int DColorItem::operator==(const DColorItem& item) const
{
    // CString compares byte by byte, which is exact for multibyte names too.
    return m_strLibrary == item.m_strLibrary && m_crColor == item.m_crColor && m_nIndex == item.m_nIndex;
}

int DColorItem::operator!=(const DColorItem& item) const
{
    return !(*this == item);
}

namespace {

// Reads a 4-byte block into `value`; other lengths are left unread so the member keeps its value.
void ReadNumberBlock(DRIFF& riff, const char* name, uint32_t& value)
{
    DWORD size = 0;
    if (riff.FindBlock(name, &size) == BIO_DATA && size == 4) {
        std::array<uint8_t, 4> bytes {};
        if (riff.ReadBlock(bytes.data(), 4) == 0)
            value = kernel::LoadLE<uint32_t>(bytes.data());
    }
    riff.ExitFromBlock();
}

} // namespace

int DColorItem::Open(DRIFF& riff)
{
    uint32_t index = static_cast<uint32_t>(m_nIndex);
    ReadNumberBlock(riff, "Posi", index);
    m_nIndex = static_cast<int32_t>(index);
    uint32_t color = static_cast<uint32_t>(m_crColor);
    ReadNumberBlock(riff, "Colr", color);
    m_crColor = color;

    DWORD size = 0;
    if (riff.FindBlock("Name", &size) == BIO_DATA) {
        std::string name;
        const DWORD result = riff.ReadTextBlock(name, static_cast<int>(size));
        if (result == 0)
            m_strLibrary = name.c_str();
    }
    riff.ExitFromBlock();
    return 1;
}

int DColorItem::Save(DRIFF& riff, int)
{
    std::array<uint8_t, 4> index {};
    kernel::StoreLE(index.data(), static_cast<uint32_t>(m_nIndex));
    std::array<uint8_t, 4> color {};
    kernel::StoreLE(color.data(), static_cast<uint32_t>(m_crColor));
    const DWORD nameLength = static_cast<DWORD>(m_strLibrary.GetLength()) + 1;
    return riff.MakeBlock("Posi", index.data(), 4) == 0 && riff.MakeBlock("Colr", color.data(), 4) == 0
        && riff.MakeBlock("Name", static_cast<LPCTSTR>(m_strLibrary), nameLength) == 0;
}

void DColorItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreToMemory(ar);
    else
        RestoreFromMemory(ar);
}

void DColorItem::StoreToMemory(CArchive& ar)
{
    ar << static_cast<DWORD>(m_nIndex) << static_cast<DWORD>(m_crColor) << m_strLibrary;
}

void DColorItem::RestoreFromMemory(CArchive& ar)
{
    DWORD index = 0;
    DWORD color = 0;
    CString library;
    ar >> index >> color >> library;
    m_nIndex = static_cast<int32_t>(index);
    m_crColor = color;
    m_strLibrary = library;
}

int DColorItem::WriteKey(ULONG root, const char* key)
{
    return ::WriteKey(root, key, "Index", m_nIndex) && ::WriteKey(root, key, "Color", m_crColor)
        && ::WriteKey(root, key, "Library", static_cast<LPCTSTR>(m_strLibrary));
}

int DColorItem::ReadKey(ULONG root, const char* key)
{
    if (!::ReadKey(root, key, "Index", m_nIndex))
        return 0;
    COLORREF color = m_crColor;
    if (!::ReadKey(root, key, "Color", color))
        return 0;
    m_crColor = color;
    std::vector<char> library(zqcolor::kLibraryBufferSize, '\0');
    if (!::ReadKey(root, key, "Library", library.data(), zqcolor::kLibraryBufferSize))
        return 0;
    m_strLibrary = library.data();
    return 1;
}

int DColorItem::WriteDialogKey(const char* dialog, const char*, ULONG root)
{
    return ::WriteDialogKey(dialog, "Index", m_nIndex, root)
        && ::WriteDialogKey(dialog, "Color", m_crColor, root)
        && ::WriteDialogKey(dialog, "Library", static_cast<LPCTSTR>(m_strLibrary), root);
}

int DColorItem::ReadDialogKey(const char* dialog, const char*, ULONG root)
{
    if (!::ReadDialogKey(dialog, "Index", m_nIndex, root))
        return 0;
    COLORREF color = m_crColor;
    if (!::ReadDialogKey(dialog, "Color", color, root))
        return 0;
    m_crColor = color;
    std::vector<char> library(zqcolor::kLibraryBufferSize, '\0');
    if (!::ReadDialogKey(dialog, "Library", library.data(), zqcolor::kLibraryBufferSize, root))
        return 0;
    m_strLibrary = library.data();
    return 1;
}
