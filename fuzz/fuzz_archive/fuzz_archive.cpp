// Fuzz target for archive loading: the input is read as an object, a string, a count and a
// list of objects from a loading archive over memory. Archive and file exceptions are the
// expected outcome of damaged input; anything else is a fault.
#include <classlib/Afx.h>

#include <cstdint>
#include <set>
#include <vector>

// A stored class whose objects hold a value and a list of further objects, so that input can
// name classes, nest objects and refer back to them. Input can make the same object appear
// twice or inside itself, so nodes own nothing: every node made is freed once, at the end.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    CFuzzNode() { Live().insert(this); }
    ~CFuzzNode() override { Live().erase(this); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
        m_children.Serialize(ar);
    }

    static std::set<CObject*>& Live()
    {
        static std::set<CObject*> live;
        return live;
    }
    CObList m_children;

private:
    int m_value = 0;
};

IMPLEMENT_SERIAL(CFuzzNode, CObject, 1)

namespace {

// Frees what a successful read made: every node, and every object the roots and nodes reach
// through nodes and object collections, each exactly once.
void FreeAll(std::vector<CObject*> work)
{
    work.insert(work.end(), CFuzzNode::Live().begin(), CFuzzNode::Live().end());
    std::set<CObject*> found;
    auto pushList = [&work](CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos;)
            work.push_back(list.GetNext(pos));
    };
    while (!work.empty()) {
        CObject* object = work.back();
        work.pop_back();
        if (!object || !found.insert(object).second)
            continue;
        if (auto* node = dynamic_cast<CFuzzNode*>(object))
            pushList(node->m_children);
        else if (auto* list = dynamic_cast<CObList*>(object))
            pushList(*list);
        else if (auto* array = dynamic_cast<CObArray*>(object))
            for (INT_PTR i = 0; i < array->GetSize(); ++i)
                work.push_back(array->GetAt(i));
    }
    for (CObject* object : found)
        delete object;
}

// After a failed read the archive has freed the object it was reading, which others may still
// name: only the nodes known to be alive are freed, without following what they hold.
void FreeAfterFailure()
{
    const std::set<CObject*> live = CFuzzNode::Live();
    for (CObject* node : live)
        delete node;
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
    Attempt(data, size, [](CArchive& ar) {
        CObject* root = nullptr;
        try {
            root = ar.ReadObject(nullptr);
        } catch (...) {
            FreeAfterFailure();
            throw;
        }
        FreeAll({ root });
    });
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
            FreeAfterFailure();
            throw;
        }
        std::vector<CObject*> items;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            items.push_back(list.GetNext(pos));
        list.RemoveAll();
        FreeAll(items);
    });
    return 0;
}
