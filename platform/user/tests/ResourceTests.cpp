// Resources compiled into the test program: string tables (escapes, code page, truncation,
// missing ids), and data found by number, by "#number" and by name.
#include "res/usertest.h"

#include <win32/Modules.h>
#include <win32/User.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Resources, LoadStringReadsTheModulesTables)
{
    struct Case {
        UINT id;
        int buffer;
        const char* want;
    };
    const Case cases[] = {
        { 1, 64, "First" }, { IDS_PROGRAM_TITLE, 64, "Web Page Designer" },
        { IDS_QUOTED, 64, "Say \"hi\"\tthen\nleave" },
        { IDS_ACCENTED, 64, "Caf\xE9 \xE0 la cr\xE8me" }, // UTF-8 in the script, code page 1252 out
        { IDS_SECOND_BLOCK, 64, "Thirty-three" }, { IDS_LONG, 5, "0123" }, // cut and terminated
        { 2, 64, "" }, // an empty slot of a block
        { 500, 64, "" }, // a block that does not exist
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        const int n = LoadStringA(nullptr, c.id, buffer, c.buffer);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want)));
        EXPECT_STREQ(buffer, c.want);
    }
    char one[1] = { 'x' };
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1, one, 1), 0);
    EXPECT_EQ(one[0], '\0');
    EXPECT_EQ(LoadStringA(nullptr, 1, one, 0), 0);
}

TEST(Resources, FindResourceByNumberAndName)
{
    for (LPCSTR name : std::initializer_list<LPCSTR> { MAKEINTRESOURCE(5), "#5", "sample", "SAMPLE" }) {
        SCOPED_TRACE(IS_INTRESOURCE(name) ? "id" : name);
        HRSRC found = FindResourceA(nullptr, name, RT_RCDATA);
        ASSERT_TRUE(found);
        EXPECT_EQ(SizeofResource(nullptr, found), 5u);
        const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        ASSERT_TRUE(data);
        EXPECT_EQ(std::string(data, 5), std::string("ABC\0\1", 5));
    }
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(6), RT_RCDATA), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(5), RT_BITMAP), nullptr);
    // Another module's table is not searched: the window manager's own library has none.
    EXPECT_EQ(FindResourceA(GetModuleHandleA("platform_user"), MAKEINTRESOURCE(5), RT_RCDATA), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
}

} // namespace
