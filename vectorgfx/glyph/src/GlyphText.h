// The characters of a text as the glyph functions walk it: bytes, double-byte characters of the
// font's code page as lead × 256 + trail, and the 16-bit form whose zero bytes are skipped.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <vector>

namespace glyph {

// The character codes of the first `length` characters of `bytes`, the caller's whole buffer,
// control characters (first byte below 32) left out. A lead byte of `leadBytePage`, the page the
// font reads its bytes in (none: every byte is a character), takes the next byte with it. When the
// second byte is 0 and the length is above 1, the length counts 16-bit characters, but only when
// the buffer holds all 2 × length of their bytes; otherwise the length counts bytes. Nothing past
// the buffer is read: a lead byte in its last position is dropped.
std::vector<UINT> CharacterCodes(std::span<const BYTE> bytes, int length, std::optional<UINT> leadBytePage);

// Whether the code is a space: a low byte of 32.
inline bool IsSpace(UINT code)
{
    return (code & 0xFF) == ' ';
}

} // namespace glyph
