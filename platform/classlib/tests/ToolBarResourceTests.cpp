// Toolbar resources from the resource compiler to CToolBar::LoadToolBar: the button ids,
// separators and image size the script gives; damaged resources load nothing.
#include "WindowFixtures.h"

#include <pravane/kernel/ByteWriter.h>
#include <testkit/CompiledResources.h>

#include <vector>

namespace {

constexpr char kScript[] = R"(
7400 TOOLBAR 4, 3
BEGIN
    BUTTON 7401
    SEPARATOR
    BUTTON 7402
END
7400 BITMAP "tools.bmp"
)";

// Toolbar resources as the form lays them out: version, image width and height, count, ids.
std::vector<uint8_t> ToolBarBytes(uint16_t version, uint16_t count, std::initializer_list<uint16_t> ids)
{
    kernel::ByteWriter out;
    for (uint16_t field : { version, uint16_t { 4 }, uint16_t { 3 }, count })
        out.WriteU16LE(field);
    for (uint16_t id : ids)
        out.WriteU16LE(id);
    return out.Take();
}

struct Damaged {
    WORD id;
    const char* what;
    std::vector<uint8_t> bytes;
};

const std::vector<Damaged>& DamagedToolBars()
{
    static const std::vector<Damaged> damaged = {
        { 7410, "unknown version", ToolBarBytes(2, 1, { 7401 }) },
        { 7411, "more ids than the resource holds", ToolBarBytes(1, 3, { 7401, 7402 }) },
        { 7412, "cut inside the header", { 1, 0, 4, 0, 3, 0 } },
    };
    return damaged;
}

// The script compiled and its resources registered with this program, beside the damaged
// toolbars.
user::ResourceEntry g_entries[8];

void RegisterResources()
{
    static const rescomp::ParseResult compiled
        = testkit::CompileScript(kScript, CLASSLIB_RES_DIR, { "tools.bmp" });
    static const bool registered = [] {
        std::vector<user::ResourceEntry> damaged;
        for (const Damaged& d : DamagedToolBars())
            damaged.push_back(
                { nullptr, 241, nullptr, d.id, d.bytes.data(), static_cast<DWORD>(d.bytes.size()) });
        return testkit::RegisterResources(g_entries, compiled.resources, damaged);
    }();
    ASSERT_EQ(compiled.error, "");
    ASSERT_TRUE(registered);
}

TEST_F(WindowTest, ToolBarResourcesRoundTrip)
{
    RegisterResources();
    CWinApp app { "Toolbars" };
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Toolbars"));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    ASSERT_TRUE(bar.LoadToolBar(7400));
    const UINT ids[] = { 7401, ID_SEPARATOR, 7402 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        UINT id = 0, style = 0;
        int image = 0;
        bar.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(id, ids[i]);
        EXPECT_EQ((style & TBBS_SEPARATOR) != 0, ids[i] == ID_SEPARATOR);
    }
    // Buttons are the image size the resource states, with room for their edges.
    CRect button;
    bar.GetItemRect(0, &button);
    EXPECT_EQ(button.Size(), CSize(4 + 7, 3 + 7));

    for (const Damaged& d : DamagedToolBars()) {
        SCOPED_TRACE(d.what);
        EXPECT_FALSE(bar.LoadToolBar(d.id));
    }
    frame->DestroyWindow(); // deletes the frame
}

} // namespace
