// While a document's database nodes are read, parents are looked up by name once per node:
// an index of the nodes answers those lookups as the search from the tail would, without
// walking the list each time. It lives for one read and follows the nodes appended meanwhile.
#pragma once

#include <jvcgi32/DDB.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace jvcgi32 {

// Nodes by text key in one open-addressed table, the keys kept end to end in one text: building
// or dropping a table of many nodes costs a few blocks rather than one per node. A key set again
// takes the later node.
class NodeTable {
public:
    void Reserve(size_t count);
    void Set(std::string_view key, DBObject* node);
    DBObject* Find(std::string_view key) const;

private:
    struct Slot {
        size_t hash = 0;
        size_t keyOffset = 0;
        size_t keyLength = 0;
        DBObject* node = nullptr; // null: an empty slot
    };
    std::string_view KeyOf(const Slot& slot) const
    {
        return std::string_view(m_keys).substr(slot.keyOffset, slot.keyLength);
    }
    // Where `key` stands, or the empty slot where it would go.
    size_t Place(std::string_view key, size_t hash) const;
    void Rehash(size_t slotCount);

    std::vector<Slot> m_slots; // a power of two long, at most half full
    std::string m_keys;
    size_t m_used = 0;
};

class DBNameIndex {
public:
    // Indexes the nodes of `list`.
    explicit DBNameIndex(const DDBList* list);
    DBNameIndex(const DBNameIndex&) = delete;
    DBNameIndex& operator=(const DBNameIndex&) = delete;

    // Outside a read: an index of DDB::pDDBList kept between searches and built again when the
    // list is another or has gained or lost nodes at its ends. Its answers are checked by the
    // searches, which fall back on walking the list.
    static DBNameIndex& Cached();
    // Every node made or deleted calls one of these: the cached index is then built again.
    static void NodesChanged();
    static void NodeDeleted();

    // A node just appended to the indexed list: it wins over earlier nodes of its name.
    void Added(DBObject* node);
    // Makes this read's index the one Cached() gives, when it still describes DDB::pDDBList node
    // for node (every node appended since it was made came through Added, none was deleted), so
    // the searches after a read need not index the list again.
    void KeepAsCached();

    DBObject* FindNode(const char* name, int level) const;
    // A table by "database.table" or a field by "database.table.field".
    DBObject* FindPath(const char* path, int level) const;

    void Add(DBObject* node);

private:
    static DBNameIndex& CachedSlot();
    void TakeIdentityOf(const DDBList* list);

    // What Cached() compares to see whether the list is still the one indexed.
    const DDBList* m_list = nullptr;
    INT_PTR m_count = 0;
    const CObject* m_head = nullptr;
    const CObject* m_tail = nullptr;
    uint64_t m_generation = 0;

    NodeTable m_byName[3];
    NodeTable m_byPath[3];
    // For KeepAsCached: the nodes deleted before this index was made, the last node Added.
    uint64_t m_deletedBefore = 0;
    const CObject* m_lastAdded = nullptr;
    INT_PTR m_addedCount = 0;
};

} // namespace jvcgi32
