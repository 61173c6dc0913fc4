// While a document's database nodes are read, parents are looked up by name once per node:
// an index of the nodes answers those lookups as the search from the tail would, without
// walking the list each time. It lives for one read and follows the nodes appended meanwhile.
#pragma once

#include <jvcgi32/DDB.h>

#include <string>
#include <unordered_map>

namespace jvcgi32 {

class DBNameIndex {
public:
    // Indexes DDB::pDDBList and answers the searches until destroyed; an index already active
    // stays the one in use.
    DBNameIndex();
    ~DBNameIndex();
    DBNameIndex(const DBNameIndex&) = delete;
    DBNameIndex& operator=(const DBNameIndex&) = delete;

    static DBNameIndex* Active();
    // A node just appended to DDB::pDDBList: it wins over earlier nodes of its name.
    static void Added(DBObject* node);

    DBObject* FindNode(const char* name, int level) const;
    // A table by "database.table" or a field by "database.table.field".
    DBObject* FindPath(const char* path, int level) const;

private:
    void Add(DBObject* node);

    std::unordered_map<std::string, DBObject*> m_byName[3];
    std::unordered_map<std::string, DBObject*> m_byPath[3];
    bool m_active = false;
};

} // namespace jvcgi32
