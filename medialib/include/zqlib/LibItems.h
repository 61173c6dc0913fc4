// Media library items: the ten library types, the item classes DLibItem, DLibMetafile and
// DLibDib, and the library's static members. An item is stored three ways: as an item file in
// a library folder (a thumbnail, the type id and the content), as blocks in a host's document,
// and in an archive.
#pragma once

#include <zqlib/Export.h>
#include <zqlib/Pictures.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Archive.h>
#include <classlib/Dc.h>
#include <classlib/File.h>
#include <classlib/Geometry.h>
#include <classlib/Object.h>
#include <classlib/String.h>

// The first bytes of every item file.
#define LIBITEM_MAGIC 0xFAD43E2Cu

// The type ids stored with items.
#define LIBTYPE_METAFILE 1
#define LIBTYPE_DIB 2

// One row of the type table.
struct DLibType {
    const char* lpszFolder; // folder name under the library base
    char* lpszName; // display name
    CRuntimeClass* pItemClass; // DLibMetafile or DLibDib
    UINT nTypeID; // LIBTYPE_METAFILE or LIBTYPE_DIB
    UINT nFlags;
    const char* lpszFilter; // the import filter: "name:patterns|" entries
    int cxIcon; // thumbnail size in pixels
    int cyIcon;
};

class ZQLIB_API DLibItem : public CObject {
    DECLARE_DYNAMIC(DLibItem)
public:
    ~DLibItem() override = default;

    CString m_strPath; // the item's file, or the picture it was imported from

    // Imports the picture file; non-zero on success.
    virtual int GetData(const char* path) = 0;
    virtual unsigned long GetCRC() = 0;
    // Draws the picture file `path` (not the item) fitted into the rectangle.
    virtual int DrawPreview(CString path, CDC* dc, CRect rect) = 0;
    virtual void DrawSelfPreview(CDC* dc, CRect rect, int colours) = 0;
    virtual CSize GetSize() = 0;
    // The content part of an item file at the file's position; non-zero when read.
    virtual int ReadContent(CFile& file) = 0;

    // The thumbnail part of an item file. OpenIcon frees what `icon` held; it answers 1 with
    // the image (and the mask when one was stored), else 0 with `icon` empty.
    static void SaveIcon(CFile& file, DDib& icon);
    static int OpenIcon(CFile& file, DDib& icon);

    // Writes the whole item file in one replacement: non-zero when it is in place (the user is
    // told when its folder could not be synced, the sync's error left as the last error); else
    // the user is told why and a file already at `path` stays as it was.
    int WriteItem(CSize iconSize, const char* path);
    // Reads an item file at the file's position: the magic checked, the thumbnail skipped, the
    // type id and the content read. Null for what is not a sound item file.
    static DLibItem* ReadItem(CFile& file);

    int SaveItem(DRIFF& riff);
    static DLibItem* LoadItem(DRIFF& riff);
    void StoreToArchive(CArchive& ar);
    static DLibItem* RestoreFromArchive(CArchive& ar);

    // A new item of this class with this path and a copy of the content; null when it cannot
    // be made.
    DLibItem* Copy();
    // 1 when `other` is of this item's class, with the same fingerprint and path.
    int operator==(DLibItem& other);

    // The type id written for this item.
    UINT GetTypeID() const;

protected:
    DLibItem() = default;

    // A new thumbnail of the size, which the caller deletes.
    virtual DDib* GetIcon(CSize size) = 0;
    virtual void WriteContent(CFile& file) = 0;
    virtual void CopyContentFrom(DLibItem& item) = 0;
    virtual int SaveContent(DRIFF& riff) = 0;
    virtual int LoadContent(DRIFF& riff) = 0;
    virtual void SerializeContent(CArchive& ar) = 0;

    // Stands for a picture that cannot be shown: a white box with both diagonals.
    void DrawFailPreview(CDC* dc, CRect rect);
};

class ZQLIB_API DLibMetafile : public DLibItem {
    DECLARE_DYNCREATE(DLibMetafile)
public:
    DLibMetafile() = default;

    int GetData(const char* path) override;
    unsigned long GetCRC() override;
    int DrawPreview(CString path, CDC* dc, CRect rect) override;
    void DrawSelfPreview(CDC* dc, CRect rect, int colours) override;
    CSize GetSize() override;
    int ReadContent(CFile& file) override;

    DMf& GetMetaFileA() { return m_mf; }
    double GetAspect() const { return m_dAspect; }

protected:
    DDib* GetIcon(CSize size) override;
    void WriteContent(CFile& file) override;
    void CopyContentFrom(DLibItem& item) override;
    int SaveContent(DRIFF& riff) override;
    int LoadContent(DRIFF& riff) override;
    void SerializeContent(CArchive& ar) override;

    DMf m_mf;
    double m_dAspect = 0; // width / height as the reader reported it; 0 when unknown
};

class ZQLIB_API DLibDib : public DLibItem {
    DECLARE_DYNCREATE(DLibDib)
public:
    DLibDib() = default;

    int GetData(const char* path) override;
    unsigned long GetCRC() override;
    int DrawPreview(CString path, CDC* dc, CRect rect) override;
    void DrawSelfPreview(CDC* dc, CRect rect, int colours) override;
    CSize GetSize() override;
    int ReadContent(CFile& file) override;

    DDib& GetDIB() { return m_dib; }

protected:
    DDib* GetIcon(CSize size) override;
    void WriteContent(CFile& file) override;
    void CopyContentFrom(DLibItem& item) override;
    int SaveContent(DRIFF& riff) override;
    int LoadContent(DRIFF& riff) override;
    void SerializeContent(CArchive& ar) override;

    DDib m_dib;
};

// DLibrary, the browser window of one library type, also serves the whole library through its
// static members (GetLibraryBase, GetLibTypeCount, GetLibType).
#include <zqlib/Library.h>
