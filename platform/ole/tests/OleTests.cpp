// BSTRs, VARIANTs and class ids in text.
#include <win32/Ole.h>

#include <pravane/ole/AnsiText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Takes the length from the string's prefix and not from the first NUL, so text after an embedded
// NUL is kept.
std::u16string Text(BSTR s)
{
    return std::u16string(s, SysStringLen(s));
}

TEST(Bstr, CarriesItsByteLengthInFrontAndEndsInANul)
{
    const OLECHAR text[] = { 'a', 0, 'b' };
    BSTR s = SysAllocStringLen(text, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 3u); // the embedded NUL counts
    EXPECT_EQ(SysStringByteLen(s), 6u);
    uint32_t prefix = 0;
    // The length lies in the four bytes before the first character and counts bytes: 3 characters
    // of 2 bytes make 6. The NUL that ends the string is not in it.
    std::memcpy(&prefix, reinterpret_cast<const char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(s[3], 0);
    SysFreeString(s);

    EXPECT_EQ(SysStringLen(nullptr), 0u); // null is the empty string
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFF), nullptr); // too long to store its length
    SysFreeString(nullptr);
}

TEST(Bstr, AnsiTextGoesThroughTheAnsiCodePage)
{
    // The one byte E9 stands for é here, which would not be valid UTF-8.
    BSTR s = ole::BstrFromAnsi("Caf\xE9");
    EXPECT_EQ(Text(s), u"Café");
    EXPECT_EQ(ole::AnsiFromBstr(s), "Caf\xE9");
    SysFreeString(s);
    EXPECT_EQ(ole::AnsiFromBstr(nullptr), "");
    // Empty text gives an allocated string of length 0 and not null, though both read back as "".
    BSTR empty = ole::BstrFromAnsi("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
}

TEST(Variant, CopiesOwnTheirStringsAndClearLeavesThemEmpty)
{
    VARIANT a, b;
    // The copy clears its target first, so a type left uninitialised could make it free a stray
    // pointer.
    VariantInit(&a);
    VariantInit(&b);
    a.vt = VT_BSTR;
    a.bstrVal = ole::BstrFromAnsi("one");
    b.vt = VT_BSTR;
    b.bstrVal = ole::BstrFromAnsi("two"); // freed by the copy
    ASSERT_EQ(VariantCopy(&b, &a), S_OK);
    // Two variants sharing one string would free it twice when both are cleared.
    EXPECT_NE(b.bstrVal, a.bstrVal);
    EXPECT_EQ(ole::AnsiFromBstr(b.bstrVal), "one");
    // Copying onto itself must not free the string before it is read.
    EXPECT_EQ(VariantCopy(&a, &a), S_OK);
    VariantClear(&a);
    EXPECT_EQ(a.vt, VT_EMPTY);
    EXPECT_EQ(ole::AnsiFromBstr(b.bstrVal), "one");
    VariantClear(&b);
    EXPECT_EQ(VariantCopy(nullptr, &a), E_INVALIDARG);
}

TEST(Clsid, TextFormsBothWays)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Both valid texts name the same id, so one set of expected fields serves them.
    constexpr Case kCases[] = {
        { "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}", true },
        { "{eab22ac3-30c1-11cf-a7eb-0000c05bae0b}", true }, // digits of either case
        { "EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B", false }, // no braces
        { "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}x", false }, // trailing text
        { "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0}", false }, // short
        { "{EAB22AC3+30C1-11CF-A7EB-0000C05BAE0B}", false }, // a dash missing
        { "{EAB22AG3-30C1-11CF-A7EB-0000C05BAE0B}", false }, // not a digit
        { "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0\xB2}", false }, // a byte beyond ASCII
        { "", false },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        CLSID clsid {};
        ASSERT_EQ(ole::ClsidFromAnsi(c.text, clsid), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(clsid.Data1, 0xEAB22AC3u);
        EXPECT_EQ(clsid.Data2, 0x30C1);
        EXPECT_EQ(clsid.Data3, 0x11CF);
        // The last eight bytes stand in the order of the text: A7 opens the fourth group and 0B
        // closes the fifth.
        EXPECT_EQ(clsid.Data4[0], 0xA7);
        EXPECT_EQ(clsid.Data4[7], 0x0B);
        // 32 digits, 4 dashes, 2 braces and the NUL make 39, and the returned count includes the
        // NUL.
        OLECHAR back[39];
        ASSERT_EQ(StringFromGUID2(clsid, back, 39), 39);
        // The digits come back in upper case whichever case was read.
        EXPECT_EQ(std::u16string(back), u"{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}");
        EXPECT_EQ(StringFromGUID2(clsid, back, 38), 0); // no room for the NUL
    }
    CLSID clsid;
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
    EXPECT_FALSE(IsEqualGUID(IID_IUnknown, IID_IDispatch));
}

} // namespace
