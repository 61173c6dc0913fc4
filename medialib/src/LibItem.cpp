// DLibItem: what every library item does alike: the item file with its thumbnail, the block
// and archive forms, copies, comparison and the stand-in for a picture that cannot be shown.
#include <zqlib/LibItems.h>

#include "ItemSupport.h"

#include <dib/Dib.h>
#include <pravane/kernel/Corruption.h>
#include <pravane/kernel/ErrorWords.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/Paths.h>

#include <classlib/WinApp.h>

#include <cstring>
#include <memory>
#include <string>

IMPLEMENT_DYNAMIC(DLibItem, CObject)

namespace {

// The row whose class the item is a kind of, or null.
const DLibType* RowOfItem(const DLibItem& item)
{
    for (int i = 0; i < DLibrary::GetLibTypeCount(); ++i)
        if (item.IsKindOf(DLibrary::GetLibType(i).pItemClass))
            return &DLibrary::GetLibType(i);
    return nullptr;
}

// A new item of the first row with the type id, or null when no row has it.
std::unique_ptr<DLibItem> CreateForType(UINT typeId)
{
    for (int i = 0; i < DLibrary::GetLibTypeCount(); ++i) {
        const DLibType& row = DLibrary::GetLibType(i);
        if (row.nTypeID == typeId)
            return std::unique_ptr<DLibItem>(static_cast<DLibItem*>(row.pItemClass->CreateObject()));
    }
    return nullptr;
}

enum class IconPart { Read, Damaged };

// Reads the thumbnail part into `icon` (emptied first): its image flag and image, then its
// mask flag and mask. A flag whose picture is not there damages the part.
IconPart ReadIconPart(CFile& file, DDib& icon)
{
    icon.Free();
    const std::optional<uint32_t> imageFlag = zqlib::ReadU32(file);
    if (!imageFlag)
        return IconPart::Damaged;
    if (*imageFlag && !(icon.m_hImage = ReadDIB(&file)))
        return IconPart::Damaged;
    const std::optional<uint32_t> maskFlag = zqlib::ReadU32(file);
    if (!maskFlag)
        return IconPart::Damaged;
    if (*maskFlag && !(icon.m_hMask = ReadDIB(&file)))
        return IconPart::Damaged;
    return IconPart::Read;
}

// Tells the user why the item was not written, and leaves the reason as the last error for
// callers without a window (the item tool).
void TellWriteFailure(const char* path, const std::string& reason, DWORD error)
{
    const CString text = CString("The library item cannot be written to ") + path + ":\n" + reason.c_str();
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    SetLastError(error);
}

// Tells the user that the item is in place but may not survive a power cut, and leaves the
// folder sync's error as the last error.
void TellFolderNotSynced(const char* path, const kernel::FileReplace& replace)
{
    const CString text = CString("The library item ") + path
        + " is written, but its folder could not be synced:\n" + std::strerror(replace.Errno());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    SetLastError(replace.Win32Error());
}

// The system's words for a failed write of the class library's file.
std::string WriteFailureReason(CException& e)
{
    if (auto* file = dynamic_cast<CFileException*>(&e); file && file->m_lOsError > 0)
        return kernel::ErrorWords(static_cast<DWORD>(file->m_lOsError));
    char text[256] = {};
    return e.GetErrorMessage(text, sizeof text) ? text : "the new contents could not be written";
}

// The last-error value for a failed write: the file's own, else a device error.
DWORD WriteFailureError(CException& e)
{
    auto* file = dynamic_cast<CFileException*>(&e);
    return file && file->m_lOsError > 0 ? static_cast<DWORD>(file->m_lOsError) : ERROR_WRITE_FAULT;
}

} // namespace

UINT DLibItem::GetTypeID() const
{
    const DLibType* row = RowOfItem(*this);
    return row ? row->nTypeID : 0;
}

void DLibItem::SaveIcon(CFile& file, DDib& icon)
{
    // Flags are 1, never a handle value: only whether the picture follows is stored.
    zqlib::WriteU32(file, icon.m_hImage ? 1 : 0);
    if (icon.m_hImage)
        zqlib::WriteOrThrow([&] { return WriteDIB(&file, icon.m_hImage); });
    zqlib::WriteU32(file, icon.m_hMask ? 1 : 0);
    if (icon.m_hMask)
        zqlib::WriteOrThrow([&] { return WriteDIB(&file, icon.m_hMask); });
}

int DLibItem::OpenIcon(CFile& file, DDib& icon)
{
    if (ReadIconPart(file, icon) == IconPart::Damaged || !icon.m_hImage) {
        icon.Free();
        return 0;
    }
    return 1;
}

int DLibItem::WriteItem(CSize iconSize, const char* path)
{
    // The new file is written beside the old one and takes its name only when whole, so a
    // failure keeps the item that was there and removes the temporary.
    if (!path)
        path = "";
    kernel::FileReplace replace(kernel::ResolvePath(path));
    CFile file;
    if (!replace.IsReady() || replace.TemporaryPath().empty()
        || !file.Open(replace.TemporaryPath().c_str(), CFile::modeCreate | CFile::modeWrite)) {
        const bool told = !replace.Problem().empty();
        TellWriteFailure(path, told ? replace.Problem() : "it cannot be created",
            told ? replace.Win32Error() : GetLastError());
        return 0;
    }
    try {
        zqlib::WriteU32(file, LIBITEM_MAGIC);
        const std::unique_ptr<DDib> icon(GetIcon(iconSize));
        DDib none;
        SaveIcon(file, icon ? *icon : none);
        zqlib::WriteU32(file, GetTypeID());
        WriteContent(file);
        file.Close();
    } catch (CException* e) {
        const std::string reason = WriteFailureReason(*e);
        const DWORD error = WriteFailureError(*e);
        e->Delete();
        file.Abort();
        TellWriteFailure(path, reason, error);
        return 0;
    }
    if (!replace.Commit()) {
        TellWriteFailure(path, replace.Problem(), replace.Win32Error());
        return 0;
    }
    if (replace.FailedStep() == kernel::ReplaceStep::SyncFolder)
        TellFolderNotSynced(path, replace);
    return 1;
}

DLibItem* DLibItem::ReadItem(CFile& file)
{
    const std::optional<uint32_t> magic = zqlib::ReadU32(file);
    if (magic != LIBITEM_MAGIC)
        return nullptr;
    DDib icon;
    if (ReadIconPart(file, icon) == IconPart::Damaged)
        return nullptr;
    const std::optional<uint32_t> typeId = zqlib::ReadU32(file);
    if (!typeId)
        return nullptr;
    std::unique_ptr<DLibItem> item = CreateForType(*typeId);
    if (!item || !item->ReadContent(file))
        return nullptr;
    // The content ends the file: bytes after it are what a picture's size or count one off
    // leaves, a picture read as another.
    if (file.GetPosition() != file.GetLength()) {
        kernel::ReportCorrupt("bytes follow the item's content", __FILE__, __LINE__);
        return nullptr;
    }
    return item.release();
}

int DLibItem::SaveItem(DRIFF& riff)
{
    uint8_t id[4];
    kernel::StoreLE<uint32_t>(id, GetTypeID());
    riff.MakeBlock("LIID", id, sizeof id);
    riff.MakeBlock("LPAT", static_cast<LPCSTR>(m_strPath), static_cast<DWORD>(m_strPath.GetLength() + 1));
    riff.OpenNewBlock("LDAT", MMIO_CREATELIST);
    SaveContent(riff);
    riff.CloseBlock();
    return 1;
}

DLibItem* DLibItem::LoadItem(DRIFF& riff)
{
    // A type id of fewer than four bytes is none: no writer made one.
    UINT typeId = 0;
    DWORD size = 0;
    if (riff.FindBlock("LIID", &size) == BIO_DATA && size >= 4) {
        uint8_t id[4] = {};
        const DWORD read = riff.ReadBlock(id, sizeof id);
        if (read == 0 || read == BIO_ERR_SHORTREAD)
            typeId = kernel::LoadLE<uint32_t>(id);
    }
    riff.ExitFromBlock();
    std::unique_ptr<DLibItem> item = CreateForType(typeId);
    if (!item)
        return nullptr;
    if (riff.FindBlock("LPAT", &size) == BIO_DATA) {
        std::string path;
        riff.ReadTextBlock(path, static_cast<int>(size));
        item->m_strPath = path.c_str();
    }
    riff.ExitFromBlock();
    const bool hasContent = riff.FindBlock("LDAT", &size) == BIO_LIST;
    const bool loaded = hasContent && item->LoadContent(riff);
    riff.ExitFromBlock();
    if (hasContent && !loaded)
        return nullptr;
    return item.release();
}

void DLibItem::StoreToArchive(CArchive& ar)
{
    ar << static_cast<DWORD>(GetTypeID());
    ar << m_strPath;
    SerializeContent(ar);
}

DLibItem* DLibItem::RestoreFromArchive(CArchive& ar)
{
    DWORD typeId = 0;
    ar >> typeId;
    std::unique_ptr<DLibItem> item = CreateForType(typeId);
    if (!item)
        return nullptr;
    // Archive exceptions pass to the caller; the item goes with them.
    ar >> item->m_strPath;
    item->SerializeContent(ar);
    return item.release();
}

DLibItem* DLibItem::Copy()
{
    CObject* object = GetRuntimeClass()->CreateObject();
    if (!object)
        return nullptr;
    auto* copy = static_cast<DLibItem*>(object);
    copy->m_strPath = m_strPath;
    copy->CopyContentFrom(*this);
    return copy;
}

int DLibItem::operator==(DLibItem& other)
{
    return other.IsKindOf(GetRuntimeClass()) && GetCRC() == other.GetCRC() && m_strPath == other.m_strPath;
}

void DLibItem::DrawFailPreview(CDC* dc, CRect rect)
{
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    dc->Rectangle(rect);
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.bottom);
    dc->MoveTo(rect.right, rect.top);
    dc->LineTo(rect.left, rect.bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
