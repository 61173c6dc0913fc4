// The pictures library items carry: DDib, a raster picture as a packed DIB with an optional
// transparency mask; DMf, a Windows metafile with the quality and result flags of its last
// transformation; DDibDC, a device context that draws into a DIB.
#pragma once

#include <zqlib/Export.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Dc.h>
#include <classlib/File.h>
#include <win32/Gdi.h>
#include <win32/Memory.h>

// Kinds ReadPicture answers, one per reader; 0 tries them all in this order.
#define DDIB_KIND_DIB 1
#define DDIB_KIND_GIF 2
#define DDIB_KIND_PCX 4
#define DDIB_KIND_JPEG 8
#define DDIB_KIND_TARGA 16
#define DDIB_KIND_TIFF 32

// What DMf::Import read, and the kind DMf::Write takes for the enhanced form.
#define DMF_KIND_ENHANCED 0x10000
#define DMF_KIND_WINDOWS 0x20000
#define DMF_KIND_PLACEABLE 0x40000

// Owns both blocks: they are freed with the object unless Empty let go of them.
class ZQLIB_API DDib {
public:
    DDib() = default;
    ~DDib();
    DDib(const DDib&) = delete;
    DDib& operator=(const DDib&) = delete;

    HGLOBAL m_hImage = nullptr; // a packed DIB in movable global memory
    HGLOBAL m_hMask = nullptr; // a packed DIB of the same size marking transparent pixels

    void Free();
    void Empty() { m_hImage = m_hMask = nullptr; }

    // Transparent through the mask when there is one, else opaque; non-zero when drawn.
    int Draw(CDC* dc, int x, int y, int cx, int cy, int colours, int mode);
    int DrawRop(CDC* dc, int x, int y, int cx, int cy, int colours, int mode, DWORD rop);
    // The image's width and height in pixels (a top-down one's too); (0, 0) without one.
    CSize GetSize() const;
    // Copies of the other's blocks; used on a DDib that holds nothing.
    void CopyFrom(const DDib& other);

    // The kind of the reader that read the file at its position, or 0 with nothing held.
    UINT ReadPicture(CFile& file, UINT kind);
    int ReadDib(CFile& file);
    // Reads the rest of the file; a transparent colour gives the mask.
    int ReadGif(CFile& file);
    // These four read the file by its path, from its start.
    int ReadPcx(CFile& file);
    int ReadJpeg(CFile& file);
    int ReadTarga(CFile& file);
    int ReadTiff(CFile& file);
    int WriteDib(CFile& file);
    // A GIF file whose colour 255 is transparent when there is a mask; 0 with nothing written.
    int WriteGif(CFile& file);

    int Save(DRIFF& riff);
    int Open(DRIFF& riff);

    // A new image whose pixels are all palette entry 0; non-zero on success.
    int CreateBlank(int cx, int cy, int colours, int flag);
    // `out` gets a copy of the image and a mask of `colour` (-1: of the palette entry the
    // image's biClrImportant names); non-zero when `out` received a mask.
    int MakeIcon(DDib& out, COLORREF colour);
};

// Owns the metafile.
class ZQLIB_API DMf {
public:
    DMf() = default;
    ~DMf();
    DMf(const DMf&) = delete;
    DMf& operator=(const DMf&) = delete;

    HMETAFILE m_hMF = nullptr;
    int m_nQuality = 0; // the quality of the last transformation; 0 when never transformed
    int m_nPeculiarity = -1; // that transformation's result flags; -1 when unknown

    // A metafile file at the file's position: DMF_KIND_PLACEABLE, _WINDOWS, _ENHANCED, or 0.
    int Import(CFile& file, double* aspect);
    int Read(CFile& file, double* aspect);
    // DMF_KIND_ENHANCED writes the enhanced form; any other kind the Windows metafile, with a
    // placeable header of `box` when one is given.
    int Write(CFile& file, int kind, RECT* box);

    int Save(DRIFF& riff);
    int Open(DRIFF& riff);

    int Draw(CDC* dc, int x, int y, int cx, int cy, void* shape, long param, int flags,
        int(CALLBACK* callback)(HDC, int));
    int Transform(int mode, int quality, SIZE* size);
    int Delete();
    void CopyFrom(const DMf& other);

    // A new enhanced metafile of the same picture, which the caller deletes; null without one.
    HENHMETAFILE GetEnhanced() const;
    // Takes the picture of `emf` (which stays the caller's); nothing changes when it has none.
    void SetEnhanced(HENHMETAFILE emf);
};

// Draws into the DIB; the drawing is in the DIB once the object is gone.
class ZQLIB_API DDibDC : public CDC {
public:
    // The DIB stays the caller's; m_hDC is null when it cannot be drawn into.
    explicit DDibDC(HGLOBAL hDib);
    ~DDibDC() override;

private:
    HGLOBAL m_hDib;
};
