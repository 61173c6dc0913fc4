#include "storage/StreamObject.h"

#include <algorithm>
#include <cstring>

namespace ole {

StreamObject::StreamObject(
    std::shared_ptr<CompoundDocument> document, std::shared_ptr<CompoundEntry> element, DWORD grfMode)
    : m_document(std::move(document))
    , m_element(std::move(element))
    , m_mode(grfMode)
{
    m_element->open = true;
}

StreamObject::~StreamObject()
{
    m_element->open = false;
}

HRESULT StreamObject::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead)
        *pcbRead = 0;
    if (!pv && cb)
        return STG_E_INVALIDPOINTER;
    const CompoundEntry& e = *m_element;
    if (m_position >= e.Size())
        return S_OK;
    const auto count = static_cast<ULONG>(std::min<uint64_t>(cb, e.Size() - m_position));
    if (e.stored) {
        if (!e.stored->Read(m_position, std::span(static_cast<uint8_t*>(pv), count)))
            return STG_E_READFAULT;
    } else {
        std::memcpy(pv, e.data.data() + m_position, count);
    }
    m_position += count;
    if (pcbRead)
        *pcbRead = count;
    return S_OK;
}

HRESULT StreamObject::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    return kernel::HResultBoundary(kStreamGrowthThrownCodes, [&]() -> HRESULT {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        if (!Writable())
            return STG_E_ACCESSDENIED;
        const uint64_t end = m_position + cb;
        if (end > kMaxStreamSize)
            return STG_E_MEDIUMFULL;
        const auto* bytes = static_cast<const uint8_t*>(pv);
        if (m_position == m_element->Size()) {
            bool appended = false;
            if (const HRESULT hr = m_document->AppendOnDisk(*m_element, std::span(bytes, cb), appended);
                FAILED(hr))
                return hr;
            if (appended) {
                m_position = end;
                m_document->changed = true;
                if (pcbWritten)
                    *pcbWritten = cb;
                return S_OK;
            }
        }
        if (!m_element->Materialize())
            return STG_E_READFAULT;
        std::vector<uint8_t>& data = m_element->data;
        if (m_position > data.size())
            data.resize(m_position); // a gap reads as zeros
        const size_t overwritten = std::min<uint64_t>(cb, data.size() - m_position);
        std::copy_n(bytes, overwritten, data.begin() + m_position);
        data.insert(data.end(), bytes + overwritten, bytes + cb);
        m_position = end;
        m_document->changed = true;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    });
}

HRESULT StreamObject::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    int64_t base = 0;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(m_position);
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(m_element->Size());
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t position = 0;
    if (__builtin_add_overflow(base, dlibMove.QuadPart, &position) || position < 0)
        return STG_E_INVALIDFUNCTION;
    m_position = static_cast<uint64_t>(position);
    if (plibNewPosition)
        plibNewPosition->QuadPart = m_position;
    return S_OK;
}

HRESULT StreamObject::SetSize(ULARGE_INTEGER libNewSize)
{
    return kernel::HResultBoundary(kStreamGrowthThrownCodes, [&]() -> HRESULT {
        if (!Writable())
            return STG_E_ACCESSDENIED;
        if (libNewSize.QuadPart > kMaxStreamSize)
            return STG_E_MEDIUMFULL;
        if (libNewSize.QuadPart == m_element->Size())
            return S_OK;
        if (!m_element->Materialize())
            return STG_E_READFAULT;
        m_element->data.resize(libNewSize.QuadPart);
        m_document->changed = true;
        return S_OK;
    });
}

HRESULT StreamObject::Stat(STATSTG* pstatstg, DWORD grfStatFlag)
{
    return StatElement(*m_element, STGTY_STREAM, m_mode, grfStatFlag, pstatstg);
}

} // namespace ole
