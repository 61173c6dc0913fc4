// The GDI surface of the platform layer in one include.
#pragma once

#include <win32/GdiTypes.h>
#include <win32/GdiDC.h>
#include <win32/GdiObjects.h>
#include <win32/GdiDraw.h>
#include <win32/GdiRegions.h>
#include <win32/GdiBitmaps.h>
#include <win32/GdiMetafiles.h>
#include <win32/GdiEnhMetafiles.h>

#include <win32/GdiText.h>
