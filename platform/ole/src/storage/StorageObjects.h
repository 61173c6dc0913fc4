// The storage and stream objects over a compound file's tree in memory.
#pragma once

#include "storage/CompoundEntry.h"

#include <pravane/ole/ComObject.h>
#include <pravane/ole/StorageIds.h>

#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/FileReplace.h>
#include <pravane/kernel/FileUpdateLock.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ole {

// The access and sharing bits of a storage mode.
constexpr DWORD kAccessModeBits = STGM_WRITE | STGM_READWRITE;
constexpr DWORD kShareModeBits = 0x70;

// A stream that grows to this size while its root is on disk goes on in the new file being
// built on disk rather than in memory.
constexpr uint64_t kStreamBytesKeptInMemory = 64u << 10;

// What the storage calls answer when the standard library throws inside them; a stream's write
// that runs out of memory finds the medium full.
constexpr kernel::ThrownCodes<HRESULT> kStorageThrownCodes { STG_E_INSUFFICIENTMEMORY, E_FAIL };
constexpr kernel::ThrownCodes<HRESULT> kStreamGrowthThrownCodes { STG_E_MEDIUMFULL, E_FAIL };

// One open compound file: its byte array, or its path on disk, and the tree the file holds.
// Every storage and stream opened from it shares it.
struct CompoundDocument {
    ComPtr<ILockBytes> bytes;
    std::string path; // of a root on disk, which has no byte array
    std::shared_ptr<CompoundEntry> root;
    bool writable = false;
    bool rootDirect = true;
    // Set by every change, cleared when the file is written.
    bool changed = false;
    // The new file on disk large streams grow in until a commit completes it (or copies them on).
    std::optional<kernel::FileReplace> pending;
    std::shared_ptr<BackingFile> pendingFile;
    // The lock on the file on disk of a root that writes or shares it with no one, held while
    // the document is open and carried to each new file the commits put in its place.
    std::optional<kernel::FileUpdateLock> lock;

    // Writes the whole file into the byte array, or replaces the file on disk by it.
    HRESULT Save();
    // Appends `bytes` to the stream `e` in the new file on disk when its root is there and the
    // stream is or becomes large; `appended` tells whether it did.
    HRESULT AppendOnDisk(CompoundEntry& e, std::span<const uint8_t> bytes, bool& appended);

private:
    HRESULT SaveOnDisk();
};

// S_OK when grfMode is a mode a root storage may be opened or created in.
HRESULT CheckRootMode(DWORD grfMode);

// The name a caller passes, when it may name an element that is there: 1 to 31 units. New
// elements are held to IsValidEntryName too; files from elsewhere may use any name.
std::optional<std::u16string_view> ElementName(const OLECHAR* name);

// Fills *pstatstg for `element`; the name is allocated unless STATFLAG_NONAME.
HRESULT StatElement(
    const CompoundEntry& element, DWORD type, DWORD grfMode, DWORD grfStatFlag, STATSTG* pstatstg);

enum class StorageRole { Root, Element };

class StorageObject final : public ComObject<IStorage> {
public:
    // Opens `element` (the parent's node, or the document's root) in grfMode.
    StorageObject(std::shared_ptr<CompoundDocument> document, std::shared_ptr<CompoundEntry> element,
        DWORD grfMode, StorageRole role);
    ~StorageObject() override;

    HRESULT CreateStream(
        const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStream** ppstm) override;
    HRESULT OpenStream(
        const OLECHAR* pwcsName, void* reserved1, DWORD grfMode, DWORD reserved2, IStream** ppstm) override;
    HRESULT CreateStorage(
        const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1, DWORD reserved2, IStorage** ppstg) override;
    HRESULT OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude,
        DWORD reserved, IStorage** ppstg) override;
    HRESULT Commit(DWORD grfCommitFlags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** ppenum) override;
    HRESULT DestroyElement(const OLECHAR* pwcsName) override;
    HRESULT SetClass(REFCLSID clsid) override;
    HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) override;
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    enum class Kind { Storage, Stream };
    HRESULT MakeElement(const OLECHAR* pwcsName, DWORD grfMode, Kind kind, void** ppv);
    HRESULT OpenElement(const OLECHAR* pwcsName, DWORD grfMode, Kind kind, void** ppv);
    HRESULT CheckChildMode(DWORD grfMode, Kind kind, bool creating) const;
    bool Writable() const { return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0; }
    bool Transacted() const { return (m_mode & STGM_TRANSACTED) != 0; }
    void NoteChange() { m_document->changed = true; }

    std::shared_ptr<CompoundDocument> m_document;
    // The node this storage publishes to; the one it works on is m_element, a copy when transacted.
    std::shared_ptr<CompoundEntry> m_published;
    std::shared_ptr<CompoundEntry> m_element;
    DWORD m_mode;
    StorageRole m_role;
};

} // namespace ole
