// A stream of a compound file open for reading or writing; its bytes are the tree's, so what
// is written is in the storage at once.
#pragma once

#include "storage/StorageObjects.h"

#include <cstdint>
#include <limits>

namespace ole {

// Sizes in a version 3 file are 32 bits.
constexpr uint64_t kMaxStreamSize = std::numeric_limits<uint32_t>::max();

class StreamObject final : public ComObject<IStream> {
public:
    StreamObject(
        std::shared_ptr<CompoundDocument> document, std::shared_ptr<CompoundEntry> element, DWORD grfMode);
    ~StreamObject() override;

    // IStream extends ISequentialStream, which the interface table cannot list beside it.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject && riid == IID_ISequentialStream) {
            *ppvObject = static_cast<ISequentialStream*>(this);
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(riid, ppvObject);
    }

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT SetSize(ULARGE_INTEGER libNewSize) override;
    // Streams are direct: what is written is the storage's already.
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return S_OK; }
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;

private:
    bool Writable() const { return (m_mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

    std::shared_ptr<CompoundDocument> m_document;
    std::shared_ptr<CompoundEntry> m_element;
    DWORD m_mode;
    uint64_t m_position = 0;
};

} // namespace ole
