// DR_Custom: an opaque byte buffer the host fills for a form's custom action, stored as its
// length "BLNG" and its bytes "BUFF".
#pragma once

#include <jvcgi32/Export.h>

#include <chunkio32/DRIFF.h>

#include <memory>

class JVCGI32_API DR_Custom {
public:
    DR_Custom() = default;
    // Takes ownership of a buffer made with new[].
    DR_Custom(unsigned char* data, unsigned long length);
    DR_Custom(DR_Custom& other);
    explicit DR_Custom(DR_Custom* other);
    ~DR_Custom();
    DR_Custom& operator=(const DR_Custom& other);

    // Frees the buffer held and takes ownership of `data` (made with new[]).
    void SetProperties(unsigned char* data, unsigned long length);
    unsigned char* GetBuffer() const { return m_buffer.get(); }
    unsigned long GetLength() const { return m_length; }

    int Save(DRIFF& riff, int flag);
    // The length and the bytes change together, only when "BUFF" is read whole and its size is
    // the stored length; otherwise the pair held stays and the result is 0.
    int Open(DRIFF& riff);

private:
    void CopyFrom(const DR_Custom& other);

    std::unique_ptr<unsigned char[]> m_buffer;
    unsigned long m_length = 0;
};
