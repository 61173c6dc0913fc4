// Classes and helpers the archive and collection tests share: small serializable classes, and
// archives stored to and loaded from bytes in memory.
#pragma once

#include <classlib/Afx.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

class CTestShape : public CObject {
    DECLARE_SERIAL(CTestShape)
public:
    CTestShape() = default;
    explicit CTestShape(int n)
        : m_n(n)
    {
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_n;
        else
            ar >> m_n;
    }
    int m_n = 0;
};

class CTestCircle : public CTestShape {
    DECLARE_SERIAL(CTestCircle)
public:
    CTestCircle() = default;
    explicit CTestCircle(int n)
        : CTestShape(n)
    {
    }
};

// Owns an optional child, stored as an object of its own: archives nest through it.
class CTestNode : public CObject {
    DECLARE_SERIAL(CTestNode)
public:
    ~CTestNode() override { delete m_pChild; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_pChild;
        else
            m_pChild = ar.ReadObject(nullptr);
    }
    CObject* m_pChild = nullptr;
};

// Bytes an archive writes when `body` stores into it.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& body)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        body(ar);
        ar.Close();
    }
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs `body` on a loading archive over `bytes`.
inline void LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& body)
{
    Bytes copy = bytes; // a fixed memory file reads the caller's buffer in place
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    body(ar);
}

// The cause of the CArchiveException that `body` throws on a loading archive over `bytes`, or
// -1 when it throws none.
inline int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& body)
{
    try {
        LoadBytes(bytes, body);
    } catch (CArchiveException* e) {
        int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes Text(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}
