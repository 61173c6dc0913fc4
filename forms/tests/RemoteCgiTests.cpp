// The Remote CGI Properties dialog: the method it returns and the encoding typed for POST, kept
// while GET is chosen.
#include <jvcgi32/DR_CGIRmtD.h>

#include "FormIds.h"

#include <testkit/ModalScript.h>
#include <win32/Controls.h>
#include <win32/Dialogs.h>
#include <win32/MessageBox.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Picking a button takes two steps, because CheckRadioButton only moves the check mark and sends
// the dialog no notification. The WM_COMMAND sent after it is what lets the dialog react, as it
// would to a real click.
void ClickRadio(HWND dialog, int id)
{
    CheckRadioButton(dialog, IDC_REMOTECGI_POST, IDC_REMOTECGI_GET, id);
    SendMessage(
        dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string EncodeShown(HWND dialog)
{
    // The zeroed buffer yields an empty string if nothing is copied, and a text longer than 127
    // characters would be cut.
    char text[128] = {};
    GetDlgItemTextA(dialog, IDC_REMOTECGI_ENCODE, text, sizeof text);
    return text;
}

TEST(RemoteCgi, GetKeepsThePostEncodingAside)
{
    DR_CGIRmtD dialog;
    dialog.m_strMethod = "GET";
    dialog.m_strEncode = "text/plain";
    testkit::ModalScript script;
    script
        .Then([](user::ModalLoop& loop) {
            EXPECT_EQ(IsDlgButtonChecked(loop.Window(), IDC_REMOTECGI_GET), BST_CHECKED);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(loop.Window(), IDC_REMOTECGI_ENCODE)));
            ClickRadio(loop.Window(), IDC_REMOTECGI_POST);
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(loop.Window(), IDC_REMOTECGI_ENCODE)));
        })
        .SetControlText(IDC_REMOTECGI_ENCODE, "multipart/form-data")
        .Then([](user::ModalLoop& loop) {
            ClickRadio(loop.Window(), IDC_REMOTECGI_POST); // already chosen: the typed text stays
            EXPECT_EQ(EncodeShown(loop.Window()), "multipart/form-data");
            ClickRadio(loop.Window(), IDC_REMOTECGI_GET);
            // GET shows its own encoding in the disabled box. The next click on POST must bring
            // back the typed text, which proves the dialog kept it aside.
            EXPECT_EQ(EncodeShown(loop.Window()), "application/x-www-form-urlencoded");
            ClickRadio(loop.Window(), IDC_REMOTECGI_POST);
            EXPECT_EQ(EncodeShown(loop.Window()), "multipart/form-data");
            ClickRadio(loop.Window(), IDC_REMOTECGI_GET);
        })
        .SetControlText(IDC_REMOTECGI_URL, "http://example.com/cgi-bin/go")
        .Click(IDOK);
    // The scripted steps run inside DoModal, so the checks after it see what OK stored.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(std::string(dialog.m_strMethod), "GET");
    // The result is the encoding shown for GET, neither the one typed for POST nor the
    // "text/plain" passed in.
    EXPECT_EQ(std::string(dialog.m_strEncode), "application/x-www-form-urlencoded");
    EXPECT_EQ(std::string(dialog.m_strURL), "http://example.com/cgi-bin/go");
}

} // namespace
