// DRIFF: the object through which persistent classes read and write their blocks. The host
// fills its two members over a block file it opened; every member is defined here and compiled
// into each library that uses it, which links against chunkio32.
#pragma once

#include <chunkio32/chunkio32.h>
#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/ExportBoundary.h>
#include <win32/CodePages.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

class DRIFF {
public:
    int m_bWideText; // text blocks hold 16-bit characters
    BIO_HANDLE m_hBIO;

    // Reads the current plain block, of the size its find reported, as text. In 16-bit mode the
    // characters are converted to the user's ANSI code page. The text is always set: to the bytes
    // read up to the first zero, or empty when nothing could be read. Returns the read's code.
    DWORD ReadTextBlock(std::string& text, int size);

    DWORD FindBlock(const char* name, DWORD* size) { return BIO_FindBlock(m_hBIO, GetBlockID(name), size); }
    DWORD GetBlockID(const char* name) { return BIO_GetBlockID(name); }
    DWORD NextBlock(DWORD* id, DWORD* size) { return BIO_NextBlock(m_hBIO, id, size); }
    DWORD EnterIntoBlock(DWORD* id, DWORD* size) { return BIO_EnterIntoBlock(m_hBIO, id, size); }
    DWORD ExitFromBlock() { return BIO_ExitFromBlock(m_hBIO); }
    DWORD ReadBlock(void* buffer, DWORD length)
    {
        return BIO_ReadBlock(m_hBIO, static_cast<char*>(buffer), length);
    }
    DWORD OpenNewBlock(const char* name, UINT flags)
    {
        return BIO_OpenNewBlock(m_hBIO, GetBlockID(name), flags);
    }
    DWORD CloseBlock() { return BIO_CloseBlock(m_hBIO); }
    // The data is only read; the library's signature predates const.
    DWORD MakeBlock(const char* name, const void* data, DWORD length)
    {
        return BIO_MakeBlock(m_hBIO, GetBlockID(name), static_cast<char*>(const_cast<void*>(data)), length);
    }
};

inline DWORD DRIFF::ReadTextBlock(std::string& text, int size)
{
    text.clear();
    if (size <= 0)
        return BIO_ReadBlock(m_hBIO, nullptr, 0); // the code a read of nothing gives
    // A failed assignment leaves the text as it was: cleared.
    return kernel::ExportBoundary(DWORD(MMIOERR_OUTOFMEMORY), [&]() -> DWORD {
        // The buffer starts zeroed, so a short read leaves text made of the bytes it got.
        std::vector<char> bytes(static_cast<size_t>(size) + 1, '\0');
        DWORD result = BIO_ReadBlock(m_hBIO, bytes.data(), static_cast<DWORD>(size));
        if (result != 0 && result != BIO_ERR_SHORTREAD)
            return result;
        if (!m_bWideText) {
            text = bytes.data();
            return result;
        }
        // Little-endian 16-bit characters; an odd last byte is not a character.
        int count = size / 2;
        std::u16string wide(static_cast<size_t>(count), u'\0');
        for (int i = 0; i < count; ++i)
            wide[i] = static_cast<char16_t>(
                kernel::LoadLE<uint16_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + 2 * i));
        char codePage[8] = {};
        UINT ansiCodePage = CP_ACP;
        if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage))
            ansiCodePage = static_cast<UINT>(std::strtoul(codePage, nullptr, 10));
        // A double-byte page needs at most two bytes per 16-bit character: size bytes suffice.
        std::fill(bytes.begin(), bytes.end(), '\0');
        if (count)
            WideCharToMultiByte(ansiCodePage, 0, wide.data(), count, bytes.data(), size, nullptr, nullptr);
        text = bytes.data(); // up to the first zero
        return result;
    });
}
