// VicMessageBox: texts from jvimage32's string table, the detail formatted in or left out, the
// text of -11 for codes without their own, read from the message-box log; and the same texts
// through the exported calls that programs reporting a code themselves use.
#include <jvimage32/ErrorText.h>
#include <jvimage32/ImageFilters.h>

#include <testkit/UiLog.h>

#include <win32/MessageBox.h>

#include <gtest/gtest.h>

namespace {

TEST(ErrorMessages, EachCodeShowsItsTextInAnErrorBox)
{
    struct Case {
        int code;
        int detail;
        const char* text;
    };
    const Case cases[] = {
        { -50, 0x7FFFFFFF, "Invalid filetype" }, // no text of its own
        { -55, 3, "Could not open Twain Source Manager: 3" },
        { -55, 0x7FFFFFFF, "Could not open Twain Source Manager: %d" },
        { -57, -9, "Twain image acquisition error: -9" },
        { -61, 0,
            "Twain function is busy.\nClose one of the Twain data sources and repeat acquiring again.\n"
            "(For more details refer to Help section)" },
        { -1, 0, "Value(s) out of range" },
        { -14, 5, "Insufficient memory" },
        { -26, 0, "Image bits per pixel not supported by function" },
        { -69, 0, "Can't append an Intel-type TIF to a Motorola-type TIF" },
        { 7, 0, "Invalid filetype" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        testkit::ClearUiLog();
        EXPECT_EQ(VicMessageBox(nullptr, c.code, c.detail), c.code);
        const auto boxes = testkit::UiLogOf(testkit::UiEventKind::MessageBox);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].value, static_cast<ULONG_PTR>(MB_OK | MB_ICONERROR));
    }
}

TEST(ErrorMessages, TextsComeFromTheLibrarysOwnTable)
{
    struct Case {
        int code;
        int detail;
        const char* text;
    };
    const Case cases[] = {
        { -55, 3, "Could not open Twain Source Manager: 3" },
        { -55, jvimage32::kUnformattedDetail, "Could not open Twain Source Manager: %d" },
        { -14, 5, "Insufficient memory" },
        { -50, 0, "" }, // no text of its own; only the box falls back to -11's
        { 7, 0, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(jvimage32::ErrorText(c.code, c.detail), c.text);
    }
    EXPECT_EQ(jvimage32::ErrorText(-1), "Value(s) out of range");
    EXPECT_EQ(jvimage32::ErrorCaption(), "Error");
}

} // namespace
