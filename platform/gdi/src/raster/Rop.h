// Raster operations evaluated from their truth tables: ROP2 over pen and destination, ternary
// ROPs over pattern, source and destination. Pixels combine bit by bit.
#pragma once

#include <platform/GdiSurface.h>

namespace gdi {

constexpr Pixel kRgbMask = 0x00FFFFFF;

// R2_BLACK … R2_WHITE: code − 1 is the truth table, bit (pen << 1 | dst).
inline Pixel ApplyRop2(int code, Pixel pen, Pixel dst)
{
    const unsigned table = static_cast<unsigned>(code - 1) & 0xF;
    Pixel out = 0;
    if (table & 8)
        out |= pen & dst;
    if (table & 4)
        out |= pen & ~dst;
    if (table & 2)
        out |= ~pen & dst;
    if (table & 1)
        out |= ~pen & ~dst;
    return out & kRgbMask;
}

// A ternary ROP: bits 16–23 of the code are the truth table, bit (pattern << 2 | source << 1 | dst).
class Rop3 {
public:
    explicit Rop3(DWORD rop)
        : m_table(static_cast<uint8_t>(rop >> 16))
    {
    }
    uint8_t Table() const { return m_table; }
    bool UsesPattern() const { return Depends(4); }
    bool UsesSource() const { return Depends(2); }
    bool UsesDest() const { return Depends(1); }

    Pixel operator()(Pixel p, Pixel s, Pixel d) const
    {
        Pixel out = 0;
        for (int i = 0; i < 8; ++i) {
            if (m_table & (1u << i))
                out |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
        return out & kRgbMask;
    }

private:
    // True when flipping the operand's bit changes the result for some input.
    bool Depends(int operandBit) const
    {
        for (int i = 0; i < 8; ++i) {
            if (((m_table >> i) & 1) != ((m_table >> (i ^ operandBit)) & 1))
                return true;
        }
        return false;
    }
    uint8_t m_table;
};

// A ROP4 (MaskBlt): the low three bytes are the foreground ROP, where the mask is 1; the high byte
// is the background ROP's table, where the mask is 0.
inline DWORD ForegroundRop(DWORD rop4)
{
    return rop4 & 0x00FFFFFF;
}
inline DWORD BackgroundRop(DWORD rop4)
{
    return (rop4 >> 8) & 0x00FF0000;
}

} // namespace gdi
