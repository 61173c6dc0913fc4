// DR_ObjReg: the process-wide table of live form objects by id, an index from object to id,
// the free ids lowest first, and the load maps of the documents being read.
#include <jvcgi32/DR_Entity.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

struct Registry {
    std::vector<void*> objects; // id n at index n - 1
    std::vector<CString> signatures;
    std::unordered_map<void*, unsigned long> idOf;
    // A min-heap of the ids freed below objects.size(). An id taken again by a stored id stays
    // in it until it comes to the top, where a held slot is passed over; a heap in one array
    // costs no allocation per id, where a tree of ids cost one for every object freed.
    std::vector<unsigned long> freeIds;
    // The objects whose Open is running, innermost last (a wrapper, then its field).
    std::vector<void*> opening;
    std::map<BIO_HANDLE, std::unordered_map<unsigned long, unsigned long>> loadMaps;

    void Put(void* object, unsigned long id)
    {
        if (id > objects.size()) {
            for (unsigned long n = objects.size() + 1; n < id; ++n)
                AddFreeId(n);
            objects.resize(id, nullptr);
        }
        if (void* previous = objects[id - 1]) {
            auto held = idOf.find(previous);
            if (held != idOf.end() && held->second == id)
                idOf.erase(held);
        }
        objects[id - 1] = object;
        idOf[object] = id;
    }

    void Clear(unsigned long id)
    {
        void* object = objects[id - 1];
        auto held = idOf.find(object);
        if (held != idOf.end() && held->second == id)
            idOf.erase(held);
        objects[id - 1] = nullptr;
        AddFreeId(id);
    }

    // The lowest free id, or the one past the table.
    unsigned long TakeFreeId()
    {
        while (!freeIds.empty()) {
            std::pop_heap(freeIds.begin(), freeIds.end(), std::greater<>());
            const unsigned long id = freeIds.back();
            freeIds.pop_back();
            if (id <= objects.size() && !objects[id - 1])
                return id;
        }
        return objects.size() + 1;
    }

    void AddFreeId(unsigned long id)
    {
        // Ids taken by stored ids can pile up in the heap: past twice the table, it is made
        // again from the free slots.
        if (freeIds.size() > 2 * objects.size() + 64) {
            freeIds.clear();
            for (unsigned long n = 1; n <= objects.size(); ++n)
                if (!objects[n - 1] && n != id)
                    freeIds.push_back(n);
            std::make_heap(freeIds.begin(), freeIds.end(), std::greater<>());
        }
        freeIds.push_back(id);
        std::push_heap(freeIds.begin(), freeIds.end(), std::greater<>());
    }

    bool IsOpening(void* object) const
    {
        return std::find(opening.rbegin(), opening.rend(), object) != opening.rend();
    }
};

// Never destroyed: objects of the host may outlive the library's static data at exit.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

unsigned long DR_ObjReg::RegisterNewObject(void* object)
{
    Registry& r = TheRegistry();
    const unsigned long id = r.TakeFreeId();
    r.Put(object, id);
    return id;
}

void* DR_ObjReg::GetObjectPointer(unsigned long id)
{
    Registry& r = TheRegistry();
    return id >= 1 && id <= r.objects.size() ? r.objects[id - 1] : nullptr;
}

int DR_ObjReg::KillRegistration(unsigned long id)
{
    if (!GetObjectPointer(id))
        return 0;
    TheRegistry().Clear(id);
    return 1;
}

int DR_ObjReg::RestoreRegistration(void* object, unsigned long id)
{
    Registry& r = TheRegistry();
    if (!object || id == 0 || id > kMaxStoredID)
        return 0;
    void* holder = GetObjectPointer(id);
    if (holder && holder != object && !r.IsOpening(holder))
        return 0;
    auto held = r.idOf.find(object);
    if (held != r.idOf.end() && held->second != id)
        r.Clear(held->second);
    r.Put(object, id);
    return 1;
}

int DR_ObjReg::RegisterObjectSignature(unsigned long id, CString signature)
{
    Registry& r = TheRegistry();
    if (!GetObjectPointer(id))
        return 0;
    if (id > r.signatures.size())
        r.signatures.resize(id);
    r.signatures[id - 1] = signature;
    return 1;
}

CString DR_ObjReg::GetObjectSignature(unsigned long id)
{
    Registry& r = TheRegistry();
    return id >= 1 && id <= r.signatures.size() ? r.signatures[id - 1] : CString();
}

unsigned long DR_ObjReg::AdoptStoredID(
    void* object, unsigned long current, unsigned long stored, BIO_HANDLE document)
{
    Registry& r = TheRegistry();
    if (RestoreRegistration(object, stored))
        return stored;
    // A nested read may have taken the slot this object had: it then gets a fresh one.
    unsigned long now = GetObjectPointer(current) == object ? current : RegisterNewObject(object);
    if (stored != 0)
        r.loadMaps[document][stored] = now;
    return now;
}

unsigned long DR_ObjReg::TranslateStoredID(BIO_HANDLE document, unsigned long stored)
{
    Registry& r = TheRegistry();
    auto map = r.loadMaps.find(document);
    if (map == r.loadMaps.end())
        return stored;
    auto entry = map->second.find(stored);
    return entry == map->second.end() ? stored : entry->second;
}

void DR_ObjReg::ForgetDocument(BIO_HANDLE document)
{
    TheRegistry().loadMaps.erase(document);
}

void DR_ObjReg::BeginOpen(void* object)
{
    TheRegistry().opening.push_back(object);
}

void DR_ObjReg::EndOpen(void* object)
{
    std::vector<void*>& opening = TheRegistry().opening;
    auto last = std::find(opening.rbegin(), opening.rend(), object);
    if (last != opening.rend())
        opening.erase(std::next(last).base());
}
