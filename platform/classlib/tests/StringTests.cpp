// CString: formatting with the platform's integer sizes, clamped pieces, searches, trims, edits
// and case through the ANSI code page, also with double-byte characters.
#include <classlib/Afx.h>

#include <pravane/kernel/CodePages.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Checks CString mostly through tables that pair a result with the text wanted, so a new case is
// one more row. Formatted hands its variable arguments to FormatV, which lets a formatted string
// stand directly in such a row. Tests that edit a string do so step by step on one object, so each
// expectation there depends on the calls before it. The double-byte test changes the code pages
// for the program and relies on a guard object to put them back.
CString Formatted(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

// Switches the ANSI page for one test and restores the configured pages afterwards.
class DoubleByteCodePage {
public:
    DoubleByteCodePage()
        : m_ok(kernel::SetCodePages(932, 932))
    {
    }
    // Runs on every way out of the test, including the skip when the page could not be set, so
    // later tests see the configured pages.
    ~DoubleByteCodePage() { kernel::ResetCodePages(); }
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

} // namespace

TEST(CStringFormat, Conversions)
{
    int written = 0;
    // Some rows hinge on narrowing and rounding. %hd keeps the low 16 bits, so 0x12345 becomes
    // 0x2345, which is 9029. 2.5 with no decimals gives 2, and 2.25 with one gives 2.2, as exact
    // halves go to the even digit. A star takes its width or precision from the arguments, ahead
    // of the value.
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        { Formatted("%d|%5d|%-5d|%05d", -5, 42, 42, 42), "-5|   42|42   |00042" },
        { Formatted("%ld %lu %lx", LONG(-1), DWORD(0xFFFFFFFF), LONG(-1)),
            "-1 4294967295 ffffffff" }, // l is 32 bits
        { Formatted("%u %x %X %#x %o", 7u, 255u, 255u, 255u, 8u), "7 ff FF 0xff 10" },
        { Formatted("%hd %hu", 0x12345, 0x1FFFF), "9029 65535" },
        { Formatted("%I64d %lld", LONGLONG(-1) << 40, LONGLONG(5)), "-1099511627776 5" },
        { Formatted("%f %.2f %.0f %e", 1.5, 3.14159, 2.5, 1000.0), "1.500000 3.14 2 1.000000e+03" },
        { Formatted("%c%c", 'A', 'z'), "Az" },
        { Formatted("[%s] [%5s] [%-4s] [%.2s]", "ab", "ab", "ab", "abc"), "[ab] [   ab] [ab  ] [ab]" },
        { Formatted("%s", static_cast<const char*>(nullptr)), "(null)" },
        { Formatted("%*d|%-*d|%.*f", 4, 1, 3, 2, 1, 2.25), "   1|2  |2.2" },
        { Formatted("100%% %y"), "100% %y" }, // an unknown conversion stays as written
        { Formatted("a%nb", &written), "ab" }, // %n writes nothing
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
    EXPECT_EQ(written, 0);

    CString big;
    big.Format("%s", static_cast<LPCTSTR>(CString('q', 5000))); // longer than any fixed buffer
    EXPECT_EQ(big.GetLength(), 5000);
}

TEST(CStringPieces, StartsAndCountsAreClamped)
{
    const CString text("abcdef");
    // A negative start becomes 0 without shortening the count: Mid(-3, 4) gives four characters,
    // "abcd", not one. A negative count gives an empty string.
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        { text.Mid(2), "cdef" },
        { text.Mid(2, 2), "cd" },
        { text.Mid(-3, 4), "abcd" },
        { text.Mid(4, 100), "ef" },
        { text.Mid(10), "" },
        { text.Mid(2, -1), "" },
        { text.Left(3), "abc" },
        { text.Left(-1), "" },
        { text.Left(100), "abcdef" },
        { text.Right(2), "ef" },
        { text.Right(100), "abcdef" },
        { text.Right(-2), "" },
        { text.SpanIncluding("cba"), "abc" },
        { text.SpanExcluding("d"), "abc" },
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.want);
    // An index equal to the length is allowed and reads the terminator.
    EXPECT_EQ(text.GetAt(6), '\0');
    EXPECT_EQ(text[1], 'b');
}

TEST(CStringSearch, FindReverseFindAndFindOneOf)
{
    const CString path("C:\\help\\dialog\\topic.htm");
    EXPECT_EQ(path.Find('\\'), 2);
    // The start position is included in the search, and the result still counts from the beginning
    // of the string.
    EXPECT_EQ(path.Find('\\', 3), 7);
    EXPECT_EQ(path.Find('\\', 100), -1);
    EXPECT_EQ(path.ReverseFind('\\'), 14);
    EXPECT_EQ(path.ReverseFind('#'), -1);
    EXPECT_EQ(path.Find("dialog"), 8);
    // "help" begins at 3, so a search from 4 misses it.
    EXPECT_EQ(path.Find("help", 4), -1);
    EXPECT_EQ(path.Find(""), 0);
    EXPECT_EQ(path.FindOneOf(".#"), 20);
    EXPECT_EQ(path.FindOneOf(""), -1);
}

TEST(CStringSearch, DoubleByteTrailBytesNeverMatch)
{
    DoubleByteCodePage page;
    if (!page.Ok())
        GTEST_SKIP() << "code page 932 is not available";
    // 0x95 0x5C is one double-byte character whose trail byte is the backslash's value.
    const CString name("\x95\x5C"
                       "a\\b\x95\x5C");
    // The bytes are a pair at 0 and 1, 'a' at 2, the real backslash at 3, 'b' at 4 and a pair at 5
    // and 6. A search by single bytes would answer 1 from the front and 6 from the back.
    EXPECT_EQ(name.Find('\\'), 3);
    EXPECT_EQ(name.ReverseFind('\\'), 3);
    EXPECT_EQ(name.FindOneOf("\\"), 3);
    CString trimmed(name);
    trimmed.TrimRight('\\');
    EXPECT_STREQ(trimmed, name);
    CString reversed(name);
    // Characters change places but each pair keeps its lead byte first; reversing plain bytes
    // would break both pairs.
    reversed.MakeReverse();
    EXPECT_STREQ(reversed,
        "\x95\x5C"
        "b\\a\x95\x5C");
    CString replaced(name);
    EXPECT_EQ(replaced.Replace('\\', '/'), 1);
    EXPECT_STREQ(replaced,
        "\x95\x5C"
        "a/b\x95\x5C");
}

TEST(CStringEdits, TrimsReplaceInsertDelete)
{
    CString s(" \t\r\n padded \n");
    s.TrimLeft();
    EXPECT_STREQ(s, "padded \n");
    s.TrimRight();
    EXPECT_STREQ(s, "padded");

    CString t("xx..name..xx");
    t.TrimLeft('x');
    EXPECT_STREQ(t, "..name..xx");
    // A string argument is a set of characters: x and dots go in any mix until the 'e' stops it.
    t.TrimRight("x.");
    EXPECT_STREQ(t, "..name");
    t.TrimLeft(".");
    EXPECT_STREQ(t, "name");

    CString r("a-b-c");
    // The replacement contains the searched text, so the scan must continue behind what it
    // inserted or it would never end.
    EXPECT_EQ(r.Replace("-", "--"), 2);
    EXPECT_STREQ(r, "a--b--c");
    EXPECT_EQ(r.Replace("", "x"), 0);
    EXPECT_EQ(r.Replace("--", nullptr), 2);
    EXPECT_STREQ(r, "abc");
    EXPECT_EQ(r.Remove('b'), 1);
    // Insert and Delete return the new length. From "ac" this gives "aXYc", 4 long, and an index
    // past the end appends.
    EXPECT_EQ(r.Insert(1, "XY"), 4);
    EXPECT_EQ(r.Insert(100, '!'), 5);
    EXPECT_STREQ(r, "aXYc!");
    EXPECT_EQ(r.Delete(1, 2), 3);
    EXPECT_EQ(r.Delete(2, 100), 2);
    EXPECT_EQ(r.Delete(-5), 1); // a negative index counts from the start
    EXPECT_STREQ(r, "c");
}

TEST(CStringCase, ThroughTheAnsiPage)
{
    CString s("Caf\xE9 \xC0 la Carte");
    s.MakeUpper();
    EXPECT_STREQ(s, "CAF\xC9 \xC0 LA CARTE");
    s.MakeLower();
    EXPECT_STREQ(s, "caf\xE9 \xE0 la carte");
    EXPECT_EQ(CString("HELP.IDX").CompareNoCase("help.idx"), 0);
    EXPECT_EQ(CString("\xC9t\xE9").CompareNoCase("\xE9T\xC9"), 0);

    // Compare is by bytes; Collate sorts as the code page does.
    EXPECT_GT(CString("a").Compare("B"), 0);
    // By bytes 'a' (0x61) is greater than 'B' (0x42); in sorting order it comes first.
    EXPECT_LT(CString("a").Collate("B"), 0);
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE(CString("abc") < CString("abd"));
    EXPECT_TRUE("abd" > CString("abc"));
    EXPECT_TRUE(CString("x") + 'y' + "z" + CString("!") == "xyz!");
}

TEST(CStringBuffer, GetAndReleaseBuffer)
{
    CString s("old");
    LPTSTR buffer = s.GetBuffer(10);
    std::strcpy(buffer, "new text");
    // Without a length the string is measured up to the first NUL, so the buffer must be
    // terminated by then.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 8);
    buffer = s.GetBuffer(0);
    buffer[3] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "new");
    std::memcpy(s.GetBufferSetLength(5), "a\0b\0c", 5);
    s.ReleaseBuffer(5);
    EXPECT_EQ(s.GetLength(), 5); // an explicit length keeps embedded NULs
    // The failed load also clears the five bytes the string held.
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
}
