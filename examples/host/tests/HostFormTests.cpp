// The sample form in the host: the Forms menu names every field, choosing one opens that field's
// dialog or the form's Remote CGI dialog, and what the dialogs change reaches the form's page.
#include "FormIds.h"
#include "HostIds.h"
#include "HostWindow.h"
#include "PublishedScriptWindow.h"
#include "SampleForm.h"

#include <pravane/kernel/Paths.h>
#include <testkit/FileBytes.h>
#include <testkit/Menus.h>
#include <testkit/ModalScript.h>
#include <testkit/Pump.h>
#include <win32/Modules.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

std::string MenuItemText(HMENU menu, int position)
{
    char text[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST(HostForm, FormsMenuOpensTheChosenFieldsDialogAndThePageShowsTheEdit)
{
    host::SampleForm& form = host::TheSampleForm();
    const HWND host = host::CreateHostWindow(GetModuleHandleA(nullptr));
    ASSERT_NE(host, nullptr);
    testkit::PumpMessages();

    const HMENU forms = GetSubMenu(GetMenu(host), 1);
    ASSERT_NE(forms, nullptr);
    // The fields, a separator, the form's action, the sample query's script, the databases and
    // the Query Wizard.
    ASSERT_EQ(GetMenuItemCount(forms), form.FieldCount() + 5);
    EXPECT_EQ(GetMenuItemID(forms, form.FieldCount() + 1), static_cast<UINT>(IDM_FORM_ACTION));
    EXPECT_EQ(GetMenuItemID(forms, form.FieldCount() + 2), static_cast<UINT>(IDM_PUBLISH_QUERY));
    EXPECT_EQ(GetMenuItemID(forms, form.FieldCount() + 3), static_cast<UINT>(IDM_EDIT_DATABASES));
    EXPECT_EQ(GetMenuItemID(forms, form.FieldCount() + 4), static_cast<UINT>(IDM_FORM_QUERY));
    // The radio group's members share the group's name; their values tell them apart.
    const char* const itemTexts[] = { "customer", "comments", "newsletter", "size (small)", "size (large)",
        "colour", "extras", "order" };
    ASSERT_EQ(form.FieldCount(), static_cast<int>(std::size(itemTexts)));
    for (int i = 0; i < form.FieldCount(); ++i) {
        EXPECT_EQ(MenuItemText(forms, i), itemTexts[i]) << i;
        EXPECT_EQ(GetMenuItemID(forms, i), IDM_FORM_FIELD + static_cast<UINT>(i));
    }

    // The first field is the customer's text line.
    ASSERT_EQ(form.Field(0).GetFieldType(), R_FF_TEXTLINE);
    std::string shownName;
    testkit::ModalScript script;
    script.ChooseMenuItem(IDM_FORM_FIELD)
        .Then([&](user::ModalLoop& loop) {
            char text[64] = {};
            GetDlgItemTextA(loop.Window(), IDC_TEXTLINE_NAME, text, sizeof text);
            shownName = text;
        })
        .SetControlText(IDC_TEXTLINE_NAME, "client")
        .SetControlText(IDC_TEXTLINE_VALUE, "Ann & Bob")
        .Click(IDOK);
    EXPECT_TRUE(testkit::OpenMenuBarMenu(host, 1));
    testkit::PumpMessages();
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_TRUE(script.Errors().empty());
    EXPECT_EQ(shownName, "customer");
    EXPECT_EQ(std::string(form.Field(0).GetValue(0)), "Ann & Bob");
    EXPECT_NE(form.Html().find("name=\"client\" value=\"Ann &amp; Bob\""), std::string::npos) << form.Html();
    // The menu follows the rename.
    EXPECT_EQ(MenuItemText(forms, 0), "client");

    // The form's action comes from its Remote CGI dialog.
    testkit::ModalScript action;
    action.ChooseMenuItem(IDM_FORM_ACTION)
        .SetControlText(IDC_REMOTECGI_URL, "http://example.com/cgi-bin/go?a=1&b=2")
        .Click(IDOK);
    EXPECT_TRUE(testkit::OpenMenuBarMenu(host, 1));
    testkit::PumpMessages();
    EXPECT_EQ(action.PendingSteps(), 0u);
    EXPECT_TRUE(action.Errors().empty());
    EXPECT_NE(form.Html().find("action=\"http://example.com/cgi-bin/go?a=1&amp;b=2\""), std::string::npos)
        << form.Html();

    // Publishing writes the sample search's script and shows it line by line.
    std::remove(kernel::ResolvePath(host::PublishedScriptPath()).c_str());
    PostMessageA(host, WM_COMMAND, IDM_PUBLISH_QUERY, 0);
    testkit::PumpMessages();
    const HWND published = host::FindPublishedScriptWindow();
    ASSERT_NE(published, nullptr);
    const HWND lines = GetWindow(published, GW_CHILD);
    const std::string text = testkit::ReadWhole(kernel::ResolvePath(host::PublishedScriptPath()));
    EXPECT_EQ(text.rfind("$cginame = ", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("SELECT"), std::string::npos);
    EXPECT_EQ(SendMessageA(lines, LB_GETCOUNT, 0, 0),
        static_cast<LRESULT>(std::count(text.begin(), text.end(), '\n')));
    DestroyWindow(host);
    testkit::PumpMessages();
    EXPECT_FALSE(IsWindow(published)); // an owned window goes with its owner
    // Closing the main window asks the program to quit; the next test must not meet that request.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace
