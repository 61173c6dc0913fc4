// Text runs: storage, character stepping over double-byte text, blanks and words, and the
// run's group "TLST" with its text block "TStr".
#include <jvword32/DText.h>

#include <jvword32/TextHelpers.h>

#include "AnsiPage.h"
#include "WholeList.h"

#include <chunkio32/ChildReads.h>
#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <pravane/kernel/Corruption.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

DText::DText(const char* text, DWord* flow)
    : DPiece(flow)
{
    if (text)
        SetText(text);
}

DText::DText(const DText& other)
    : DPiece(other)
{
    *this = other;
}

namespace {

DText::Change& ThreadChange()
{
    thread_local DText::Change last;
    return last;
}

} // namespace

const DText::Change& DText::LastChange()
{
    return ThreadChange();
}

void DText::NoteChange(int growth) const
{
    DText::Change& last = ThreadChange();
    last = { this, growth, last.serial + 1 };
}

DText& DText::operator=(const DText& other)
{
    if (this == &other)
        return *this;
    DPiece::operator=(other);
    NoteChange(static_cast<int>(other.m_text.size()) - static_cast<int>(m_text.size()));
    m_text = other.m_text;
    m_hasText = other.m_hasText;
    m_edges = other.m_edges;
    m_characterSums.clear();
    return *this;
}

DText::~DText() = default;

void DText::SetText(std::string text)
{
    NoteChange(static_cast<int>(text.size()) - static_cast<int>(m_text.size()));
    m_text = std::move(text);
    m_hasText = true;
    m_characterSums.clear();
}

void DText::ClearText()
{
    NoteChange(-static_cast<int>(m_text.size()));
    m_text.clear();
    m_hasText = false;
    m_characterSums.clear();
}

int DText::GetType() const
{
    return PIECE_TEXT;
}

int DText::GetStrLength()
{
    return static_cast<int>(m_text.size());
}

using richtext::AnsiPageHasLeadBytes;

bool DText::IsLeadByteAt(int offset) const
{
    return _ismbblead(static_cast<unsigned char>(m_text[static_cast<size_t>(offset)]));
}

bool DText::PageHasLeadBytes()
{
    return richtext::AnsiPageHasLeadBytes();
}

int DText::CharSize(int offset) const
{
    const int length = static_cast<int>(m_text.size());
    if (offset + 1 < length && AnsiPageHasLeadBytes() && IsLeadByteAt(offset))
        return 2;
    return 1;
}

// Trail bytes of double-byte pages share values with lead bytes, but a byte that is no lead
// byte always ends a character: the lead-valued bytes after it pair up into characters, so the
// parity of their count before `offset` tells whether `offset` starts one.
int DText::CharStart(int offset) const
{
    const int length = static_cast<int>(m_text.size());
    offset = std::clamp(offset, 0, std::max(length - 1, 0));
    if (!AnsiPageHasLeadBytes())
        return offset;
    int before = offset - 1;
    while (before >= 0 && IsLeadByteAt(before))
        --before;
    return (offset - before - 1) % 2 == 0 ? offset : offset - 1;
}

bool DText::IsSpaceAt(int offset) const
{
    return m_text[static_cast<size_t>(offset)] == ' ' && CharStart(offset) == offset;
}

bool DText::IsWholeSingleByte(int offset) const
{
    return !AnsiPageHasLeadBytes() || (CharStart(offset) == offset && !IsLeadByteAt(offset));
}

int DText::GetCharsNumber(int from, int to)
{
    if (to == -1)
        to = GetStrLength();
    to = std::min(to, GetStrLength());
    if (from < 0 || from >= to)
        return 0;
    return ::GetCharsNumber(m_text.data() + from, to - from);
}

int DText::Home(int* offset)
{
    *offset = 0;
    return 1;
}

int DText::End(int* offset)
{
    *offset = m_text.empty() ? 0 : CharStart(GetStrLength() - 1);
    return 1;
}

int DText::Left(int* offset)
{
    if (*offset <= 0)
        return 0;
    *offset = CharStart(std::min(*offset, GetStrLength()) - 1);
    return 1;
}

int DText::Right(int* offset)
{
    if (*offset < 0)
        return 0;
    const int next = CharStart(*offset) + CharSize(CharStart(*offset));
    if (next >= GetStrLength())
        return 0;
    *offset = next;
    return 1;
}

int DText::IsSeparator(int offset, int flag)
{
    if (IsSlot() && !flag)
        return 1;
    if (!m_hasText || offset < 0 || offset >= GetStrLength())
        return 0;
    return IsSpaceAt(offset);
}

// Moves the offset back over characters of one class (blanks or not); 1 when a character of
// the other class lies before the stretch inside the run, 0 when the run's start was reached.
int DText::StretchHome(int* offset, bool blanks) const
{
    int p = std::min(*offset, static_cast<int>(m_text.size()));
    while (p > 0) {
        const int before = CharStart(p - 1);
        if (IsBlankCharacter(before) != blanks) {
            *offset = p;
            return 1;
        }
        p = before;
    }
    *offset = 0;
    return 0;
}

int DText::NonSeparatorHome(int* offset, int flag)
{
    if (IsSlot() && !flag) {
        *offset = 0;
        return 1;
    }
    return StretchHome(offset, false);
}

int DText::SeparatorHome(int* offset, int flag)
{
    if (IsSlot() && !flag) {
        *offset = 0;
        return 1;
    }
    return StretchHome(offset, true);
}

// Moves the offset on over characters of one class (blanks or not) to the first of the other
// class; 1 when one lies in the run, 0 (the offset at the run's end) when none does. The line
// breaker asks word after word, so under a single-byte page, where every byte is a character,
// the bytes are scanned without stepping character by character.
int DText::StretchEnd(int* offset, bool blanks) const
{
    const int length = static_cast<int>(m_text.size());
    int p = std::max(*offset, 0);
    if (!PageHasLeadBytes()) {
        while (p < length && (m_text[static_cast<size_t>(p)] == ' ') == blanks)
            ++p;
    } else {
        while (p < length && IsSpaceAt(p) == blanks)
            p += CharSize(p);
    }
    *offset = std::min(p, length);
    return p < length ? 1 : 0;
}

int DText::NonSeparatorEnd(int* offset, int flag)
{
    if (IsSlot() && !flag) {
        *offset = 0;
        return 1;
    }
    return StretchEnd(offset, false);
}

int DText::SeparatorEnd(int* offset, int flag)
{
    if (IsSlot() && !flag) {
        *offset = 0;
        return 1;
    }
    return StretchEnd(offset, true);
}

int DText::GetText(char* buffer, int from, int to) const
{
    const int length = static_cast<int>(m_text.size());
    from = std::max(from, 0);
    if (to < 0 || to > length)
        to = length;
    if (from > to)
        from = to;
    std::memcpy(buffer, m_text.data() + from, static_cast<size_t>(to - from));
    buffer[to - from] = '\0';
    return to - from;
}

unsigned DText::GetChar(int offset) const
{
    if (offset < 0 || offset >= static_cast<int>(m_text.size()))
        return 0;
    const auto byte = static_cast<unsigned char>(m_text[static_cast<size_t>(offset)]);
    if (CharSize(offset) == 2)
        return byte * 256u + static_cast<unsigned char>(m_text[static_cast<size_t>(offset) + 1]);
    return byte;
}

int DText::ChangeText(const char* text)
{
    if (!text || std::strlen(text) != m_text.size())
        return 0;
    NoteChange(0);
    m_text = text;
    m_characterSums.clear();
    return 1;
}

int DText::CompareAttr(DText* other)
{
    return IsSlot() == other->IsSlot() && IsProtected() == other->IsProtected() && IsSameFormat(other);
}

int DText::CanInsert(int newFormat, int mixedFormat)
{
    if ((IsProtected() & 2) || IsSlot())
        return 0;
    if (mixedFormat && GetLink())
        return 1;
    return !newFormat && !GetLink();
}

int DText::IsTextOutMode()
{
    return 1;
}

int DText::V_TextOut(HDC dc, int x, int y, const char* text, int count, LOGFONTA*, int, int)
{
    return TextOutA(dc, x, y, text, count);
}

int DText::V_GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size, LOGFONTA*, int, int)
{
    return GetTextExtentPoint32A(dc, text, count, size);
}

void DText::ChangeSize(int, UNDO_MODE, void**) { }

int DText::Save(DRIFF& riff, int flag)
{
    if (riff.OpenNewBlock("TLST", MMIO_CREATELIST) != 0)
        return 0;
    int ok = DPiece::Save(riff, flag);
    if (ok)
        ok = !m_text.empty() && riff.MakeBlock("TStr", m_text.data(), static_cast<DWORD>(m_text.size())) == 0;
    if (riff.CloseBlock() != 0)
        ok = 0;
    return ok;
}

namespace {

UINT UserAnsiCodePage()
{
    char digits[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, digits, sizeof digits))
        return static_cast<UINT>(std::strtoul(digits, nullptr, 10));
    return CP_ACP;
}

// 16-bit little-endian characters to the user's ANSI page, sized by a measuring conversion
// first so that double-byte text is not cut.
std::string FromWideBlock(std::string_view bytes)
{
    const int count = static_cast<int>(bytes.size() / 2);
    std::u16string wide(static_cast<size_t>(count), u'\0');
    for (int i = 0; i < count; ++i)
        wide[static_cast<size_t>(i)] = static_cast<char16_t>(
            static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    if (count == 0)
        return {};
    const UINT codePage = UserAnsiCodePage();
    const auto* source = reinterpret_cast<LPCWSTR>(wide.data());
    int needed = WideCharToMultiByte(codePage, 0, source, count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string text(static_cast<size_t>(needed), '\0');
    int made = WideCharToMultiByte(codePage, 0, source, count, text.data(), needed, nullptr, nullptr);
    text.resize(static_cast<size_t>(std::max(made, 0)));
    return text;
}

} // namespace

int DText::Open(DRIFF& riff)
{
    const int result = richtext::FindStoredList(riff, "TLST") ? OpenTextList(riff, nullptr) : 0;
    riff.ExitFromBlock();
    return result;
}

int DText::OpenTextList(DRIFF& riff, std::vector<DWORD>* passedOver)
{
    int result = 0;
    bool attributes = false;
    const bool whole = chunkio::ReadChildren(riff,
        { // The attributes' answer is not the run's: damage in them, or their list missing, is
          // reported for whoever reads the run to hear.
            { "PLST", chunkio::Form::List, chunkio::Stored::Sometimes,
                [&](DRIFF& list, DWORD) {
                    attributes = true;
                    OpenPieceList(list, passedOver);
                    return true;
                } },
            { "TStr", chunkio::Form::Plain, chunkio::Stored::Always,
                [&](DRIFF& block, DWORD size) {
                    // A block's stated size is not checked against the file: the buffer is left
                    // untouched until the read fills it, and a size no memory holds is a failed read.
                    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size]);
                    if (size == 0 || !bytes || block.ReadBlock(bytes.get(), size) != 0) {
                        ClearText();
                    } else {
                        std::string_view read(bytes.get(), size);
                        SetText(block.m_bWideText ? FromWideBlock(read) : std::string(read));
                        result = 1;
                    }
                    DeleteSubPieces();
                    return true;
                } } },
        passedOver);
    if (whole && !attributes)
        kernel::ReportCorrupt("a list a piece stores is missing", __FILE__, __LINE__);
    return whole ? result : 0;
}

void DText::StoreToMemory(CArchive& ar)
{
    DPiece::StoreToMemory(ar);
    ar << static_cast<int>(m_text.size());
    for (char c : m_text)
        ar << static_cast<BYTE>(c);
}

void DText::RestoreFromMemory(CArchive& ar)
{
    DPiece::RestoreFromMemory(ar);
    int length = 0;
    ar >> length;
    std::string text;
    for (int i = 0; i < length; ++i) {
        BYTE b = 0;
        ar >> b;
        text.push_back(static_cast<char>(b));
    }
    SetText(std::move(text));
    DeleteSubPieces();
}
