// The date and time values of queries: written in the forms their labels name, old 24-hour
// texts read back, and impossible stored values giving way to the present.
#include "sheet/DateTimePresets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DateTimePresets, StoredValuesOpenAsWrittenOrOnThePresent)
{
    struct Case {
        const char* stored;
        bool time;
        const char* opens; // null: now
    };
    const Case cases[] = {
        { "02/29/2024", false, "02/29/2024" },
        { "14:30:00 PM", true, "02:30:00 PM" }, // written by the old preset
        { "09:05:00 AM", true, "09:05:00 AM" },
        { "02/30/2024", false, nullptr },
        { "13/01/2024", false, nullptr },
        { "25:00:00 PM", true, nullptr },
        { "", false, nullptr },
        { "", true, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const COleDateTime before = COleDateTime::GetCurrentTime();
        const COleDateTime value = c.time ? jvcgi32::OpeningTime(c.stored) : jvcgi32::OpeningDate(c.stored);
        ASSERT_EQ(value.GetStatus(), COleDateTime::valid);
        const std::string shown
            = std::string(c.time ? jvcgi32::TimeValueText(value) : jvcgi32::DateValueText(value));
        if (c.opens) {
            EXPECT_EQ(shown, c.opens);
        } else {
            EXPECT_FALSE(value < before) << shown;
            EXPECT_FALSE(COleDateTime::GetCurrentTime() < value) << shown;
        }
    }
}

} // namespace
