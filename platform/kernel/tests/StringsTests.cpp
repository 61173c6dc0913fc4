// MulDiv, the lstr family and wsprintfA.
#include <pravane/kernel/CodePages.h>
#include <win32/Strings.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFailsWithMinusOne)
{
    struct Case {
        int a, b, c, want;
    };
    constexpr Case kCases[] = {
        { 10, 3, 4, 8 }, { -10, 3, 4, -8 }, { 10, -3, 4, -8 }, { 10, 3, -4, -8 }, { -10, -3, -4, -8 },
        { 5, 1, 2, 3 }, { -5, 1, 2, -3 }, { 7, 1, 3, 2 }, { 8, 1, 3, 3 }, { -8, 1, 3, -3 }, { 0, 5, 7, 0 },
        { 1, 1, 0, -1 }, { 0, 0, 0, -1 }, { INT_MAX, 2, 1, -1 }, { INT_MIN, 1, -1, -1 },
        { INT_MIN, 1, 1, INT_MIN }, { INT_MAX, INT_MAX, INT_MAX, INT_MAX },
        { INT_MIN, INT_MIN, INT_MIN, INT_MIN }, { 1000000, 1000000, 1000, 1000000000 },
        { 65536, 65536, 2, -1 }, // 64-bit product, 2^31 result
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.a << " * " << t.b << " / " << t.c);
        EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.want);
    }
}

TEST(LstrFunctions, CopyConcatenateAndMeasure)
{
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(lstrcpyA(buffer, "abc"), buffer);
    EXPECT_STREQ(lstrcatA(buffer, "def"), "abcdef");
    EXPECT_EQ(lstrlenA(buffer), 6);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrcpyA(nullptr, "a"), nullptr);

    struct Case {
        const char* source;
        int max;
        const char* want;
    };
    constexpr Case kCases[]
        = { { "hello", 3, "he" }, { "hello", 6, "hello" }, { "hello", 99, "hello" }, { "hello", 1, "" } };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << t.source << " max " << t.max);
        char out[8] = "zzzzzzz";
        EXPECT_STREQ(lstrcpynA(out, t.source, t.max), t.want);
    }
    char untouched[4] = "abc";
    lstrcpynA(untouched, "zz", 0);
    EXPECT_STREQ(untouched, "abc");
}

TEST(LstrFunctions, CompareThroughTheCaseTable)
{
    ASSERT_TRUE(kernel::SetCodePages(1252, 437));
    struct Case {
        const char* a;
        const char* b;
        int cmp, cmpi;
    };
    const Case kCases[] = {
        { "abc", "abc", 0, 0 },
        { "abc", "ABC", -1, 0 },
        { "ABC", "abc", 1, 0 },
        { "a", "B", -1, -1 },
        { "B", "a", 1, 1 },
        { "ab", "abc", -1, -1 },
        { "", "a", -1, -1 },
        { "\xE9t\xE9", "\xC9T\xC9", -1, 0 }, // e-acute against E-acute in 1252
        { "[", "a", -1, -1 }, // case folding puts letters after '[' (0x5B)
        { nullptr, "a", -1, -1 },
        { nullptr, nullptr, 0, 0 },
    };
    for (const auto& t : kCases) {
        SCOPED_TRACE(testing::Message() << (t.a ? t.a : "null") << " vs " << (t.b ? t.b : "null"));
        EXPECT_EQ(lstrcmpA(t.a, t.b), t.cmp);
        EXPECT_EQ(lstrcmpiA(t.a, t.b), t.cmpi);
    }
    kernel::ResetCodePages();
    EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
    EXPECT_LT(_strnicmp("abcX", "ABCy", 4), 0);
    EXPECT_EQ(_strnicmp("abcX", "ABCy", 3), 0);
}

std::string Format(const char* format, ...)
{
    char out[1024];
    va_list args;
    va_start(args, format);
    const int length = wvsprintfA(out, format, args);
    va_end(args);
    EXPECT_EQ(length, static_cast<int>(std::strlen(out)));
    return out;
}

TEST(Wsprintf, FormatsThePlatformSubset)
{
    EXPECT_EQ(Format("%d|%i|%u", -42, 7, 4000000000u), "-42|7|4000000000");
    EXPECT_EQ(Format("%x|%X|%#x|%lx", 255, 255, 255, 0xDEADBEEF), "ff|FF|0xff|deadbeef");
    EXPECT_EQ(Format("%4d|%-4d|%04d|%04u|%.3d", 5, 5, -5, 7, 9), "   5|5   |-005|0007|009");
    EXPECT_EQ(Format("%hd|%hu", 70000, 70000), "4464|4464");
    EXPECT_EQ(Format("%ld|%lu", -1, 0xFFFFFFFFu), "-1|4294967295");
    EXPECT_EQ(Format("%c%c|%3c", 'o', 'k', '!'), "ok|  !");
    EXPECT_EQ(Format("%s_%d|%5s|%-5s|%.2s", "TWdsn", 3, "ab", "ab", "abcdef"), "TWdsn_3|   ab|ab   |ab");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%d", INT_MIN), "-2147483648");
}

TEST(Wsprintf, StopsAt1023Characters)
{
    const std::string longText(2000, 'x');
    char out[1100];
    out[1023] = 'z';
    EXPECT_EQ(wsprintfA(out, "%s%s", longText.c_str(), "tail"), 1023);
    EXPECT_EQ(out[1023], '\0');
    EXPECT_EQ(wsprintfA(out, "%2000d", 1), 1023);
}

} // namespace
