// The styled text line's stored forms: the archive, the document blocks and the older blocks.
#include <zqtext32/TLine.h>

#include <chunkio32/DRIFF.h>
#include <chunkio32/TestDocument.h>
#include <classlib/Archive.h>
#include <classlib/Exceptions.h>
#include <classlib/MemFile.h>
#include <testkit/TempFolderTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using namespace std::string_literals;

// A measured line with something other than the default in every stored member.
void Fill(DTLine& line)
{
    line.m_strText = "Hi!";
    // A negative spacing shows that the sign survives: -12 is stored as F4 FF FF FF.
    line.m_nSpacing = -12;
    std::strcpy(line.m_lf.lfFaceName, "Courier New");
    line.m_lf.lfWeight = 700;
    line.m_lf.lfItalic = 1;
    line.m_lf.lfCharSet = 2; // a symbol font
    line.m_nAlign = 0x14;
    line.m_bVertical = 1;
    line.m_effect = { 27, { 1, 2, 3, 4 }, -40, 60, 5, 6 };
    // The values start at 100 and differ from one another, so a width stored in the wrong place
    // shows up.
    for (int i = 0; i < DTLine::kPlanes; ++i)
        line.m_aWidths[i] = static_cast<WORD>(100 + i);
    for (int i = 0; i < DTLine::kColors; ++i)
        line.m_aColors[i] = DColorItem(static_cast<COLORREF>(0x010203 * i), 0);
    // The name is four letters long where the other colours keep a seven-letter one, so the stored
    // records differ in length and a reader cannot step over them by a fixed size.
    line.m_aColors[7].m_strLibrary = "Mine";
    line.UpdateWidth();
}

// The inner scope ends the archive before the length is taken, because bytes it still buffers
// reach the file only when it closes.
std::string ArchiveBytes(DTLine& line)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        line.Serialize(ar);
    }
    const DWORD length = static_cast<DWORD>(file.GetLength());
    // Detach hands the buffer over to the caller, so it is copied into the string with an explicit
    // length, as it holds zero bytes, and then freed here.
    BYTE* bytes = file.Detach();
    std::string out(reinterpret_cast<char*>(bytes), length);
    std::free(bytes);
    return out;
}

// Reads the bytes into `line`; false when the archive threw.
bool ReadArchive(const std::string& bytes, DTLine& line)
{
    // The file works directly on the caller's bytes, which must outlive it. The const_cast only
    // satisfies the constructor, as the archive is opened for loading.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try {
        line.Serialize(ar);
    } catch (CException* e) {
        // The exception arrives by pointer and has to release itself; without this call it would
        // leak.
        e->Delete();
        return false;
    }
    return true;
}

TEST(TLineArchive, RoundTripsByteForByte)
{
    DTLine line;
    Fill(line);
    const std::string bytes = ArchiveBytes(line);
    // Magic, the length, the string (its one-byte length and bytes), then the spacing.
    EXPECT_EQ(bytes.substr(0, 16), std::string("DTLN\3\0\0\0\3Hi!\xF4\xFF\xFF\xFF", 16));
    // The font's weight is its fifth word; the face name starts 28 bytes in.
    EXPECT_EQ(bytes.substr(16 + 16, 4), std::string("\xBC\x02\0\0", 4));
    EXPECT_EQ(bytes.substr(16 + 28, 12), "Courier New\0"s);
    // Font, alignment, vertical, reserved, scale, effect, count; 20 colours of 9 bytes and their
    // library names; 20 width words.
    const size_t colours = 16 + 60 + 16 + 36 + 4;
    // The last four bytes before the colours are their count, 0x14 or 20.
    EXPECT_EQ(bytes.substr(colours - 4, 4), std::string("\x14\0\0\0", 4));
    // Each record is 9 bytes plus a seven-letter name. "Mine" is three letters shorter, hence the
    // -3: 132 + 320 - 3 + 40 = 489 bytes.
    EXPECT_EQ(bytes.size(), colours + 20 * (9 + 7) - 3 + 40);
    // The first two widths from Fill, 100 and 101, as little-endian words.
    EXPECT_EQ(bytes.substr(bytes.size() - 40, 4), std::string("\x64\0\x65\0", 4));
    // Twenty width words are stored but Fill sets ten, so the last ten words are zero.
    EXPECT_EQ(bytes.substr(bytes.size() - 20), std::string(20, '\0'));

    DTLine back;
    ASSERT_TRUE(ReadArchive(bytes, back));
    EXPECT_TRUE(back == line);
    // Writing the loaded line again compares every stored byte, whatever operator== looks at.
    EXPECT_EQ(ArchiveBytes(back), bytes);
}

TEST(TLineArchive, EmptyTextWrongMagicAndShortArchives)
{
    DTLine empty;
    const std::string bytes = ArchiveBytes(empty);
    // The spacing, 5 by default, follows the zero length directly; not even the string's own
    // length byte is written.
    EXPECT_EQ(bytes.substr(0, 12), std::string("DTLN\0\0\0\0\5\0\0\0", 12)); // no string at all
    DTLine line;
    Fill(line);
    // The target is filled first, so loading must clear the old text rather than merely skip the
    // absent string.
    ASSERT_TRUE(ReadArchive(bytes, line));
    EXPECT_TRUE(line.IsEmpty());

    Fill(line);
    DTLine before;
    Fill(before);
    std::string wrong = bytes;
    wrong[0] = 'X';
    // A wrong magic is not an exception: the read returns normally and the line keeps what it
    // held.
    ASSERT_TRUE(ReadArchive(wrong, line));
    EXPECT_TRUE(line == before);
    // A short archive throws and leaves the line as it was.
    EXPECT_FALSE(ReadArchive(bytes.substr(0, bytes.size() - 1), line));
    // The missing byte belongs to the last width word, so everything else had been read by the
    // time the archive ran out, and none of it may show in the line.
    EXPECT_TRUE(line == before);
}

TEST(TLineArchive, AScaleOutsideItsRangeIsRefused)
{
    DTLine line;
    Fill(line);
    const std::string bytes = ArchiveBytes(line);
    const size_t scaleAt = 16 + 60 + 12; // after the font, alignment, vertical and reserved
    ASSERT_EQ(bytes.substr(scaleAt, 4), std::string("\x10\x27\0\0", 4)); // 10,000
    // In order: 0, the largest int, the smallest int and 100,001.
    for (const char* scale : { "\0\0\0\0", "\xFF\xFF\xFF\x7F", "\0\0\0\x80", "\xA1\x86\x01\0" }) {
        std::string stored = bytes;
        // The explicit length of 4 matters, as these byte strings contain zeros and the first
        // would otherwise count as empty.
        stored.replace(scaleAt, 4, scale, 4);
        DTLine read;
        EXPECT_FALSE(ReadArchive(stored, read))
            << "scale bytes " << testing::PrintToString(std::string(scale, 4));
        // The text comes before the scale in the archive, so an empty line here means the values
        // read earlier were not kept.
        EXPECT_TRUE(read.IsEmpty());
    }
}

using TLineBlocks = chunkio32::testing::BlockDocumentTest;

TEST_F(TLineBlocks, RoundTripWithTheWholeFont)
{
    DTLine line;
    Fill(line);
    const std::string bytes = WriteDocument([&](DRIFF& riff) { EXPECT_EQ(line.Save(riff, 0), 1); });
    // The value blocks in order, then the colour list, then the font.
    const std::string values = std::string("Tx01\4\0\0\0\xF4\xFF\xFF\xFF", 12)
        + std::string("Tx02\4\0\0\0Hi!\0", 12) + std::string("Tx03\x20\0\0\0Courier New", 19);
    // The first 12 bytes are the RIFF header: its tag, the size and the form type.
    EXPECT_EQ(bytes.substr(12, values.size()), values);
    // This is the end of Tx03: the header, two blocks of 8 + 4 bytes, then an 8-byte block header
    // and the 32-byte face name, 76 in all.
    size_t at = 12 + 12 + 12 + 8 + 32;
    for (const char* id : { "Tx04", "Tx05", "Tx07", "Tx09" }) {
        EXPECT_EQ(bytes.substr(at, 4), id);
        // Only the low byte of the block's length is read and no padding is added, so this walk
        // holds for even lengths below 256. The unsigned cast keeps lengths above 127 from turning
        // negative.
        at += 8 + static_cast<unsigned char>(bytes[at + 4]);
    }
    EXPECT_EQ(bytes.substr(at, 4), "LIST");
    EXPECT_EQ(bytes.substr(at + 8, 4), "Clrs");
    EXPECT_EQ(bytes.substr(at + 12 + 8, 4), "TxCr");
    // The font is the last block: 8 header bytes and 0x3C, or 60, bytes of data make 68.
    EXPECT_EQ(bytes.substr(bytes.size() - 68, 8), std::string("TxLf\x3C\0\0\0", 8));

    DTLine back;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return back.Open(riff); }), 1);
    EXPECT_TRUE(back == line);
    // The font's other fields come back too: a symbol font stays one.
    EXPECT_EQ(back.m_lf.lfCharSet, 2);
    EXPECT_EQ(back.m_lf.lfWeight, 700);

    // Without the text, everything else comes back.
    WriteDocument([&](DRIFF& riff) { EXPECT_EQ(line.Save(riff, 1), 1); });
    DTLine textless;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return textless.Open(riff); }), 1);
    EXPECT_TRUE(textless.IsEmpty());
    // The result is the text flag alone, so no other difference was found.
    EXPECT_EQ(textless.Compare(&line), TLM_TEXT);
}

TEST_F(TLineBlocks, MissingBlocksGiveDefaultsAndAShortColourListKeepsTheRest)
{
    DTLine source;
    Fill(source);
    WriteDocument([&](DRIFF& riff) {
        const uint8_t spacing[4] = { 9, 0, 0, 0 };
        riff.MakeBlock("Tx01", spacing, 4);
        // Eight letters and the terminator.
        riff.MakeBlock("Tx03", "tt-Arial", 9);
        riff.OpenNewBlock("Clrs", MMIO_CREATELIST);
        // Each plane holds an outline and a fill colour, entries 2 * plane and 2 * plane + 1, so
        // three planes supply entries 0 to 5.
        for (int plane = 0; plane < 3; ++plane) {
            riff.OpenNewBlock("TxCr", MMIO_CREATELIST);
            riff.OpenNewBlock("OutL", MMIO_CREATELIST);
            source.m_aColors[2 * plane].Save(riff);
            riff.CloseBlock();
            riff.OpenNewBlock("Fill", MMIO_CREATELIST);
            source.m_aColors[2 * plane + 1].Save(riff);
            riff.CloseBlock();
            riff.CloseBlock();
        }
        riff.CloseBlock();
    });
    DTLine line;
    // The line starts out filled, so a missing block has to reset its member and not just leave it
    // alone.
    Fill(line);
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return line.Open(riff); }), 1);
    const DTLine defaults;
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_EQ(line.m_nSpacing, 9);
    EXPECT_STREQ(line.m_lf.lfFaceName, "tt-Arial"); // the prefix is the older form's
    // Without a TxLf block only the face name is known, and the weight of 700 from Fill must not
    // linger.
    EXPECT_EQ(line.m_lf.lfWeight, 0);
    EXPECT_EQ(line.m_nAlign, defaults.m_nAlign);
    EXPECT_EQ(line.m_aWidths, defaults.m_aWidths);
    for (int entry = 0; entry < DTLine::kColors; ++entry)
        EXPECT_TRUE(line.m_aColors[entry] == (entry < 6 ? source : defaults).m_aColors[entry]) << entry;
}

TEST_F(TLineBlocks, AnUnreadableTextLeavesTheLineUnchanged)
{
    // The spacing is readable and comes before the empty text block, so a reader that stored
    // values as it went would leave 9 behind.
    WriteDocument([](DRIFF& riff) {
        const uint8_t spacing[4] = { 9, 0, 0, 0 };
        riff.MakeBlock("Tx01", spacing, 4);
        riff.MakeBlock("Tx02", "", 0);
    });
    for (bool old : { false, true }) {
        SCOPED_TRACE(old ? "older form" : "block form");
        DTLine line;
        Fill(line);
        DTLine before;
        Fill(before);
        EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return old ? line.OpenOld(riff) : line.Open(riff); }), 0);
        EXPECT_TRUE(line == before);
    }
}

TEST_F(TLineBlocks, OlderBlocksHoldSixteenBitValues)
{
    WriteDocument([](DRIFF& riff) {
        // 0xFFFE must be widened with its sign, to -2 and not 65534.
        const uint8_t spacing[2] = { 0xFE, 0xFF };
        riff.MakeBlock("Tx01", spacing, 2);
        // The text ends at the first zero byte, whatever the block's length says.
        riff.MakeBlock("Tx02", "Old\0junk", 8);
        // This reader drops the prefix, which Open keeps as part of the name.
        riff.MakeBlock("Tx03", "TT-Times New Roman", 19);
        const uint8_t widths[6] = { 7, 0, 8, 0, 9, 0 };
        riff.MakeBlock("Tx04", widths, 6);
        // Nine 16-bit values: the effect, four reserved ones and four parameters, which puts
        // nParam1 at byte 10.
        uint8_t effect[18] = { 21, 0, 1, 0 };
        effect[10] = 0x9C; // nParam1 = -100
        effect[11] = 0xFF;
        riff.MakeBlock("Tx05", effect, 18);
        // Four bytes per colour with red first, so 10 20 30 00 reads as 0x302010.
        const uint8_t colors[8] = { 0x10, 0x20, 0x30, 0, 0xFF, 0xFF, 0xFF, 0xFF };
        riff.MakeBlock("Tx06", colors, 8);
        const uint8_t align[2] = { 0x0A, 0 };
        riff.MakeBlock("Tx07", align, 2);
        const uint8_t vertical[2] = { 1, 0 };
        riff.MakeBlock("Tx09", vertical, 2);
    });
    DTLine line;
    EXPECT_EQ(ReadDocument([&](DRIFF& riff) { return line.OpenOld(riff); }), 1);
    const DTLine defaults;
    EXPECT_STREQ(line.m_strText, "Old");
    EXPECT_EQ(line.m_nSpacing, -2);
    EXPECT_STREQ(line.m_lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(line.m_aWidths[0], 7);
    EXPECT_EQ(line.m_aWidths[2], 9);
    EXPECT_EQ(line.m_aWidths[3], 0); // the rest of the ten become 0
    EXPECT_EQ(line.m_aWidths[9], 0);
    EXPECT_EQ(line.m_effect.nEffect, 21);
    EXPECT_EQ(line.m_effect.nReserved[0], 1);
    EXPECT_EQ(line.m_effect.nParam1, -100);
    EXPECT_EQ(line.m_aColors[0].m_crColor, 0x302010u);
    EXPECT_EQ(line.m_aColors[1].m_crColor, kNoColor);
    // Colours beyond the block keep their defaults, unlike the widths, which become 0.
    EXPECT_TRUE(line.m_aColors[2] == defaults.m_aColors[2]);
    EXPECT_EQ(line.m_nAlign, 0x0Au);
    EXPECT_EQ(line.m_bVertical, 1);
}

} // namespace
