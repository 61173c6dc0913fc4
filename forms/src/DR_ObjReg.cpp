// DR_ObjReg: the process-wide table of live form objects by id, an index from object to id,
// the free ids lowest first, and the load maps of the documents being read.
#include <jvcgi32/DR_Entity.h>

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Gives live objects ids and maps the ids stored in documents to them. Put and Clear change the
// slots, the reverse index and the free ids together, so that a null slot is always listed as
// free. While a document is read, AdoptStoredID gives an object its stored id or records the
// replacement in that document's load map; TranslateStoredID then resolves references, and must be
// used before ForgetDocument drops the map.
struct Registry {
    std::vector<void*> objects; // id n at index n - 1
    std::vector<CString> signatures;
    std::unordered_map<void*, unsigned long> idOf;
    std::set<unsigned long> freeIds; // null slots below objects.size()
    std::unordered_set<void*> opening;
    std::map<BIO_HANDLE, std::unordered_map<unsigned long, unsigned long>> loadMaps;

    void Put(void* object, unsigned long id)
    {
        if (id > objects.size()) {
            // Slots skipped over become free ids: with 3 objects, putting id 6 frees 4 and 5 and
            // grows the table to 6.
            for (unsigned long n = objects.size() + 1; n < id; ++n)
                freeIds.insert(n);
            objects.resize(id, nullptr);
        }
        // The displaced object loses its reverse entry only if that entry still names this slot.
        if (void* previous = objects[id - 1]) {
            auto held = idOf.find(previous);
            if (held != idOf.end() && held->second == id)
                idOf.erase(held);
        }
        objects[id - 1] = object;
        freeIds.erase(id);
        idOf[object] = id;
    }

    void Clear(unsigned long id)
    {
        // The id must be within the table; the callers have checked it.
        void* object = objects[id - 1];
        auto held = idOf.find(object);
        if (held != idOf.end() && held->second == id)
            idOf.erase(held);
        objects[id - 1] = nullptr;
        freeIds.insert(id);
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
    unsigned long id = r.freeIds.empty() ? r.objects.size() + 1 : *r.freeIds.begin();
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
    // Put grows the table up to the id, so the upper bound keeps a huge stored number from
    // allocating a huge table.
    if (!object || id == 0 || id > kMaxStoredID)
        return 0;
    void* holder = GetObjectPointer(id);
    // A slot can be taken over only from an object that is itself being opened; any other holder
    // keeps its id.
    if (holder && holder != object && !r.opening.contains(holder))
        return 0;
    // The object leaves its former slot first, so that it never holds two ids.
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
    // Signatures grow only on demand and may be shorter than the object table, so the getter
    // checks this size of its own.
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
    // If stored id 5 is held by another live object and this one stays at 9, the map gets 5 to 9.
    // Zero is never recorded.
    if (stored != 0)
        r.loadMaps[document][stored] = now;
    return now;
}

unsigned long DR_ObjReg::TranslateStoredID(BIO_HANDLE document, unsigned long stored)
{
    Registry& r = TheRegistry();
    // Ids adopted unchanged have no entry, so an id that is not found stands for itself.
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
    TheRegistry().opening.insert(object);
}

void DR_ObjReg::EndOpen(void* object)
{
    TheRegistry().opening.erase(object);
}
