// DTLine's stored forms: the archive form "DTLN", the document blocks "Tx01".."Tx09" with the
// colour list "Clrs", the font block "TxLf", and the older blocks of 16-bit values.
#include <zqtext32/TLine.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ByteReader.h>
#include <pravane/kernel/ByteWriter.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kArchiveMagic = 0x4E4C5444; // "DTLN"
constexpr size_t kLogFontBytes = 60;
constexpr size_t kEffectBytes = 36;
// Lines are written with 10,000 outline units to the em; a stored scale far outside that would
// make the em box and every cell computed from it overflow.
constexpr int kMaxStoredScale = 100000;
// Value blocks are read whole up to this many bytes; their fields are at the front.
constexpr DWORD kValueBlockBytes = 512;

int32_t LoadS32(const uint8_t* bytes)
{
    return static_cast<int32_t>(kernel::LoadLE<uint32_t>(bytes));
}

int32_t LoadS16(const uint8_t* bytes)
{
    return static_cast<int16_t>(kernel::LoadLE<uint16_t>(bytes));
}

// Exactly `bytes.size()` raw bytes, or the archive's end-of-file exception.
template <size_t N>
void ReadRaw(CArchive& ar, std::array<uint8_t, N>& bytes)
{
    if (ar.Read(bytes.data(), static_cast<UINT>(N)) != N)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

std::vector<uint8_t> LogFontBytes(const LOGFONTA& lf)
{
    kernel::ByteWriter out;
    for (LONG v : { lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight })
        out.WriteU32LE(static_cast<uint32_t>(v));
    for (BYTE b : { lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
             lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily })
        out.WriteU8(b);
    out.WriteBytes({ reinterpret_cast<const uint8_t*>(lf.lfFaceName), LF_FACESIZE });
    return out.Take();
}

LOGFONTA LogFontFromBytes(const uint8_t* bytes)
{
    LOGFONTA lf {};
    LONG* longs[] = { &lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation, &lf.lfWeight };
    for (size_t i = 0; i < std::size(longs); ++i)
        *longs[i] = LoadS32(bytes + 4 * i);
    BYTE* flags[] = { &lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfCharSet, &lf.lfOutPrecision,
        &lf.lfClipPrecision, &lf.lfQuality, &lf.lfPitchAndFamily };
    for (size_t i = 0; i < std::size(flags); ++i)
        *flags[i] = bytes[20 + i];
    std::memcpy(lf.lfFaceName, bytes + 28, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return lf;
}

std::vector<uint8_t> EffectBytes(const tagEFFECT& effect)
{
    kernel::ByteWriter out;
    for (int32_t v : { effect.nEffect, effect.nReserved[0], effect.nReserved[1], effect.nReserved[2],
             effect.nReserved[3], effect.nParam1, effect.nParam2, effect.nParam3, effect.nParam4 })
        out.WriteU32LE(static_cast<uint32_t>(v));
    return out.Take();
}

// The effect from nine words of `width` bytes each (4, or 2 in the older form), sign-extended.
tagEFFECT EffectFromBytes(const uint8_t* bytes, int width)
{
    int32_t words[9];
    for (int i = 0; i < 9; ++i)
        words[i] = width == 4 ? LoadS32(bytes + 4 * i) : LoadS16(bytes + 2 * i);
    return { words[0], { words[1], words[2], words[3], words[4] }, words[5], words[6], words[7], words[8] };
}

std::array<uint8_t, 4> U32Bytes(uint32_t value)
{
    std::array<uint8_t, 4> bytes {};
    kernel::StoreLE(bytes.data(), value);
    return bytes;
}

// The leading bytes of a plain block at this level, or nothing when it is missing, unreadable or
// shorter than `least`. The block is exited in every case.
std::optional<std::vector<uint8_t>> ReadValueBlock(DRIFF& riff, const char* name, DWORD least)
{
    DWORD size = 0;
    std::optional<std::vector<uint8_t>> bytes;
    if (riff.FindBlock(name, &size) == BIO_DATA && size >= least && size > 0) {
        const DWORD length = std::min(size, kValueBlockBytes);
        std::vector<uint8_t> buffer(length);
        const DWORD result = riff.ReadBlock(buffer.data(), length);
        // Reading the front of a longer block reports a short read of the whole.
        if (result == 0 || (result == BIO_ERR_SHORTREAD && size > length))
            bytes = std::move(buffer);
    }
    riff.ExitFromBlock();
    return bytes;
}

// A text block: 1 with the text when it is missing or read, 0 when it is there but unreadable.
// The older form holds the raw bytes up to the first zero.
bool ReadTextBlock(DRIFF& riff, const char* name, CString& text, bool raw)
{
    DWORD size = 0;
    bool readable = true;
    if (riff.FindBlock(name, &size) == BIO_DATA) {
        std::string read;
        if (raw) {
            std::vector<char> bytes(static_cast<size_t>(size) + 1, '\0');
            readable = size > 0 && riff.ReadBlock(bytes.data(), size) == 0;
            read = bytes.data();
        } else {
            readable = riff.ReadTextBlock(read, static_cast<int>(size)) == 0;
        }
        if (readable)
            text = read.c_str();
    }
    riff.ExitFromBlock();
    return readable;
}

// The face name of "Tx03", at most 31 characters; the older form drops a leading "tt-".
void ReadFaceBlock(DRIFF& riff, LOGFONTA& lf, bool dropPrefix)
{
    DWORD size = 0;
    if (riff.FindBlock("Tx03", &size) == BIO_DATA) {
        std::string face;
        if (riff.ReadTextBlock(face, static_cast<int>(size)) == 0) {
            if (dropPrefix && face.size() >= 3 && (face[0] | 0x20) == 't' && (face[1] | 0x20) == 't'
                && face[2] == '-')
                face.erase(0, 3);
            std::memset(lf.lfFaceName, 0, LF_FACESIZE);
            std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        }
    }
    riff.ExitFromBlock();
}

bool EndsColorList(DWORD result)
{
    return result == BIO_ERR_ENDOFLIST || result == BIO_ERR_HANDLE || result == BIO_ERR_EMPTYLIST
        || result == MMIOERR_CANNOTSEEK || result == MMIOERR_CHUNKNOTFOUND;
}

void ReadColorList(DRIFF& riff, std::array<DColorItem, DTLine::kColors>& colors)
{
    DWORD size = 0;
    if (riff.FindBlock("Clrs", &size) == BIO_LIST) {
        DWORD id = 0;
        DWORD result = riff.EnterIntoBlock(&id, &size);
        for (int entry = 0; entry < DTLine::kColors && !EndsColorList(result); entry += 2) {
            if (riff.FindBlock("OutL", &size) == BIO_LIST)
                colors[entry].Open(riff);
            riff.ExitFromBlock();
            if (riff.FindBlock("Fill", &size) == BIO_LIST)
                colors[entry + 1].Open(riff);
            riff.ExitFromBlock();
            result = riff.NextBlock(&id, &size);
        }
        riff.ExitFromBlock();
    }
    riff.ExitFromBlock();
}

bool SaveColor(DRIFF& riff, const char* name, DColorItem color, int flag)
{
    return riff.OpenNewBlock(name, MMIO_CREATELIST) == 0 && color.Save(riff, flag) && riff.CloseBlock() == 0;
}

} // namespace

void DTLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kArchiveMagic;
        ar << m_strText.GetLength();
        if (!m_strText.IsEmpty())
            ar << m_strText;
        ar << m_nSpacing;
        const std::vector<uint8_t> font = LogFontBytes(m_lf);
        ar.Write(font.data(), static_cast<UINT>(font.size()));
        ar << static_cast<DWORD>(m_nAlign) << m_bVertical << m_nReserved << m_nScale;
        const std::vector<uint8_t> effect = EffectBytes(m_effect);
        ar.Write(effect.data(), static_cast<UINT>(effect.size()));
        ar << static_cast<int>(kColors);
        for (DColorItem color : m_aColors)
            color.Serialize(ar);
        for (int i = 0; i < kColors; ++i)
            ar << static_cast<WORD>(i < kPlanes ? m_aWidths[i] : 0);
        return;
    }

    DWORD magic = 0;
    ar >> magic;
    if (magic != kArchiveMagic)
        return;
    // Everything is read before anything is taken, so a short archive leaves the line as it was.
    int length = 0;
    ar >> length;
    CString text;
    if (length != 0)
        ar >> text;
    // The length is stored beside the string's own: one that disagrees is damage, not a text.
    if (length != text.GetLength())
        AfxThrowArchiveException(CArchiveException::badIndex);
    int spacing = 0;
    ar >> spacing;
    std::array<uint8_t, kLogFontBytes> font {};
    ReadRaw(ar, font);
    DWORD align = 0;
    int vertical = 0;
    int reserved = 0;
    int scale = 0;
    ar >> align >> vertical >> reserved >> scale;
    if (scale < 1 || scale > kMaxStoredScale)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::array<uint8_t, kEffectBytes> effect {};
    ReadRaw(ar, effect);
    // Every writer stores 20 colours and 20 width words; another count would take the colours'
    // bytes for widths or the widths' for colours.
    int count = 0;
    ar >> count;
    if (count != kColors)
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::array<DColorItem, kColors> colors;
    for (DColorItem& color : colors)
        color.Serialize(ar);
    // Of the width words the first ten are the planes'; the rest are stored as zeros.
    std::array<WORD, kPlanes> widths = m_aWidths;
    for (int i = 0; i < kColors; ++i) {
        WORD width = 0;
        ar >> width;
        if (i < kPlanes)
            widths[i] = width;
    }
    m_strText = text;
    m_nSpacing = spacing;
    m_lf = LogFontFromBytes(font.data());
    m_nAlign = align;
    m_bVertical = vertical;
    m_nReserved = reserved;
    m_nScale = scale;
    m_effect = EffectFromBytes(effect.data(), 4);
    m_aColors = colors;
    m_aWidths = widths;
    UpdateWidth();
}

int DTLine::Save(DRIFF& riff, int withoutText)
{
    const auto make = [&](const char* name, const void* data, size_t length) {
        return riff.MakeBlock(name, data, static_cast<DWORD>(length)) == 0;
    };
    std::array<uint8_t, 2 * kPlanes> widths {};
    for (int i = 0; i < kPlanes; ++i)
        kernel::StoreLE(widths.data() + 2 * i, m_aWidths[i]);
    const std::vector<uint8_t> effect = EffectBytes(m_effect);
    const std::vector<uint8_t> font = LogFontBytes(m_lf);
    if (!make("Tx01", U32Bytes(static_cast<uint32_t>(m_nSpacing)).data(), 4))
        return 0;
    if (!withoutText
        && !make("Tx02", static_cast<LPCTSTR>(m_strText), static_cast<size_t>(m_strText.GetLength()) + 1))
        return 0;
    if (!make("Tx03", m_lf.lfFaceName, LF_FACESIZE) || !make("Tx04", widths.data(), widths.size())
        || !make("Tx05", effect.data(), effect.size()) || !make("Tx07", U32Bytes(m_nAlign).data(), 4)
        || !make("Tx09", U32Bytes(static_cast<uint32_t>(m_bVertical)).data(), 4))
        return 0;
    if (riff.OpenNewBlock("Clrs", MMIO_CREATELIST) != 0)
        return 0;
    for (int plane = 0; plane < kPlanes; ++plane) {
        if (riff.OpenNewBlock("TxCr", MMIO_CREATELIST) != 0
            || !SaveColor(riff, "OutL", m_aColors[2 * plane], withoutText)
            || !SaveColor(riff, "Fill", m_aColors[2 * plane + 1], withoutText) || riff.CloseBlock() != 0)
            return 0;
    }
    if (riff.CloseBlock() != 0)
        return 0;
    // The whole font after the colours: readers that know only the face name pass it by.
    return make("TxLf", font.data(), font.size()) ? 1 : 0;
}

int DTLine::Open(DRIFF& riff)
{
    DTLine read;
    if (auto bytes = ReadValueBlock(riff, "Tx01", 4))
        read.m_nSpacing = LoadS32(bytes->data());
    if (!ReadTextBlock(riff, "Tx02", read.m_strText, false))
        return 0;
    ReadFaceBlock(riff, read.m_lf, false);
    if (auto bytes = ReadValueBlock(riff, "Tx04", 2 * kPlanes))
        for (int i = 0; i < kPlanes; ++i)
            read.m_aWidths[i] = kernel::LoadLE<uint16_t>(bytes->data() + 2 * i);
    if (auto bytes = ReadValueBlock(riff, "Tx05", kEffectBytes))
        read.m_effect = EffectFromBytes(bytes->data(), 4);
    if (auto bytes = ReadValueBlock(riff, "Tx07", 4))
        read.m_nAlign = kernel::LoadLE<uint32_t>(bytes->data());
    if (auto bytes = ReadValueBlock(riff, "Tx09", 4))
        read.m_bVertical = LoadS32(bytes->data());
    ReadColorList(riff, read.m_aColors);
    if (auto bytes = ReadValueBlock(riff, "TxLf", kLogFontBytes)) {
        const LOGFONTA font = LogFontFromBytes(bytes->data());
        std::memcpy(&read.m_lf, &font, offsetof(LOGFONTA, lfFaceName));
    }
    Copy(&read, TLM_STORED);
    return 1;
}

int DTLine::OpenOld(DRIFF& riff)
{
    DTLine read;
    if (auto bytes = ReadValueBlock(riff, "Tx01", 2))
        read.m_nSpacing = LoadS16(bytes->data());
    if (!ReadTextBlock(riff, "Tx02", read.m_strText, true))
        return 0;
    ReadFaceBlock(riff, read.m_lf, true);
    if (auto bytes = ReadValueBlock(riff, "Tx04", 1)) {
        const size_t words = std::min<size_t>(bytes->size() / 2, kPlanes);
        for (size_t i = 0; i < kPlanes; ++i)
            read.m_aWidths[i] = i < words ? kernel::LoadLE<uint16_t>(bytes->data() + 2 * i) : 0;
    }
    if (auto bytes = ReadValueBlock(riff, "Tx05", 18))
        read.m_effect = EffectFromBytes(bytes->data(), 2);
    if (auto bytes = ReadValueBlock(riff, "Tx06", 1)) {
        const size_t colors = std::min<size_t>(bytes->size() / 4, kColors);
        for (size_t i = 0; i < colors; ++i)
            read.m_aColors[i] = DColorItem(kernel::LoadLE<uint32_t>(bytes->data() + 4 * i), 0);
    }
    if (auto bytes = ReadValueBlock(riff, "Tx07", 2))
        read.m_nAlign = static_cast<UINT>(static_cast<int>(LoadS16(bytes->data())));
    if (auto bytes = ReadValueBlock(riff, "Tx09", 2))
        read.m_bVertical = LoadS16(bytes->data());
    Copy(&read, TLM_STORED);
    return 1;
}
