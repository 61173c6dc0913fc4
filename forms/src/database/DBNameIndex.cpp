// The name index of one read of database nodes.
#include "DBNameIndex.h"

#include <functional>

namespace jvcgi32 {

namespace {

uint64_t g_nodeGeneration = 0;
// Counted apart from the generation because a read makes nodes itself: KeepAsCached can accept
// nodes made meanwhile, but no deletion.
uint64_t g_nodesDeleted = 0;

// Also guards the array bounds, as the level is used directly as an index into m_byName and
// m_byPath.
bool IsIndexedLevel(int level)
{
    return level >= DB_LEVEL_DATABASE && level <= DB_LEVEL_FIELD;
}

} // namespace

void NodeTable::Reserve(size_t count)
{
    // Doubling from 16 keeps the length a power of two, with room for `count` keys at half load:
    // 100 nodes give 256 slots, since 128 is below 200. A table already that large is left as it
    // is.
    size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    if (slots > m_slots.size())
        Rehash(slots);
}

size_t NodeTable::Place(std::string_view key, size_t hash) const
{
    // The mask replaces a modulo and needs a table that is not empty. A collision moves on to the
    // next slot, wrapping at the end: with 16 slots, hash 35 starts at 3 and then tries 4. The
    // walk ends because at least half the slots are empty.
    const size_t mask = m_slots.size() - 1;
    size_t at = hash & mask;
    while (m_slots[at].node && (m_slots[at].hash != hash || KeyOf(m_slots[at]) != key))
        at = (at + 1) & mask;
    return at;
}

void NodeTable::Rehash(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(m_slots);
    // Keys are distinct already, so each slot needs only the next free place by its stored hash.
    // The key text doesn't move, and the offsets stay valid.
    for (const Slot& slot : old)
        if (slot.node) {
            size_t at = slot.hash & (slotCount - 1);
            while (m_slots[at].node)
                at = (at + 1) & (slotCount - 1);
            m_slots[at] = slot;
        }
}

void NodeTable::Set(std::string_view key, DBObject* node)
{
    if (!node)
        return;
    // Growth comes before Place, as it moves the slots. Sixteen slots hold 8 keys; the ninth makes
    // 18 > 16 and doubles them to 32.
    if ((m_used + 1) * 2 > m_slots.size())
        Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
    const size_t hash = std::hash<std::string_view>()(key);
    Slot& slot = m_slots[Place(key, hash)];
    if (!slot.node) {
        slot.hash = hash;
        slot.keyOffset = m_keys.size();
        slot.keyLength = key.size();
        m_keys.append(key);
        ++m_used;
    }
    // For a known key only the node is replaced; its text is not stored again.
    slot.node = node;
}

DBObject* NodeTable::Find(std::string_view key) const
{
    return m_slots.empty() ? nullptr : m_slots[Place(key, std::hash<std::string_view>()(key))].node;
}

DBNameIndex::DBNameIndex(const DDBList* list)
{
    TakeIdentityOf(list);
    m_deletedBefore = g_nodesDeleted;
    // Fields make up most of a list: room for them up front spares the tables' regrowth.
    m_byPath[DB_LEVEL_FIELD].Reserve(static_cast<size_t>(m_count));
    // Walking from head to tail lets a later node replace an earlier one of the same key, which
    // matches a search from the tail.
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
        if (DBObject* node = dynamic_cast<DBObject*>(list->GetNext(pos)))
            Add(node);
}

void DBNameIndex::TakeIdentityOf(const DDBList* list)
{
    m_list = list;
    m_generation = g_nodeGeneration;
    m_count = list ? list->GetCount() : 0;
    m_head = list && !list->IsEmpty() ? list->GetHead() : nullptr;
    m_tail = list && !list->IsEmpty() ? list->GetTail() : nullptr;
}

DBNameIndex& DBNameIndex::CachedSlot()
{
    static DBNameIndex cached(nullptr);
    return cached;
}

DBNameIndex& DBNameIndex::Cached()
{
    DBNameIndex& cached = CachedSlot();
    const DDBList* list = DDB::pDDBList;
    // A null list never matches, so it leads to a rebuild with empty tables.
    const bool same = cached.m_list == list && list && cached.m_generation == g_nodeGeneration
        && cached.m_count == list->GetCount()
        && cached.m_head == (list->IsEmpty() ? nullptr : list->GetHead())
        && cached.m_tail == (list->IsEmpty() ? nullptr : list->GetTail());
    if (!same) {
        // The old tables are dropped before the new index is built, so the two are not in memory
        // together.
        for (auto& table : cached.m_byName)
            table = NodeTable();
        for (auto& table : cached.m_byPath)
            table = NodeTable();
        DBNameIndex fresh(list);
        std::swap(cached.m_byName, fresh.m_byName);
        std::swap(cached.m_byPath, fresh.m_byPath);
        cached.m_list = fresh.m_list;
        cached.m_count = fresh.m_count;
        cached.m_head = fresh.m_head;
        cached.m_tail = fresh.m_tail;
        cached.m_generation = fresh.m_generation;
    }
    return cached;
}

void DBNameIndex::KeepAsCached()
{
    const DDBList* list = m_list;
    // With 10 nodes indexed and 5 passed to Added, the list must now hold 15 and end with the last
    // of them.
    const bool describesList = list && list == DDB::pDDBList && g_nodesDeleted == m_deletedBefore
        && m_count + m_addedCount == list->GetCount()
        && (!m_lastAdded || (!list->IsEmpty() && list->GetTail() == m_lastAdded));
    if (!describesList)
        return;
    DBNameIndex& cached = CachedSlot();
    // The swap leaves the previous cached tables in this index, so it should not be searched after
    // this call.
    std::swap(cached.m_byName, m_byName);
    std::swap(cached.m_byPath, m_byPath);
    // The identity is taken afresh because the count, tail and generation recorded at construction
    // predate the nodes appended since.
    cached.TakeIdentityOf(list);
}

void DBNameIndex::NodesChanged()
{
    ++g_nodeGeneration;
}

void DBNameIndex::NodeDeleted()
{
    ++g_nodeGeneration;
    ++g_nodesDeleted;
}

void DBNameIndex::Added(DBObject* node)
{
    if (!node)
        return;
    Add(node);
    // Recorded even for a node whose level is not indexed, since KeepAsCached compares with the
    // whole list.
    m_lastAdded = node;
    ++m_addedCount;
}

void DBNameIndex::Add(DBObject* node)
{
    // Level, name and parent must be set before this call, as the keys are built from them here:
    // field Id of table Orders in database Shop goes under "Id" and "Shop.Orders.Id".
    const int level = node->m_nLevel;
    if (!IsIndexedLevel(level))
        return;
    const std::string name(node->m_strName);
    m_byName[level].Set(name, node);
    // Only nodes whose whole chain of parents is known have a path the searches can match.
    if (level == DB_LEVEL_DATABASE || node->GetDatabase())
        m_byPath[level].Set(
            level == DB_LEVEL_DATABASE ? name : std::string(node->GetParentPath()) + "." + name, node);
}

DBObject* DBNameIndex::FindNode(const char* name, int level) const
{
    // A level outside the indexed ones gives null, as an unknown name does; `name` itself must not
    // be null.
    return IsIndexedLevel(level) ? m_byName[level].Find(name) : nullptr;
}

DBObject* DBNameIndex::FindPath(const char* path, int level) const
{
    return IsIndexedLevel(level) ? m_byPath[level].Find(path) : nullptr;
}

} // namespace jvcgi32
