// The name index of one read of database nodes.
#include "DBNameIndex.h"

namespace jvcgi32 {

namespace {

DBNameIndex* g_activeIndex = nullptr;

bool IsIndexedLevel(int level)
{
    return level >= DB_LEVEL_DATABASE && level <= DB_LEVEL_FIELD;
}

} // namespace

DBNameIndex::DBNameIndex()
{
    if (g_activeIndex)
        return;
    for (POSITION pos = DDB::pDDBList ? DDB::pDDBList->GetHeadPosition() : nullptr; pos;)
        if (DBObject* node = dynamic_cast<DBObject*>(DDB::pDDBList->GetNext(pos)))
            Add(node);
    g_activeIndex = this;
    m_active = true;
}

DBNameIndex::~DBNameIndex()
{
    if (m_active)
        g_activeIndex = nullptr;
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
