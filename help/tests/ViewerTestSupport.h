// Shared support of the Help button and viewer tests: a program folder with a few help pages
// and their title files, and window probes.
#pragma once

#include "HelpDialogSupport.h"
#include "HelpTestSupport.h"
#include "PageTitleFile.h"

#include <zqhelp/HelpTopic.h>

#include <classlib/Afx.h>

#include <testkit/Clock.h>
#include <testkit/Pump.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace helptest {

// The browser control's class id, under which the library registers it.
inline constexpr char kBrowserClsid[] = "{EAB22AC3-30C1-11CF-A7EB-0000C05BAE0B}";

// Pages of the test program's help folder:
//   dialog/chooscol.htm  titled "Choosing colours", two see-also entries, a link that asks for
//                        a new window (to colorlib.htm);
//   dialog/colorlib.htm  no title file;
//   content.htm          titled "Contents", no see-also entries.
class HelpFolderTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WritePage("dialog/chooscol.htm", "Choosing a colour",
            "<p>Pick a colour from the palette.</p>"
            "<p><a href=\"colorlib.htm\" target=\"_blank\">Colour libraries</a></p>");
        WriteTitle("dialog/chooscol.tfs",
            { "Choosing colours",
                { { "dialog/colorlib.htm", "Colour library editor" }, { "content.htm", "Contents" } } });
        WritePage("dialog/colorlib.htm", "Colour libraries", "<p>Libraries of named colours.</p>");
        WritePage("content.htm", "Contents", "<p><a href=\"dialog/chooscol.htm\">Choosing colours</a></p>");
        WriteTitle("content.tfs", { "Contents", {} });
    }

    // A page below the help folder (relative path with '/').
    void WritePage(std::string_view relative, std::string_view heading, std::string_view body) const
    {
        WriteText("program/Help/" + std::string(relative),
            "<html><head><title>" + std::string(heading) + "</title></head><body><h1>" + std::string(heading)
                + "</h1>" + std::string(body) + "</body></html>");
    }

    void WriteTitle(std::string_view relative, const help::PageTitle& page) const
    {
        ASSERT_TRUE(help::SavePageTitle(Posix("program/Help/" + std::string(relative)).c_str(), page));
    }

    testkit::VirtualClock m_clock;
};

// The file URL of a page, as the viewer's topics spell it.
inline std::string PageUrlOf(DTopicType type, const char* name)
{
    return Str(DHelpTopic(type, name).GetTopicPath());
}

inline bool ToolbarButtonEnabled(HWND bar, UINT command)
{
    return SendMessageA(bar, TB_ISBUTTONENABLED, command, 0) != 0;
}

} // namespace helptest
