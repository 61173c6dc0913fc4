// Dialogs from a module's resources: found by id or name, and damaged templates refused
// within the resource's size.
#include <testkit/DialogTestKit.h>
#include "res/usertest.h"

#include <pravane/kernel/ByteWriter.h>
#include <pravane/user/ResourceRegistry.h>
#include <testkit/Input.h>
#include <testkit/ModalScript.h>
#include <win32/Modules.h>

namespace {

using dialogtest::TemplateBuilder;

INT_PTR CALLBACK EndingProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

std::vector<BYTE> Sample()
{
    TemplateBuilder t(WS_POPUP | WS_CAPTION, { 0, 0, 150, 60 }, "From resources");
    t.Item(0x81, WS_TABSTOP | WS_BORDER, { 5, 5, 100, 17 }, 100, "")
        .Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, { 105, 5, 145, 19 }, IDOK, "OK");
    return t.Bytes();
}

struct Damaged {
    WORD id;
    const char* what;
    std::vector<BYTE> bytes;
};

std::vector<BYTE> ExtendedSample()
{
    TemplateBuilder t(WS_POPUP | WS_CAPTION, { 0, 0, 150, 60 }, "Extended", TemplateBuilder::Form::Extended);
    t.Item(0x80, BS_DEFPUSHBUTTON | WS_TABSTOP, { 105, 5, 145, 19 }, IDOK, "OK");
    return t.Bytes();
}

// The resources of this test program: the sample by id and by name, and damaged copies.
const std::vector<Damaged>& Resources()
{
    static const std::vector<Damaged> resources = [] {
        const std::vector<BYTE> good = Sample();
        const std::vector<BYTE> extended = ExtendedSample();
        auto cut = [](const std::vector<BYTE>& bytes, size_t keep) {
            return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        };
        auto patched = [](const std::vector<BYTE>& bytes, size_t at, WORD value) {
            kernel::ByteWriter out;
            out.WriteBytes(bytes);
            out.PatchU16LE(at, value);
            return out.Take();
        };
        // The header and font take 84 bytes with padding; the first item's class ordinal follows
        // its fixed fields (18 bytes) and the ordinal mark, and the item ends 26 bytes on.
        constexpr size_t kFirstClassOrdinal = 84 + 18 + 2;
        constexpr size_t kFirstItemEnd = 84 + 26;
        return std::vector<Damaged> {
            { 101, "sound", good },
            { 102, "cut inside the header", cut(good, 10) },
            { 103, "cut inside the font's face", cut(good, 50) },
            { 104, "cut inside the last item's title", cut(good, good.size() - 6) },
            { 105, "more items than the bytes hold", patched(good, 8, 40) },
            { 106, "item count 0xFFFF", patched(good, 8, 0xFFFF) },
            { 107, "class ordinal 0", patched(good, kFirstClassOrdinal, 0) },
            { 108, "cut between items", cut(good, kFirstItemEnd) },
            { 109, "menu name without its end",
                { 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 'A', 0 } },
            { 110, "extended: cut inside the header", cut(extended, 12) },
            { 111, "extended: creation data past the end", patched(extended, extended.size() - 2, 100) },
            { 112, "extended: sound", extended },
        };
    }();
    return resources;
}

user::ResourceEntry g_entries[16];

HINSTANCE Module()
{
    static const bool registered = [] {
        size_t i = 0;
        for (const Damaged& d : Resources())
            g_entries[i++]
                = { nullptr, 5, nullptr, d.id, d.bytes.data(), static_cast<DWORD>(d.bytes.size()) };
        const std::vector<BYTE>& good = Resources().front().bytes;
        g_entries[i++] = { nullptr, 5, "SAMPLE", 0, good.data(), static_cast<DWORD>(good.size()) };
        return user::RegisterModuleResources(g_entries, i);
    }();
    (void)registered;
    return GetModuleHandleA(nullptr);
}

class DialogResource : public testing::Test {
protected:
    void SetUp() override
    {
        usertest::ResetWindows();
        m_owner = dialogtest::CreateParent();
    }
    void TearDown() override { usertest::ResetWindows(); }
    HWND m_owner = nullptr;
};

TEST_F(DialogResource, TemplatesAreFoundByIdAndByName)
{
    testkit::ModalScript script;
    script.Then([](user::ModalLoop& loop) {
        EXPECT_EQ(loop.Caption(), "From resources");
        testkit::PressKey(VK_RETURN);
    });
    EXPECT_EQ(DialogBoxParamA(Module(), MAKEINTRESOURCEA(101), m_owner, EndingProc, 0), IDOK);
    const HWND modeless = CreateDialogParamA(Module(), "sample", m_owner, EndingProc, 0);
    ASSERT_NE(modeless, nullptr);
    EXPECT_NE(GetDlgItem(modeless, 100), nullptr);
    EXPECT_EQ(DialogBoxParamA(Module(), MAKEINTRESOURCEA(999), m_owner, EndingProc, 0), -1);
}

TEST_F(DialogResource, PictureStaticsLoadWhatTheirTitlesName)
{
    const HINSTANCE module = GetModuleHandleA(nullptr);
    const HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PICTURES), m_owner, EndingProc, 0);
    ASSERT_NE(dialog, nullptr);
    const HWND icon = GetDlgItem(dialog, IDC_ICON);
    EXPECT_EQ(SendMessageA(icon, STM_GETICON, 0, 0),
        reinterpret_cast<LRESULT>(LoadIconA(module, MAKEINTRESOURCEA(IDI_TOOL))));
    RECT rc;
    GetClientRect(icon, &rc);
    EXPECT_EQ(rc.right, 8);
    EXPECT_EQ(rc.bottom, 8);
    const HWND picture = GetDlgItem(dialog, IDC_PICTURE);
    const auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm {};
    ASSERT_TRUE(GetObjectA(bitmap, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 4);
    GetClientRect(picture, &rc);
    EXPECT_EQ(rc.right, 8);
    // The bitmap the dialog loaded goes with its static.
    DestroyWindow(dialog);
    EXPECT_FALSE(GetObjectA(bitmap, sizeof bm, &bm));

    // One taken back with STM_SETIMAGE belongs to the caller from then on.
    const HWND again = CreateDialogParamA(module, MAKEINTRESOURCEA(IDD_PICTURES), m_owner, EndingProc, 0);
    const auto taken
        = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(again, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, 0));
    DestroyWindow(again);
    EXPECT_TRUE(GetObjectA(taken, sizeof bm, &bm));
    EXPECT_TRUE(DeleteObject(taken));
}

TEST_F(DialogResource, DamagedTemplatesAreRefused)
{
    for (const Damaged& d : Resources()) {
        if (d.id == 101 || d.id == 112)
            continue;
        SCOPED_TRACE(d.what);
        EXPECT_EQ(DialogBoxParamA(Module(), MAKEINTRESOURCEA(d.id), m_owner, EndingProc, 0), -1);
        EXPECT_EQ(CreateDialogParamA(Module(), MAKEINTRESOURCEA(d.id), m_owner, EndingProc, 0), nullptr);
        EXPECT_TRUE(IsWindowEnabled(m_owner));
    }
    // The extended form's damages start from a sound template.
    const HWND extended = CreateDialogParamA(Module(), MAKEINTRESOURCEA(112), m_owner, EndingProc, 0);
    EXPECT_NE(extended, nullptr);
    DestroyWindow(extended);
}

} // namespace
