// jvimage32's image filters: each makes a new packed DIB, in a movable block that belongs to the
// caller, from the caller's DIB, which is only read and is left unlocked. Each returns the new
// block, or 0, and stores its code through `error` when one is given: 0, -40 for a DIB that is
// missing or cannot be locked, else the imaging kit's code (-1 for a parameter out of range).
// Parameters and effects are the kit's (imagingkit/ImageFilters.h).
#pragma once

#include <win32/Memory.h>

#define JVIMAGE32_API extern "C" __attribute__((visibility("default")))

JVIMAGE32_API HGLOBAL BlurImage(HGLOBAL hDib, int* error);
// Blurs only where the blur differs from the pixel by at most `threshold` (0..255).
JVIMAGE32_API HGLOBAL BlurThreshImage(int threshold, HGLOBAL hDib, int* error);
// Adds `amount` (-255..255) to every level.
JVIMAGE32_API HGLOBAL ChangeImageBright(int amount, HGLOBAL hDib, int* error);
// `hCover` laid over `hDib` from the top-left with an opacity of `percent` (0..100); the result
// has the first DIB's size.
JVIMAGE32_API HGLOBAL CoverImage(int percent, HGLOBAL hDib, HGLOBAL hCover, int* error);
// `hCover` laid over `hDib`, its pixels of colour `clear` (0x00BBGGRR) letting the first show.
JVIMAGE32_API HGLOBAL CoverClearImage(int clear, HGLOBAL hDib, HGLOBAL hCover, int* error);
// Dark outlines on white: contrast 20..240, gray, the kit's outline, negative.
JVIMAGE32_API HGLOBAL CreateImageOutLine(HGLOBAL hDib, int* error);
// 3 x 3 maximum (dilate) or minimum (erode), `passes` times (1..100).
JVIMAGE32_API HGLOBAL DilateImage(int passes, HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL ErodeImage(int passes, HGLOBAL hDib, int* error);
// Levels from `low` to `high` become `level`.
JVIMAGE32_API HGLOBAL ExchangeImageLevel(int low, int high, int level, HGLOBAL hDib, int* error);
// Gamma in (0, 10]; above 1 brightens.
JVIMAGE32_API HGLOBAL GammaBrightenImage(double gamma, HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL HistoBrightenImage(HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL HistoEqualizeImage(HGLOBAL hDib, int* error);
// Levels from `low` to `high` stretched over the whole range.
JVIMAGE32_API HGLOBAL IxpandImageContrast(int low, int high, HGLOBAL hDib, int* error);
// Black and white about `threshold` (0..255).
JVIMAGE32_API HGLOBAL KodalithImage(int threshold, HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL NegativeImage(HGLOBAL hDib, int* error);
// Squares of `side` (1..1024) pixels filled with their mean.
JVIMAGE32_API HGLOBAL PixellizeImage(int side, HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL RemoveImageNoise(HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL SharpenGentleImage(HGLOBAL hDib, int* error);
JVIMAGE32_API HGLOBAL SharpenImage(HGLOBAL hDib, int* error);

// Shows the message of a jvimage32 or imaging kit error code in an error box owned by `owner`
// (the active window when null), `detail` formatted into the texts that take one unless it is
// 0x7FFFFFFF. Codes without a text of their own show "Invalid filetype". Gives `code` back.
JVIMAGE32_API int VicMessageBox(HWND owner, int code, int detail);
