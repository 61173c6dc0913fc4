// The characters a text stands for, read within the caller's buffer, and the flattening
// tolerance a quality argument gives.
#include "GlyphSession.h"
#include "GlyphText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct TextCase {
    const char* name;
    std::optional<UINT> leadBytePage;
    std::string buffer; // the caller's whole buffer: the test reads nothing beyond it
    int length;
    std::vector<UINT> want;
};

TEST(GlyphText, CharacterCodesStayWithinTheBuffer)
{
    const TextCase cases[] = {
        { "plain bytes", 1252, "Ab c", 4, { 'A', 'b', ' ', 'c' } },
        { "control characters skipped", 1252,
            std::string("A\x01\x1f"
                        "B",
                4),
            4, { 'A', 'B' } },
        { "length shorter than the buffer", 1252, "Abc", 2, { 'A', 'b' } },
        { "16-bit form when the buffer holds 2 x length bytes", 1252, std::string("A\0B\0", 4), 2,
            { 'A', 'B' } },
        { "16-bit form refused: only length bytes there", 1252, std::string("A\0", 2), 2, { 'A' } },
        { "16-bit form refused: buffer one byte short", 1252, std::string("A\0B", 3), 2, { 'A' } },
        { "zero bytes of a byte length skipped", 1252, std::string("A\0B\0", 4), 4, { 'A', 'B' } },
        { "double-byte character", 932, "\x82\xa0x", 3, { 0x82a0, 'x' } },
        { "a pair of 936", 936, "\xc4\xe3\xba\xc3", 4, { 0xc4e3, 0xbac3 } },
        { "a single-byte page pairs nothing", 1253, "\xe1\xe2", 2, { 0xe1, 0xe2 } },
        { "a symbol face pairs nothing", std::nullopt, "\x82\xa0", 2, { 0x82, 0xa0 } },
        { "lead byte in the last position dropped", 932, "x\x82", 2, { 'x' } },
        { "lead byte last within the length", 932, "x\x82\xa0", 2, { 'x' } },
        { "negative length", 1252, "A", -1, {} },
    };
    for (const TextCase& t : cases) {
        SCOPED_TRACE(t.name);
        // A block of exactly the buffer's size, so that the sanitizer build catches a read past it.
        const std::vector<BYTE> buffer(t.buffer.begin(), t.buffer.end());
        EXPECT_EQ(glyph::CharacterCodes(buffer, t.length, t.leadBytePage), t.want);
    }
}

TEST(GlyphText, QualityBecomesATolerance)
{
    constexpr int kPixelsPerMm = 4;
    constexpr struct {
        int quality, want;
    } kCases[] = {
        { 0, 1 }, { 1, 1 }, { 3, 3 }, { 9, 3 }, // device pixels, clamped to 1..3
        { 4, 1 * kPixelsPerMm }, { 6, 2 * kPixelsPerMm }, { 12, 3 * kPixelsPerMm }, // millimetres
        { 15, 15 }, // the coarsest, as it is
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(t.quality);
        EXPECT_EQ(glyph::ToleranceFromQuality(t.quality, kPixelsPerMm), t.want);
    }
}

} // namespace
