/*
 * Storage objects over a shared in-memory tree of entries, and the step that turns that tree back
 * into a compound file. Creating and opening an element each go through one common routine, which
 * refuses a node whose open flag is set. A direct storage edits the document's nodes themselves,
 * while a transacted one edits a deep copy that reaches its published node at Commit. Edits set
 * the document's changed flag; Save writes the file, called from a Commit or from the last release
 * of a direct root.
 */
#include "storage/StorageObjects.h"

#include "storage/CompoundWriter.h"
#include "storage/StreamObject.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace ole {
namespace {

constexpr DWORD kKnownChildBits = kAccessModeBits | kShareModeBits | STGM_CREATE | STGM_TRANSACTED;

// What EnumElements lists: a snapshot of a storage's elements when it was asked.
class ElementEnumerator final : public ComObject<IEnumSTATSTG> {
public:
    explicit ElementEnumerator(const CompoundEntry& storage)
    {
        for (const auto& [name, element] : storage.children)
            m_elements.push_back(element);
    }

    // Returns S_OK only for the full count: with 5 elements and the position at 3, Next(4) fills 2
    // and returns S_FALSE. Next(0) succeeds even with a null rgelt. The caller frees the names in
    // the filled entries.
    HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override
    {
        if (pceltFetched)
            *pceltFetched = 0;
        if (!rgelt && celt)
            return STG_E_INVALIDPOINTER;
        ULONG fetched = 0;
        for (; fetched < celt && m_next < m_elements.size(); ++fetched, ++m_next) {
            const CompoundEntry& element = *m_elements[m_next];
            const DWORD type = element.IsStorage() ? STGTY_STORAGE : STGTY_STREAM;
            if (const HRESULT hr = StatElement(element, type, 0, STATFLAG_DEFAULT, &rgelt[fetched]);
                FAILED(hr)) {
                // pceltFetched still says 0, so the caller will not free the names already filled
                // in; they are released here.
                for (ULONG i = 0; i < fetched; ++i)
                    CoTaskMemFree(rgelt[i].pwcsName);
                return hr;
            }
        }
        if (pceltFetched)
            *pceltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG celt) override
    {
        // Bounded by what is left, so m_next cannot pass the end and this subtraction cannot wrap.
        const size_t skipped = std::min<size_t>(celt, m_elements.size() - m_next);
        m_next += skipped;
        return skipped == celt ? S_OK : S_FALSE;
    }
    HRESULT Reset() override
    {
        m_next = 0;
        return S_OK;
    }

private:
    // Shares ownership of the nodes, so an element destroyed later is still listed; its size and
    // state are read only when Next reaches it.
    std::vector<std::shared_ptr<CompoundEntry>> m_elements;
    size_t m_next = 0;
};

} // namespace

// Goes to the path when there is one, otherwise to the byte array. A failure leaves `changed` set,
// so a writable direct root tries again on its last release.
HRESULT CompoundDocument::Save()
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!path.empty())
            return SaveOnDisk();
        // Writes straight into the byte array, sized once.
        class LockBytesSink final : public CompoundFileSink {
        public:
            explicit LockBytesSink(ILockBytes* bytes)
                : m_bytes(bytes)
            {
            }
            bool Begin(uint64_t fileSize) override
            {
                ULARGE_INTEGER size;
                size.QuadPart = fileSize;
                m_result = m_bytes->SetSize(size);
                return SUCCEEDED(m_result);
            }
            bool Append(std::span<const uint8_t> bytes) override
            {
                // WriteAt takes a ULONG count, so a longer span is refused rather than truncated
                // by the cast below.
                if (bytes.size() > std::numeric_limits<ULONG>::max()) {
                    m_result = STG_E_MEDIUMFULL;
                    return false;
                }
                ULARGE_INTEGER at;
                at.QuadPart = m_written;
                ULONG written = 0;
                m_result = m_bytes->WriteAt(at, bytes.data(), static_cast<ULONG>(bytes.size()), &written);
                // A short write that reports success becomes a failure, since the file would lack
                // the rest of the span.
                if (SUCCEEDED(m_result) && written != bytes.size())
                    m_result = STG_E_MEDIUMFULL;
                m_written += written;
                return SUCCEEDED(m_result);
            }
            HRESULT Result() const { return m_result; }

        private:
            ILockBytes* m_bytes;
            uint64_t m_written = 0;
            HRESULT m_result = STG_E_MEDIUMFULL; // until the file is sized
        };
        LockBytesSink sink(bytes.Get());
        // The writer can fail while the sink's last call succeeded; the fallback code keeps such a
        // save from being reported as done.
        if (!WriteCompoundFile(*root, sink))
            return FAILED(sink.Result()) ? sink.Result() : STG_E_MEDIUMFULL;
        changed = false;
        return S_OK;
    });
}

HRESULT CheckRootMode(DWORD grfMode)
{
    constexpr DWORD kKnownRootBits = kAccessModeBits | kShareModeBits | STGM_CREATE | STGM_TRANSACTED;
    // STGM_WRITE is 1 and STGM_READWRITE is 2, so both together (3) name no access mode; STGM_READ
    // is 0 and passes.
    if ((grfMode & ~kKnownRootBits) || (grfMode & kAccessModeBits) == kAccessModeBits)
        return STG_E_INVALIDFLAG;
    return S_OK;
}

// The view points into the caller's string and must not outlive it; MakeElement copies it into the
// new entry.
std::optional<std::u16string_view> ElementName(const OLECHAR* name)
{
    if (!name)
        return std::nullopt;
    size_t length = 0;
    // Stops one unit past the limit, which tells an overlong name from one of exactly
    // kMaxEntryNameUnits without looking for its terminator.
    while (length <= kMaxEntryNameUnits && name[length])
        ++length;
    if (length == 0 || length > kMaxEntryNameUnits)
        return std::nullopt;
    return std::u16string_view(reinterpret_cast<const char16_t*>(name), length);
}

// The caller owns the name and frees it with CoTaskMemFree. When the allocation fails the struct
// is left zeroed, so there is no name to free.
HRESULT StatElement(
    const CompoundEntry& element, DWORD type, DWORD grfMode, DWORD grfStatFlag, STATSTG* pstatstg)
{
    if (!pstatstg)
        return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG {};
    if (!(grfStatFlag & STATFLAG_NONAME)) {
        // One unit more for the terminator, which c_str() supplies: a 4-unit name takes 5 units.
        const size_t bytes = (element.name.size() + 1) * sizeof(OLECHAR);
        auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
        if (!name)
            return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(name, element.name.c_str(), bytes);
        pstatstg->pwcsName = name;
    }
    pstatstg->type = type;
    pstatstg->cbSize.QuadPart = element.Size();
    pstatstg->grfMode = grfMode;
    pstatstg->clsid = element.clsid;
    pstatstg->grfStateBits = element.stateBits;
    return S_OK;
}

// m_element is built from m_published, so m_published must stay declared before it in the class. A
// direct storage shares the node and its edits show in the parent's tree at once. The open flag
// goes on the published node, the one the parent's lookups find, not on a transacted copy.
StorageObject::StorageObject(std::shared_ptr<CompoundDocument> document,
    std::shared_ptr<CompoundEntry> element, DWORD grfMode, StorageRole role)
    : m_document(std::move(document))
    , m_published(std::move(element))
    , m_element(grfMode & STGM_TRANSACTED ? m_published->DeepCopy() : m_published)
    , m_mode(grfMode)
    , m_role(role)
{
    if (m_role == StorageRole::Element)
        m_published->open = true;
}

// An element only gives up its node and leaves its changes for a later save. A transacted root
// drops whatever it has not committed.
StorageObject::~StorageObject()
{
    if (m_role == StorageRole::Element) {
        m_published->open = false;
    } else if (!Transacted() && m_document->writable && m_document->changed) {
        // The last release of a direct root writes what changed; it has no one to tell of a failure.
        (void)m_document->Save();
    }
}

// Creating an element alters this storage, so it needs write access here even if the child itself
// is read-only; opening needs it only when the child is to be written. STGM_SHARE_EXCLUSIVE alone
// therefore opens an element of a read-only storage but cannot create one.
HRESULT StorageObject::CheckChildMode(DWORD grfMode, Kind kind, bool creating) const
{
    if ((grfMode & ~kKnownChildBits) || (grfMode & kAccessModeBits) == kAccessModeBits
        || (grfMode & kShareModeBits) != STGM_SHARE_EXCLUSIVE)
        return STG_E_INVALIDFLAG;
    if (kind == Kind::Stream && (grfMode & STGM_TRANSACTED))
        return STG_E_INVALIDFUNCTION;
    if (!creating && (grfMode & STGM_CREATE))
        return STG_E_INVALIDFLAG;
    if ((creating || (grfMode & kAccessModeBits)) && !Writable())
        return STG_E_ACCESSDENIED;
    return S_OK;
}

// With STGM_CREATE an existing element of either kind gives way to the new, empty one, a storage
// with all it holds; without it the name must be free.
HRESULT StorageObject::MakeElement(const OLECHAR* pwcsName, DWORD grfMode, Kind kind, void** ppv)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppv)
            return STG_E_INVALIDPOINTER;
        *ppv = nullptr;
        if (!pwcsName)
            return STG_E_INVALIDPOINTER;
        const auto name = ElementName(pwcsName);
        if (!name || !IsValidEntryName(*name))
            return STG_E_INVALIDNAME;
        if (const HRESULT hr = CheckChildMode(grfMode, kind, true); FAILED(hr))
            return hr;
        const auto existing = m_element->children.find(*name);
        if (existing != m_element->children.end()) {
            if (!(grfMode & STGM_CREATE))
                return STG_E_FILEALREADYEXISTS;
            // The object that has it open would go on working on a node no longer in the tree.
            if (existing->second->open)
                return STG_E_ACCESSDENIED;
            m_element->children.erase(existing);
        }
        auto element = std::make_shared<CompoundEntry>();
        element->type = kind == Kind::Storage ? EntryType::Storage : EntryType::Stream;
        element->name = *name;
        m_element->children.emplace(element->name, element);
        NoteChange();
        // The caller reads *ppv back as the interface it asked for, so the pointer is converted to
        // that interface before it is stored as void*. Detach passes the reference on to the
        // caller.
        if (kind == Kind::Storage)
            *ppv = static_cast<IStorage*>(
                MakeObject<StorageObject>(m_document, element, grfMode, StorageRole::Element).Detach());
        else
            *ppv = static_cast<IStream*>(MakeObject<StreamObject>(m_document, element, grfMode).Detach());
        return S_OK;
    });
}

// An element of the other kind counts as missing: opening a stream by a storage's name gives
// STG_E_FILENOTFOUND.
HRESULT StorageObject::OpenElement(const OLECHAR* pwcsName, DWORD grfMode, Kind kind, void** ppv)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppv)
            return STG_E_INVALIDPOINTER;
        *ppv = nullptr;
        if (!pwcsName)
            return STG_E_INVALIDPOINTER;
        const auto name = ElementName(pwcsName);
        if (!name)
            return STG_E_INVALIDNAME;
        if (const HRESULT hr = CheckChildMode(grfMode, kind, false); FAILED(hr))
            return hr;
        const auto found = m_element->children.find(*name);
        if (found == m_element->children.end() || found->second->IsStorage() != (kind == Kind::Storage))
            return STG_E_FILENOTFOUND;
        if (found->second->open)
            return STG_E_ACCESSDENIED;
        if (kind == Kind::Storage)
            *ppv = static_cast<IStorage*>(
                MakeObject<StorageObject>(m_document, found->second, grfMode, StorageRole::Element).Detach());
        else
            *ppv = static_cast<IStream*>(
                MakeObject<StreamObject>(m_document, found->second, grfMode).Detach());
        return S_OK;
    });
}

HRESULT StorageObject::CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStream** ppstm)
{
    return MakeElement(pwcsName, grfMode, Kind::Stream, reinterpret_cast<void**>(ppstm));
}

HRESULT StorageObject::OpenStream(const OLECHAR* pwcsName, void*, DWORD grfMode, DWORD, IStream** ppstm)
{
    return OpenElement(pwcsName, grfMode, Kind::Stream, reinterpret_cast<void**>(ppstm));
}

HRESULT StorageObject::CreateStorage(const OLECHAR* pwcsName, DWORD grfMode, DWORD, DWORD, IStorage** ppstg)
{
    return MakeElement(pwcsName, grfMode, Kind::Storage, reinterpret_cast<void**>(ppstg));
}

HRESULT StorageObject::OpenStorage(
    const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD, IStorage** ppstg)
{
    // Neither a priority storage nor an exclusion list is supported. The out pointer is cleared
    // here because OpenElement, which otherwise does it, is not reached.
    if (pstgPriority || snbExclude) {
        if (ppstg)
            *ppstg = nullptr;
        return STG_E_INVALIDFUNCTION;
    }
    return OpenElement(pwcsName, grfMode, Kind::Storage, reinterpret_cast<void**>(ppstg));
}

// Publishing comes before saving, because Save writes the document's root tree and not this
// object's copy. An element under a transacted root only passes its changes to its parent's tree,
// and they wait there for the commits above it. Under a direct root, an element's Commit writes
// the whole file.
HRESULT StorageObject::Commit(DWORD)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!Writable())
            return S_OK; // nothing can have changed
        if (Transacted()) {
            // A fresh copy is handed over so that m_element, and the objects opened from its
            // children, stay apart from the published tree. Giving away m_element's own nodes
            // would let later uncommitted edits through.
            m_published->TakeContents(std::move(*m_element->DeepCopy()));
            NoteChange();
        }
        // What reaches a direct root is in the file at once.
        if ((m_role == StorageRole::Root || m_document->rootDirect) && m_document->writable)
            return m_document->Save();
        return S_OK;
    });
}

// Starts again from the last published state. Objects opened from the dropped copy keep their
// nodes alive, but a later Commit here no longer sees them. A direct storage holds nothing back,
// so nothing is undone.
HRESULT StorageObject::Revert()
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (Transacted())
            m_element = m_published->DeepCopy();
        return S_OK;
    });
}

// Lists the working tree, so a transacted storage shows its uncommitted elements too.
HRESULT StorageObject::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** ppenum)
{
    return kernel::HResultBoundary(kStorageThrownCodes, [&]() -> HRESULT {
        if (!ppenum)
            return STG_E_INVALIDPOINTER;
        *ppenum = MakeObject<ElementEnumerator>(*m_element).Detach();
        return S_OK;
    });
}

// Removes a stream, or a storage with all it holds. In a transacted storage the published tree
// keeps the element until Commit.
HRESULT StorageObject::DestroyElement(const OLECHAR* pwcsName)
{
    if (!pwcsName)
        return STG_E_INVALIDPOINTER;
    const auto name = ElementName(pwcsName);
    if (!name)
        return STG_E_INVALIDNAME;
    if (!Writable())
        return STG_E_ACCESSDENIED;
    const auto found = m_element->children.find(*name);
    if (found == m_element->children.end())
        return STG_E_FILENOTFOUND;
    if (found->second->open)
        return STG_E_ACCESSDENIED;
    m_element->children.erase(found);
    NoteChange();
    return S_OK;
}

HRESULT StorageObject::SetClass(REFCLSID clsid)
{
    if (!Writable())
        return STG_E_ACCESSDENIED;
    m_element->clsid = clsid;
    NoteChange();
    return S_OK;
}

HRESULT StorageObject::SetStateBits(DWORD grfStateBits, DWORD grfMask)
{
    if (!Writable())
        return STG_E_ACCESSDENIED;
    // Only bits in grfMask change: 0x0F with bits 0x30 and mask 0x3C keeps 0x03, takes 0x30 and
    // becomes 0x33.
    m_element->stateBits = (m_element->stateBits & ~grfMask) | (grfStateBits & grfMask);
    NoteChange();
    return S_OK;
}

HRESULT StorageObject::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    if (const HRESULT hr = StatElement(*m_element, STGTY_STORAGE, m_mode, grfStatFlag, pstatstg); FAILED(hr))
        return hr;
    // Replaces what element.Size() gave, as a storage reports no size of its own. A null pstatstg
    // has already been refused by StatElement.
    pstatstg->cbSize.QuadPart = 0;
    return S_OK;
}

} // namespace ole
