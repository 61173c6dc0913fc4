// The source manager's session with one application: the protocol states 2 to 7, the listed
// sources, the default source and the open one. Triplets out of sequence are refused with
// TWRC_FAILURE and TWCC_SEQERROR before they reach a source.
#pragma once

#include "SourceList.h"

#include <twain/TwainProtocol.h>

#include <optional>
#include <string>
#include <vector>

namespace twain {

class SourceManager {
public:
    static SourceManager& Instance();

    TW_UINT16 Entry(
        pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    // Keeps `condition` for the next status query and answers TWRC_FAILURE.
    TW_UINT16 Fail(TW_UINT16 condition);

private:
    TW_UINT16 ManagerTriplet(pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 IdentityTriplet(pTW_IDENTITY origin, TW_UINT16 msg, pTW_IDENTITY identity);
    TW_UINT16 SourceTriplet(
        pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    // Whether a triplet to the open source is allowed in the current state.
    bool InSequence(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) const;
    void AfterSourceTriplet(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16 rc);

    TW_UINT16 OpenSource(pTW_IDENTITY origin, pTW_IDENTITY identity);
    TW_UINT16 CloseSource(pTW_IDENTITY origin);
    TW_UINT16 UserSelect(pTW_IDENTITY identity);
    void Relist();
    std::optional<size_t> DefaultIndex();
    std::optional<size_t> FindById(TW_UINT32 id);
    std::optional<size_t> FindByName(const std::string& name);
    TW_UINT32 IdFor(const ListedSource& source);

    int m_state = 2;
    TW_UINT16 m_condition = TWCC_SUCCESS;
    TW_UINT32 m_appId = 0;
    HWND m_parent = nullptr;
    std::vector<ListedSource> m_sources;
    std::vector<std::string> m_idKeys; // a source's Id is its key's position + 1
    size_t m_cursor = 0;
    bool m_listed = false;
    std::optional<ListedSource> m_open;
};

} // namespace twain
