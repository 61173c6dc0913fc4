// Device bitmaps, device-independent bitmaps and the block transfers between them.
#pragma once

#include <win32/GdiTypes.h>

PLATFORM_API HBITMAP WINAPI CreateBitmap(
    int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
PLATFORM_API HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* pbm);
PLATFORM_API HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
PLATFORM_API HBITMAP WINAPI CreateDiscardableBitmap(HDC hdc, int cx, int cy);
PLATFORM_API HBITMAP WINAPI CreateDIBSection(
    HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset);
PLATFORM_API HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* pbmih, DWORD flInit,
    const void* pjBits, const BITMAPINFO* pbmi, UINT iUsage);
PLATFORM_API int WINAPI GetDIBits(
    HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage);
PLATFORM_API int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
    const BITMAPINFO* lpbmi, UINT ColorUse);
PLATFORM_API LONG WINAPI GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
PLATFORM_API LONG WINAPI SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);

PLATFORM_API BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
PLATFORM_API BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc,
    int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop);
PLATFORM_API BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
PLATFORM_API BOOL WINAPI MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc,
    int xSrc, int ySrc, HBITMAP hbmMask, int xMask, int yMask, DWORD rop);
PLATFORM_API int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
    int ySrc, int SrcWidth, int SrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
    DWORD rop);
PLATFORM_API int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
    UINT StartScan, UINT cLines, const void* lpvBits, const BITMAPINFO* lpbmi, UINT ColorUse);
