// The name index of one read of database nodes.
#include "DBNameIndex.h"

namespace jvcgi32 {

namespace {

// Finds database nodes by name or dotted path through one hash map per level instead of walking
// the list. An index made for Searches registers itself in g_activeIndex, and Added then extends
// it with each appended node until it is destroyed. Cached serves lookups outside such a read and
// rebuilds its maps when the list looks different. NodesChanged has to be called after changes
// that leave the list's length and ends alone, such as a rename.
DBNameIndex* g_activeIndex = nullptr;
uint64_t g_nodeGeneration = 0;

bool IsIndexedLevel(int level)
{
    return level >= DB_LEVEL_DATABASE && level <= DB_LEVEL_FIELD;
}

} // namespace

DBNameIndex::DBNameIndex(const DDBList* list, Use use)
{
    // With another index active, this one stays empty and m_active stays false, so its destructor
    // leaves the other's registration in place.
    if (use == Use::Searches && g_activeIndex)
        return;
    m_list = list;
    m_generation = g_nodeGeneration;
    if (list) {
        m_count = list->GetCount();
        m_head = list->IsEmpty() ? nullptr : list->GetHead();
        m_tail = list->IsEmpty() ? nullptr : list->GetTail();
    }
    for (POSITION pos = list ? list->GetHeadPosition() : nullptr; pos;)
        if (DBObject* node = dynamic_cast<DBObject*>(list->GetNext(pos)))
            Add(node);
    if (use == Use::Searches) {
        g_activeIndex = this;
        m_active = true;
    }
}

DBNameIndex& DBNameIndex::Cached()
{
    static DBNameIndex cached(nullptr, Use::Private);
    const DDBList* list = DDB::pDDBList;
    // The count and the two ends catch nodes appended or removed, and the generation catches the
    // rest. A null list is never taken as unchanged.
    const bool same = cached.m_list == list && list && cached.m_generation == g_nodeGeneration
        && cached.m_count == list->GetCount()
        && cached.m_head == (list->IsEmpty() ? nullptr : list->GetHead())
        && cached.m_tail == (list->IsEmpty() ? nullptr : list->GetTail());
    if (!same) {
        for (auto& map : cached.m_byName)
            map.clear();
        for (auto& map : cached.m_byPath)
            map.clear();
        DBNameIndex fresh(list, Use::Private);
        // A Private index never registers itself, so destroying fresh after the swap does not
        // touch g_activeIndex.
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

DBNameIndex::~DBNameIndex()
{
    if (m_active)
        g_activeIndex = nullptr;
}

void DBNameIndex::NodesChanged()
{
    ++g_nodeGeneration;
}

DBNameIndex* DBNameIndex::Active()
{
    return g_activeIndex;
}

void DBNameIndex::Added(DBObject* node)
{
    if (g_activeIndex && node)
        g_activeIndex->Add(node);
}

void DBNameIndex::Add(DBObject* node)
{
    const int level = node->m_nLevel;
    if (!IsIndexedLevel(level))
        return;
    const std::string name(node->m_strName);
    // A later node of the same name replaces the earlier one, which matches a search from the
    // tail.
    m_byName[level][name] = node;
    // Only nodes whose whole chain of parents is known have a path the searches can match.
    if (level == DB_LEVEL_DATABASE || node->GetDatabase())
        m_byPath[level][level == DB_LEVEL_DATABASE ? name : std::string(node->GetParentPath()) + "." + name]
            = node;
}

DBObject* DBNameIndex::FindNode(const char* name, int level) const
{
    if (!IsIndexedLevel(level))
        return nullptr;
    auto found = m_byName[level].find(name);
    return found == m_byName[level].end() ? nullptr : found->second;
}

DBObject* DBNameIndex::FindPath(const char* path, int level) const
{
    if (!IsIndexedLevel(level))
        return nullptr;
    auto found = m_byPath[level].find(path);
    return found == m_byPath[level].end() ? nullptr : found->second;
}

} // namespace jvcgi32
