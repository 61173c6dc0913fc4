// FreeType loaded at its first use, by its library name, and kept for the life of the process.
#include "FreeTypeLibrary.h"

#include <pravane/kernel/LateLibrary.h>

#include <cassert>
#include <cstdio>

namespace gdi {

namespace {

// FreeType 2's library name, which changes only with an incompatible interface.
constexpr char kFreeTypeLibrary[] = "libfreetype.so.6";

void BindFreeType(kernel::LateLibrary& library, FreeTypeCalls& calls)
{
    library.Bind(calls.Init_FreeType, "FT_Init_FreeType");
    library.Bind(calls.New_Face, "FT_New_Face");
    library.Bind(calls.Done_Face, "FT_Done_Face");
    library.Bind(calls.New_Size, "FT_New_Size");
    library.Bind(calls.Done_Size, "FT_Done_Size");
    library.Bind(calls.Activate_Size, "FT_Activate_Size");
    library.Bind(calls.Request_Size, "FT_Request_Size");
    library.Bind(calls.Load_Glyph, "FT_Load_Glyph");
    library.Bind(calls.Get_Char_Index, "FT_Get_Char_Index");
    library.Bind(calls.Get_Advances, "FT_Get_Advances");
    library.Bind(calls.Get_Sfnt_Table, "FT_Get_Sfnt_Table");
    library.Bind(calls.Outline_New, "FT_Outline_New");
    library.Bind(calls.Outline_Done, "FT_Outline_Done");
    library.Bind(calls.Outline_Copy, "FT_Outline_Copy");
    library.Bind(calls.Outline_Translate, "FT_Outline_Translate");
    library.Bind(calls.Outline_Transform, "FT_Outline_Transform");
    library.Bind(calls.Outline_EmboldenXY, "FT_Outline_EmboldenXY");
    library.Bind(calls.Outline_Get_CBox, "FT_Outline_Get_CBox");
    library.Bind(calls.Outline_Get_Bitmap, "FT_Outline_Get_Bitmap");
    library.Bind(calls.Outline_Render, "FT_Outline_Render");
    library.Bind(calls.Outline_Decompose, "FT_Outline_Decompose");
    library.Bind(calls.Vector_Transform, "FT_Vector_Transform");
    library.Bind(calls.Bitmap_Init, "FT_Bitmap_Init");
    if (!library.Complete()) {
        // Text calls fail from here on as with no font installed; say why once.
        std::fprintf(
            stderr, "gdi: %s or one of its calls cannot be loaded: text has no font\n", kFreeTypeLibrary);
    }
}

} // namespace

const FreeTypeCalls* LoadFreeType()
{
    return kernel::LoadCallsOnce<FreeTypeCalls, BindFreeType>(kFreeTypeLibrary);
}

const FreeTypeCalls& FreeType()
{
    const FreeTypeCalls* calls = LoadFreeType();
    assert(calls);
    return *calls;
}

} // namespace gdi
