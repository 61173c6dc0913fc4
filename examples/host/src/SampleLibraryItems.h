// The sample page's media library items: a metafile, a masked GIF and a plain raster picture,
// each drawn by its item into a thumbnail's square.
#pragma once

#include <windows.h>

namespace host {

// The page's pictures as 40 x 40 DIBs of the standard 8-bit table, which the caller frees: a
// landscape (a sun over grass under the sky) and a sun with rays on white.
HGLOBAL MakeLandscapePicture();
HGLOBAL MakeSunPicture();

// The three items side by side in `rc`, each in a framed square with its kind below it.
void DrawSampleLibraryItems(HDC hdc, const RECT& rc);

} // namespace host
