// Fuzz target for archive loading: the input is read as an object, a string, a count and a
// list of objects from a loading archive over memory. Archive and file exceptions are the
// expected outcome of damaged input; anything else is a fault.
#include <classlib/Afx.h>

#include <cstdint>
#include <vector>

// A stored class whose objects hold a value and a list of further objects, so that input can
// name classes, nest objects and refer back to them.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    ~CFuzzNode() override
    {
        for (POSITION pos = m_children.GetHeadPosition(); pos;)
            delete m_children.GetNext(pos);
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
        } else {
            ar >> m_value;
        }
        m_children.Serialize(ar);
    }

private:
    int m_value = 0;
    CObList m_children;
};

IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

namespace {

void DeleteAll(CObList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos;)
        delete list.GetNext(pos);
    list.RemoveAll();
}

// Runs one read on a fresh archive over the input; a class-library exception ends it.
template <class Read>
void Attempt(const uint8_t* data, size_t size, Read read)
{
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    Attempt(data, size, [](CArchive& ar) { delete ar.ReadObject(nullptr); });
    Attempt(data, size, [](CArchive& ar) {
        CString text;
        ar >> text;
    });
    Attempt(data, size, [](CArchive& ar) { (void)ar.ReadCount(); });
    Attempt(data, size, [](CArchive& ar) {
        CObList list;
        try {
            list.Serialize(ar);
        } catch (...) {
            DeleteAll(list);
            throw;
        }
        DeleteAll(list);
    });
    return 0;
}
