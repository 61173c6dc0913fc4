// FreeType, loaded when the first face file opens rather than with every program: many runs
// draw no text, and mapping and binding it (and the libraries it needs) costs every start.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace gdi {

// The calls the font engine makes, named as FreeType names them without "FT_".
struct FreeTypeCalls {
    decltype(&FT_Init_FreeType) Init_FreeType;
    decltype(&FT_New_Face) New_Face;
    decltype(&FT_Done_Face) Done_Face;
    decltype(&FT_New_Size) New_Size;
    decltype(&FT_Done_Size) Done_Size;
    decltype(&FT_Activate_Size) Activate_Size;
    decltype(&FT_Request_Size) Request_Size;
    decltype(&FT_Load_Glyph) Load_Glyph;
    decltype(&FT_Get_Char_Index) Get_Char_Index;
    decltype(&FT_Get_Advances) Get_Advances;
    decltype(&FT_Get_Sfnt_Table) Get_Sfnt_Table;
    decltype(&FT_Outline_New) Outline_New;
    decltype(&FT_Outline_Done) Outline_Done;
    decltype(&FT_Outline_Copy) Outline_Copy;
    decltype(&FT_Outline_Translate) Outline_Translate;
    decltype(&FT_Outline_Transform) Outline_Transform;
    decltype(&FT_Outline_EmboldenXY) Outline_EmboldenXY;
    decltype(&FT_Outline_Get_CBox) Outline_Get_CBox;
    decltype(&FT_Outline_Get_Bitmap) Outline_Get_Bitmap;
    decltype(&FT_Outline_Render) Outline_Render;
    decltype(&FT_Outline_Decompose) Outline_Decompose;
    decltype(&FT_Vector_Transform) Vector_Transform;
    decltype(&FT_Bitmap_Init) Bitmap_Init;
};

// Loads the library once; null when it or one of its calls cannot be found, which is reported
// once on the standard error.
const FreeTypeCalls* LoadFreeType();
// The calls, once LoadFreeType has given them: every face was opened through them.
const FreeTypeCalls& FreeType();

} // namespace gdi
