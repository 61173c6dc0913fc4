// Code pages: conversions checked against iconv and single-byte pages against a reference mapping,
// double-byte stepping, case and class, OEM text.
#include "SingleBytePages.h"

#include <pravane/kernel/ByteOrder.h>
#include <pravane/kernel/CodePages.h>
#include <pravane/kernel/Utf8Text.h>
#include <win32/CodePages.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Every test starts from the default pages and leaves them so.
class CodePages : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kernel::SetCodePages(1252, 437)); }
    void TearDown() override { kernel::ResetCodePages(); }
};

// The reference: iconv on the whole text at once.
std::u16string IconvToUtf16(UINT page, const std::string& bytes)
{
    iconv_t cd = iconv_open("UTF-16LE", ("CP" + std::to_string(page)).c_str());
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::vector<char> out(bytes.size() * 4 + 4);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    std::u16string result;
    for (char* p = out.data(); p < outPtr; p += 2)
        result.push_back(
            static_cast<char16_t>(kernel::LoadLE<uint16_t>(reinterpret_cast<const uint8_t*>(p))));
    return result;
}

// Every character iconv accepts: all single bytes, and for double-byte pages the pairs of lead
// rows without duplicate encodings (so that the way back is unique).
std::string SampleText(UINT page)
{
    iconv_t cd = iconv_open("UTF-16LE", ("CP" + std::to_string(page)).c_str());
    auto converts = [&](const std::string& bytes) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char out[8];
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char* outPtr = out;
        size_t outLeft = sizeof(out);
        return iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && outLeft == 6;
    };
    std::string text;
    for (int b = 1; b < 256; ++b) {
        const std::string single(1, static_cast<char>(b));
        if (converts(single))
            text += single;
        else if (page == 932 && ((b >= 0x81 && b <= 0x84) || (b >= 0x88 && b <= 0x9F)))
            for (int trail = 0x40; trail < 0x100; ++trail) {
                const std::string pair { static_cast<char>(b), static_cast<char>(trail) };
                if (converts(pair))
                    text += pair;
            }
    }
    iconv_close(cd);
    return text;
}

TEST_F(CodePages, RoundTripsMatchIconv)
{
    for (UINT page : { 1252u, 437u, 932u }) {
        SCOPED_TRACE(testing::Message() << "code page " << page);
        const std::string text = SampleText(page);
        ASSERT_GT(text.size(), 100u);
        const int size = static_cast<int>(text.size());

        const int units = MultiByteToWideChar(page, 0, text.data(), size, nullptr, 0);
        std::u16string wide(static_cast<size_t>(units), u'\0');
        ASSERT_EQ(
            MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), units), units);
        EXPECT_EQ(wide, IconvToUtf16(page, text));

        const int bytes = WideCharToMultiByte(page, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::string back(static_cast<size_t>(bytes), '\0');
        BOOL usedDefault = TRUE;
        ASSERT_EQ(WideCharToMultiByte(page, 0, wide.data(), units, back.data(), bytes, nullptr, &usedDefault),
            bytes);
        EXPECT_EQ(back, text);
        EXPECT_FALSE(usedDefault);
    }
}

TEST_F(CodePages, UndefinedBytesOf1252SurviveARoundTrip)
{
    const char text[] = "\x81\x8D\x8F\x90\x9D";
    WCHAR wide[6] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 6), 6);
    EXPECT_EQ(std::u16string(wide), u"\u0081\u008D\u008F\u0090\u009D");
    char back[6] = {};
    ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 6, nullptr, nullptr), 6);
    EXPECT_STREQ(back, text);
}

// Each byte of every single-byte page is its own character, both ways, as a reference made apart
// from the C library's converters says: those of 1255 and 1258 hold a letter back for a combining
// mark, and a byte read alone once came out as nothing. Bytes a page leaves undefined stand for
// their own value.
TEST_F(CodePages, SingleBytePagesMatchTheReferenceMapping)
{
    for (const SingleBytePage& page : kSingleBytePages) {
        SCOPED_TRACE(testing::Message() << "code page " << page.number);
        ASSERT_TRUE(kernel::IsCodePageSupported(page.number));
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE(testing::Message() << "byte " << b);
            const char byte = static_cast<char>(b);
            const char16_t want = page.units[b] == kUndefinedByte ? char16_t(b) : page.units[b];
            WCHAR wide = 0;
            ASSERT_EQ(MultiByteToWideChar(page.number, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1), 1);
            EXPECT_EQ(wide, want);
            if (page.units[b] == kUndefinedByte)
                continue;
            char back = 0;
            BOOL usedDefault = TRUE;
            ASSERT_EQ(WideCharToMultiByte(page.number, 0, &wide, 1, &back, 1, nullptr, &usedDefault), 1);
            EXPECT_EQ(back, byte);
            EXPECT_FALSE(usedDefault);
        }
    }
}

// 1258 has bytes for few letters with a tone mark: the others go as their base letter and the
// combining mark, which read back as those two characters. Asked for exact round trips only, or
// in a page without the marks, such a letter is the default character.
TEST_F(CodePages, LettersWithAToneMarkGoAsLetterAndMarkIn1258)
{
    const WCHAR text[] = u"Ti\u1EBFng Vi\u1EC7t"; // "Tieng Viet" with e circumflex and acute, and dot below
    const int units = 10;
    char out[16] = {};
    BOOL usedDefault = TRUE;
    ASSERT_EQ(WideCharToMultiByte(1258, 0, text, units, out, sizeof out, nullptr, &usedDefault), 12);
    EXPECT_EQ(std::string(out, 12), "Ti\xEA\xECng Vi\xEA\xF2t");
    EXPECT_FALSE(usedDefault);
    WCHAR back[16] = {};
    ASSERT_EQ(MultiByteToWideChar(1258, 0, out, 12, back, 16), 12);
    EXPECT_EQ(std::u16string(back, 12), u"Ti\u00EA\u0301ng Vi\u00EA\u0323t");

    for (const auto& [page, flags] : { std::pair<UINT, DWORD> { 1258, WC_NO_BEST_FIT_CHARS }, { 1252, 0 } }) {
        SCOPED_TRACE(testing::Message() << "code page " << page << ", flags " << flags);
        ASSERT_EQ(
            WideCharToMultiByte(page, flags, text, units, out, sizeof out, nullptr, &usedDefault), units);
        EXPECT_EQ(std::string(out, units), "Ti?ng Vi?t");
        EXPECT_TRUE(usedDefault);
    }
}

TEST_F(CodePages, ConversionSizesErrorsAndDefaultCharacter)
{
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4); // with the terminator
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    WCHAR small[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", -1, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -2, nullptr, 0), 0);

    // A lead byte of 932 followed by a byte that cannot trail it, and one cut off at the end.
    const char broken[] = "\x81\x7F"
                          "a\x82";
    EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, broken, 4, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    WCHAR wide[8] = {};
    ASSERT_EQ(MultiByteToWideChar(932, 0, broken, 4, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide, 4), u"\uFFFD\u007Fa\uFFFD");

    const WCHAR text[] = u"a\u20AC\u0416b\U0001F600"; // the euro is in 1252, Cyrillic and emoji are not
    char out[16] = {};
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(1252, 0, text, -1, out, sizeof(out), "#", &usedDefault), 6);
    EXPECT_STREQ(out, "a\x80#b#");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(437, 0, text, -1, out, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// UTF-8 both ways, four-byte characters as surrogate pairs; broken sequences become U+FFFD or,
// when asked, fail; a lone surrogate goes out as U+FFFD; there is no default character.
TEST_F(CodePages, Utf8BothWays)
{
    const char utf8[] = "\xC3\x84pfel/Gr\xC3\xB6\xC3\x9F\x65 \xF0\x9F\x98\x80"; // Äpfel/Größe and an emoji
    const std::u16string wide = u"\u00C4pfel/Gr\u00F6\u00DFe \U0001F600";
    WCHAR converted[32] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0), int(wide.size()) + 1);
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, converted, 32), int(wide.size()) + 1);
    EXPECT_EQ(std::u16string(converted), wide);
    char back[32] = {};
    ASSERT_EQ(
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, back, 32, nullptr, nullptr), int(sizeof utf8));
    EXPECT_STREQ(back, utf8);

    struct Broken {
        const char* bytes;
        std::u16string read;
    };
    const Broken broken[] = {
        { "a\xC3", u"a\uFFFD" }, // cut short
        { "\xE2\x82", u"\uFFFD\uFFFD" }, // cut short after a trail byte: one for each byte
        { "\xC0\xAF", u"\uFFFD\uFFFD" }, // overlong
        { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" }, // a surrogate
        { "\x84x", u"\uFFFDx" }, // a stray trail byte
        { "\xF5\x80\x80", u"\uFFFD\uFFFD\uFFFD" }, // a lead byte no UTF-8 has
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.bytes);
        const int length = int(std::strlen(b.bytes));
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, b.bytes, length, converted, 32), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
        const int read = MultiByteToWideChar(CP_UTF8, 0, b.bytes, length, converted, 32);
        EXPECT_EQ(std::u16string(converted, size_t(std::max(read, 0))), b.read);
        // The same from the decoding the outside components call.
        bool valid = true;
        EXPECT_EQ(kernel::Utf16FromUtf8(b.bytes, valid), b.read);
        EXPECT_FALSE(valid);
    }
    const WCHAR lone[] = { 0xD800, u'x' };
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, back, 32, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(back, 4), "\xEF\xBF\xBDx");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, back, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 2, back, 32, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, utf8, -1, converted, 32), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

// Text is UTF-8 when it starts with the mark or the bytes of its well-formed characters past ASCII
// are at least as many as its bad bytes, however many those are (a tie is UTF-8); a character cut
// short at the end counts neither way. ASCII, and text of broken sequences alone, is the code
// page's.
TEST_F(CodePages, TellsUtf8TextFromTextInTheCodePage)
{
    std::string manyStray, twiceAsManyStray, moreStray;
    for (int i = 0; i < 40; ++i) {
        manyStray += "caf\xC3\xA9 \x84 caf\xC3\xA9 ";
        twiceAsManyStray += "caf\xC3\xA9 \x84 \x85 ";
        moreStray += "caf\xC3\xA9 \x84 \x85 \x86 ";
    }
    const std::pair<std::string, bool> cases[] = {
        { "\xEF\xBB\xBF", true }, // the mark alone
        { "\xEF\xBB\xBF"
          "caf\xE9",
            true }, // the mark decides, whatever follows
        { "J\xC3\xA4nner \xF0\x9F\x98\x80", true }, { "plain", false }, { "", false },
        { "J\xE4nner", false }, // 1252
        { "a\xC3", false }, // cut short
        { "\xC0\xAF", false }, // overlong
        { "\xED\xA0\x80", false }, // a surrogate
        { "\xF4\x90\x80\x80", false }, // past U+10FFFF
        { "\xC3\xA4\x84", true }, // a stray byte beside a sound character
        { "Cr\xC3\xA8me x\x80 end", true }, { "na\xC3\xAFve and \xFF\xFE two", true }, // ties
        { "na\xC3\xAFve and \xFF\xFE\xFD two", false }, { manyStray, true }, { twiceAsManyStray, true },
        { moreStray, false }, { "Caf\xC3\xA9 and cut \xE2\x82", true }, // cut short by the end of the file
        { "Caf\xC3\xA9 \xE2\x82", true }, { "caf\xE9", false }, // a Latin-1 letter last is the same
        { "\xC3\xA4 \xC0\xAF", true }, // an overlong form: 2 bad bytes
        { "\xC3\xA4 \xED\xA0\x80", false }, // a surrogate: 3
        { "\xE2\x82\xAC \xED\xA0\x80", true }, // beside a character of 3 bytes
    };
    for (const auto& [text, utf8] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(kernel::IsUtf8Text(text), utf8);
    }
}

TEST_F(CodePages, PagesComeFromTheEnvironmentOrTheSetter)
{
    char value[8];
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 5);
    ASSERT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, value, sizeof(value)), 5);
    EXPECT_STREQ(value, "1252");
    ASSERT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTCODEPAGE, value, sizeof(value)), 4);
    EXPECT_STREQ(value, "437");
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, value, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    for (UINT page : { 1250u, 932u, 936u, 949u, 950u }) {
        SCOPED_TRACE(testing::Message() << "code page " << page);
        ASSERT_TRUE(kernel::SetCodePages(page, 437));
        EXPECT_EQ(GetACP(), page);
        EXPECT_EQ(_getmbcp(), static_cast<int>(page));
    }
    EXPECT_FALSE(kernel::SetCodePages(4242, 437));
    EXPECT_EQ(GetACP(), 950u);

    setenv("PRAVANE_ACP", "932", 1);
    setenv("PRAVANE_OEMCP", "850", 1);
    kernel::ResetCodePages();
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetOEMCP(), 850u);
    EXPECT_EQ(kernel::RefusedAnsiPageSetting(), "");
    // A setting naming no page the platform converts leaves the default, and is told apart.
    for (const char* refused : { "not a page", "99999", "4242", "0" }) {
        SCOPED_TRACE(refused);
        setenv("PRAVANE_ACP", refused, 1);
        kernel::ResetCodePages();
        EXPECT_EQ(GetACP(), 1252u);
        EXPECT_EQ(kernel::RefusedAnsiPageSetting(), refused);
    }
    ASSERT_TRUE(kernel::SetCodePages(1252, 437));
    EXPECT_EQ(kernel::RefusedAnsiPageSetting(), "");
    setenv("PRAVANE_ACP", "10000", 1);
    kernel::ResetCodePages();
    EXPECT_EQ(GetACP(), 10000u);
    EXPECT_EQ(kernel::RefusedAnsiPageSetting(), "");
    unsetenv("PRAVANE_ACP");
    unsetenv("PRAVANE_OEMCP");
    kernel::ResetCodePages();
    EXPECT_EQ(kernel::RefusedAnsiPageSetting(), "");
}

TEST_F(CodePages, SaysWhichBytesAPageLeavesUndefined)
{
    const struct {
        UINT page;
        BYTE byte;
        bool defined;
    } cases[] = {
        { 1252, 0x80, true },
        { 1252, 0x81, false },
        { 1252, 0x9D, false },
        { 1252, 'a', true },
        { 932, 0x82, true }, // a lead byte
        { 932, 0xA0, false },
        { 10000, 0xF0, true },
        { 4242, 'a', false }, // a page the platform lacks
        { CP_ACP, 0x81, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.page << " byte " << int(c.byte));
        EXPECT_EQ(kernel::IsDefinedByte(c.page, c.byte), c.defined);
    }
}

TEST_F(CodePages, StepsOverDoubleByteCharactersIn932)
{
    ASSERT_TRUE(kernel::SetCodePages(932, 932));
    // 'a', HIRAGANA A (82 A0), 'b', a lead byte cut off by the terminator.
    const char text[] = "a\x82\xA0"
                        "b\x83";
    const char* expected[] = { text + 1, text + 3, text + 4, text + 5, text + 5 };
    const char* p = text;
    for (const char* want : expected) {
        p = CharNextA(p);
        EXPECT_EQ(p - text, want - text);
    }
    EXPECT_EQ(CharNextExA(1252, text + 1, 0), text + 2);
    EXPECT_EQ(CharPrevA(text, text + 4), text + 3);
    EXPECT_EQ(CharPrevA(text, text + 3), text + 1); // over the pair, not into its middle
    EXPECT_EQ(CharPrevA(text, text), text);

    EXPECT_TRUE(IsDBCSLeadByte(0x82));
    EXPECT_FALSE(IsDBCSLeadByte('a'));
    EXPECT_FALSE(IsDBCSLeadByte(0xA0));
    EXPECT_TRUE(_ismbblead(0xE0));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x82));
    EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xB0));

    // Trail bytes that look like ASCII letters keep their case; 0x8261 is FULLWIDTH B.
    char mixed[] = "a\x82\x61z";
    EXPECT_STREQ(CharUpperA(mixed), "A\x82\x61Z");

    // Double-byte characters compare as units: the single byte A1 sorts before the pair 81 40.
    const auto* single = reinterpret_cast<const unsigned char*>("\xA1");
    const auto* pair = reinterpret_cast<const unsigned char*>("\x81\x40");
    EXPECT_LT(_mbscmp(single, pair), 0);
    EXPECT_EQ(_mbsicmp(reinterpret_cast<const unsigned char*>("AbC\x82\x61"),
                  reinterpret_cast<const unsigned char*>("aBc\x82\x61")),
        0);
}

TEST_F(CodePages, CaseAndClassFollowTheAnsiPage)
{
    struct Case {
        unsigned char c, upper, lower;
        bool alpha, alnum, isUpper, isLower;
    };
    constexpr Case kCases[] = {
        { 'a', 'A', 'a', true, true, false, true }, { 'Z', 'Z', 'z', true, true, true, false },
        { '5', '5', '5', false, true, false, false }, { '!', '!', '!', false, false, false, false },
        { 0xE9, 0xC9, 0xE9, true, true, false, true }, // e-acute
        { 0xFF, 0x9F, 0xFF, true, true, false, true }, // y-diaeresis and its capital at 9F
        { 0x9A, 0x8A, 0x9A, true, true, false, true }, // s-caron
        { 0xDF, 0xDF, 0xDF, true, true, false, true }, // sharp s has no single capital
        { 0xB5, 0xB5, 0xB5, true, true, false, true }, // micro sign: its capital is Greek
        { 0xD7, 0xD7, 0xD7, false, false, false, false }, // multiplication sign
    };
    for (const Case& t : kCases) {
        SCOPED_TRACE(testing::Message() << "byte " << int(t.c));
        const auto single
            = [](LPSTR value) { return static_cast<unsigned char>(reinterpret_cast<uintptr_t>(value)); };
        EXPECT_EQ(single(CharUpperA(reinterpret_cast<LPSTR>(uintptr_t { t.c }))), t.upper);
        EXPECT_EQ(single(CharLowerA(reinterpret_cast<LPSTR>(uintptr_t { t.c }))), t.lower);
        const CHAR ch = static_cast<CHAR>(t.c);
        EXPECT_EQ(IsCharAlphaA(ch) != 0, t.alpha);
        EXPECT_EQ(IsCharAlphaNumericA(ch) != 0, t.alnum);
        EXPECT_EQ(IsCharUpperA(ch) != 0, t.isUpper);
        EXPECT_EQ(IsCharLowerA(ch) != 0, t.isLower);
    }
    char text[] = "Caf\xE9 \xFF!";
    EXPECT_EQ(CharUpperA(text), text);
    EXPECT_STREQ(text, "CAF\xC9 \x9F!");
    EXPECT_EQ(CharLowerBuffA(text, 3), 3u);
    EXPECT_STREQ(text, "caf\xC9 \x9F!");
}

TEST_F(CodePages, ConvertsBetweenAnsiAndOem)
{
    char text[] = "caf\xE9 \x80";
    char oem[sizeof(text)];
    ASSERT_TRUE(CharToOemA(text, oem));
    EXPECT_STREQ(oem, "caf\x82 ?"); // the euro is not in 437
    ASSERT_TRUE(OemToCharA(oem, oem));
    EXPECT_STREQ(oem, "caf\xE9 ?");

    char boxes[] = "\xC4\xB3x";
    ASSERT_TRUE(OemToCharBuffA(boxes, boxes, 2));
    EXPECT_STREQ(boxes, "??x");
    EXPECT_FALSE(CharToOemA(nullptr, oem));
}

} // namespace
