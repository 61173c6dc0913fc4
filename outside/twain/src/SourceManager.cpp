// The source manager's session: the state machine, listing, opening and passing triplets on.
#include "SourceManager.h"

#include "SelectDialog.h"

#include <pravane/kernel/Paths.h>

#include <win32/Files.h>
#include <win32/Profiles.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace twain {

namespace {

// Runs a TWAIN session for the application. Entry sends a triplet either to ManagerTriplet, which
// opens and closes the manager and lists, selects and opens sources, or to SourceTriplet, which
// passes it to the open source. Both depend on m_state: 2 manager closed, 3 manager open, 4 source
// open, 5 enabled, 6 transfer ready, 7 transfer made but not ended. InSequence checks the state
// before a source is called, and AfterSourceTriplet moves it on by the result.
constexpr TW_UINT32 kFirstAppId = 1;
constexpr const char* kProfileFile = "twain_32.ini";
constexpr const char* kProfileSection = "Default Source";
constexpr const char* kProfileKey = "ProductName";

std::string SourceFolder()
{
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    // For a buffer that is too small the call returns the size it needs, so a length of sizeof
    // folder or more means the text is not usable.
    if (length == 0 || length >= sizeof folder)
        return {};
    return kernel::ResolvePath(std::string(folder) + "\\twain_32");
}

// One line per triplet in the file PRAVANE_TWAIN_TRACE names, for tests and for finding
// protocol faults: "group/dat/msg -> rc cc".
void Trace(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 rc, TW_UINT16 condition)
{
    const char* path = std::getenv("PRAVANE_TWAIN_TRACE");
    if (!path || !*path)
        return;
    // Opened and closed for each line, so the trace is complete up to the last finished call even
    // if the process dies.
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%u/%#06x/%#06x -> %u %u\n", dg, dat, msg, rc, condition);
        std::fclose(file);
    }
}

} // namespace

SourceManager& SourceManager::Instance()
{
    static SourceManager manager;
    return manager;
}

TW_UINT16 SourceManager::Fail(TW_UINT16 condition)
{
    m_condition = condition;
    return TWRC_FAILURE;
}

TW_UINT16 SourceManager::Entry(
    pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    // A status query reports the condition of the call before it; every other call starts clean.
    if (dat != DAT_STATUS)
        m_condition = TWCC_SUCCESS;
    TW_UINT16 rc;
    // Identity triplets are the manager's even with a destination; when their data is null, the
    // destination serves as the identity.
    if (!origin)
        rc = Fail(TWCC_BADPROTOCOL);
    else if (!dest || (dg == DG_CONTROL && dat == DAT_IDENTITY))
        rc = ManagerTriplet(origin, dg, dat, msg, dest && !data ? dest : data);
    else
        rc = SourceTriplet(origin, dest, dg, dat, msg, data);
    Trace(dg, dat, msg, rc, m_condition);
    return rc;
}

TW_UINT16 SourceManager::ManagerTriplet(
    pTW_IDENTITY origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    if (dg != DG_CONTROL)
        return Fail(TWCC_BADPROTOCOL);
    switch (dat) {
    case DAT_PARENT:
        if (msg == MSG_OPENDSM) {
            if (m_state != 2)
                return Fail(TWCC_SEQERROR);
            // data points to the window handle and is not the handle itself; without it the
            // selection dialog has no parent.
            m_parent = data ? *static_cast<HWND*>(data) : nullptr;
            origin->Id = m_appId = kFirstAppId;
            // Makes the first use of the list in this session scan the folder again.
            m_listed = false;
            m_state = 3;
            return TWRC_SUCCESS;
        }
        if (msg == MSG_CLOSEDSM) {
            if (m_state != 3)
                return Fail(TWCC_SEQERROR);
            // No source is open in state 3, so dropping the list gives up the manager's last
            // references to the modules.
            m_sources.clear();
            m_listed = false;
            m_state = 2;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    case DAT_IDENTITY:
        if (m_state < 3)
            return Fail(TWCC_SEQERROR);
        if (!data)
            return Fail(TWCC_BADVALUE);
        return IdentityTriplet(origin, msg, static_cast<pTW_IDENTITY>(data));
    case DAT_STATUS:
        if (msg != MSG_GET || !data)
            return Fail(TWCC_BADPROTOCOL);
        static_cast<TW_STATUS*>(data)->ConditionCode = m_condition;
        static_cast<TW_STATUS*>(data)->Reserved = 0;
        return TWRC_SUCCESS;
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 SourceManager::IdentityTriplet(pTW_IDENTITY origin, TW_UINT16 msg, pTW_IDENTITY identity)
{
    switch (msg) {
    case MSG_GETFIRST:
        // Scans the folder, then goes on as MSG_GETNEXT from position 0, so an empty folder gives
        // TWRC_ENDOFLIST at once.
        Relist();
        m_cursor = 0;
        [[fallthrough]];
    case MSG_GETNEXT:
        if (!m_listed)
            return Fail(TWCC_SEQERROR);
        if (m_cursor >= m_sources.size())
            return TWRC_ENDOFLIST;
        *identity = m_sources[m_cursor++].identity;
        return TWRC_SUCCESS;
    case MSG_GETDEFAULT: {
        const std::optional<size_t> index = DefaultIndex();
        if (!index)
            return Fail(TWCC_NODS);
        *identity = m_sources[*index].identity;
        return TWRC_SUCCESS;
    }
    case MSG_USERSELECT:
        if (m_state != 3)
            return Fail(TWCC_SEQERROR);
        return UserSelect(identity);
    case MSG_OPENDS:
        if (m_state != 3)
            return Fail(TWCC_SEQERROR);
        return OpenSource(origin, identity);
    case MSG_CLOSEDS:
        if (m_state != 4)
            return Fail(TWCC_SEQERROR);
        return CloseSource(origin);
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

void SourceManager::Relist()
{
    // A source that is open stays loaded while the list is replaced, since m_open holds its own
    // reference to the module.
    m_sources = ListSources(SourceFolder());
    for (ListedSource& source : m_sources)
        source.identity.Id = IdFor(source);
    m_listed = true;
}

// Keeps a source's Id the same from one listing to the next. The key is module path and product
// name, and its position in m_idKeys plus 2 is the Id: the first key gets 2, the second 3.
// Removing or reordering keys would give Ids the application holds to other sources.
TW_UINT32 SourceManager::IdFor(const ListedSource& source)
{
    const std::string key = source.module->Path() + '\n' + ProductNameOf(source.identity);
    for (size_t i = 0; i < m_idKeys.size(); ++i)
        if (m_idKeys[i] == key)
            return static_cast<TW_UINT32>(i + 2); // 1 is the application's
    m_idKeys.push_back(key);
    return static_cast<TW_UINT32>(m_idKeys.size() + 1);
}

std::optional<size_t> SourceManager::FindById(TW_UINT32 id)
{
    // An Id of 0 means that none was assigned and matches nothing, so OpenSource goes on to the
    // name.
    for (size_t i = 0; id != 0 && i < m_sources.size(); ++i)
        if (m_sources[i].identity.Id == id)
            return i;
    return std::nullopt;
}

std::optional<size_t> SourceManager::FindByName(const std::string& name)
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (ProductNameOf(m_sources[i].identity) == name)
            return i;
    return std::nullopt;
}

std::optional<size_t> SourceManager::DefaultIndex()
{
    if (!m_listed)
        Relist();
    if (m_sources.empty())
        return std::nullopt;
    // A name may fill all 34 bytes of its field, so the buffer has one more for the terminator.
    char saved[sizeof(TW_STR32) + 1] = {};
    GetPrivateProfileStringA(kProfileSection, kProfileKey, "", saved, sizeof saved, kProfileFile);
    // A saved name that no listed source has falls back to the first source; the check for an
    // empty list makes position 0 valid.
    return FindByName(saved).value_or(0);
}

TW_UINT16 SourceManager::UserSelect(pTW_IDENTITY identity)
{
    const std::optional<size_t> current = DefaultIndex();
    if (!current)
        return Fail(TWCC_NODS);
    // Built in the order of m_sources, so the position the dialog returns fits both lists.
    std::vector<std::string> names;
    for (const ListedSource& source : m_sources)
        names.push_back(ProductNameOf(source.identity));
    const std::optional<size_t> chosen = RunSelectDialog(m_parent, names, *current);
    if (!chosen)
        return TWRC_CANCEL;
    *identity = m_sources[*chosen].identity;
    // DefaultIndex reads this name back, which makes the choice the default from now on; a
    // cancelled dialog leaves it as it was.
    WritePrivateProfileStringA(kProfileSection, kProfileKey, names[*chosen].c_str(), kProfileFile);
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::OpenSource(pTW_IDENTITY origin, pTW_IDENTITY identity)
{
    if (!m_listed)
        Relist();
    // An empty ProductName asks for the default source.
    const std::string name = ProductNameOf(*identity);
    std::optional<size_t> index = FindById(identity->Id);
    if (!index)
        index = name.empty() ? DefaultIndex() : FindByName(name);
    if (!index)
        return Fail(TWCC_NODS);
    // A copy with its own reference to the module, so a later Relist cannot unload it while it is
    // open.
    ListedSource source = m_sources[*index];
    // The source may rewrite the identity while opening, so it gets a copy; if it refuses, the
    // caller's identity and m_open stay untouched.
    TW_IDENTITY opened = source.identity;
    const TW_UINT16 rc = source.module->Call(origin, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &opened);
    if (rc != TWRC_SUCCESS)
        return Fail(TWCC_OPERATIONERROR);
    // The manager's Id goes back over whatever the source wrote, because SourceTriplet recognises
    // the open source by it.
    opened.Id = source.identity.Id;
    source.identity = opened;
    *identity = opened;
    m_open = source;
    m_state = 4;
    return TWRC_SUCCESS;
}

TW_UINT16 SourceManager::CloseSource(pTW_IDENTITY origin)
{
    // Has to come before the reset, which may drop the last reference and unload the module. The
    // source's answer is not looked at, so the session returns to state 3 in either case.
    m_open->module->Call(origin, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_open->identity);
    m_open.reset();
    m_state = 3;
    return TWRC_SUCCESS;
}

bool SourceManager::InSequence(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) const
{
    const int s = m_state;
    if (dg == DG_IMAGE) {
        // State 7 is excluded: a transfer must be ended with MSG_ENDXFER before the next one
        // starts.
        if (dat == DAT_IMAGENATIVEXFER)
            return s == 6;
        if (dat == DAT_IMAGEINFO)
            return s == 6 || s == 7;
        return s >= 4;
    }
    switch (dat) {
    case DAT_USERINTERFACE:
        // In states 6 and 7 disabling is refused until MSG_ENDXFER or MSG_RESET has brought the
        // session back to 5.
        return (msg == MSG_ENABLEDS && s == 4) || (msg == MSG_DISABLEDS && s == 5);
    case DAT_EVENT:
        return s >= 5;
    case DAT_CAPABILITY:
        // Values can change only before the source is enabled, but can be read whenever it is
        // open.
        return msg == MSG_SET || msg == MSG_RESET ? s == 4 : s >= 4;
    case DAT_PENDINGXFERS:
        if (msg == MSG_ENDXFER)
            return s == 7;
        if (msg == MSG_RESET)
            return s == 6;
        return s >= 4;
    default:
        return s >= 4;
    }
}

// Calls the source only when one is open, the destination names it and the state allows the
// triplet. A failure of the source itself leaves m_condition at TWCC_SUCCESS, so the status query
// after it reaches the source.
TW_UINT16 SourceManager::SourceTriplet(
    pTW_IDENTITY origin, pTW_IDENTITY dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data)
{
    // The manager answers for the call it refused itself, and when no source is open.
    if (dg == DG_CONTROL && dat == DAT_STATUS && (m_condition != TWCC_SUCCESS || !m_open))
        return ManagerTriplet(origin, dg, dat, msg, data);
    if (!m_open)
        return Fail(TWCC_SEQERROR);
    if (dest->Id != m_open->identity.Id)
        return Fail(TWCC_BADDEST);
    if (!InSequence(dg, dat, msg))
        return Fail(TWCC_SEQERROR);
    const TW_UINT16 rc = m_open->module->Call(origin, dg, dat, msg, data);
    AfterSourceTriplet(dg, dat, msg, data, rc);
    return rc;
}

void SourceManager::AfterSourceTriplet(
    TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16 rc)
{
    if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER) {
        // A cancelled transfer also has to be ended, so it enters state 7 too; a failed one stays
        // in 6 and can be tried again.
        if (rc == TWRC_XFERDONE || rc == TWRC_CANCEL)
            m_state = 7;
        return;
    }
    if (dat == DAT_EVENT) {
        const auto* event = static_cast<const TW_EVENT*>(data);
        // Limited to state 5, so a repeated ready event cannot pull a session in state 7 back to
        // 6.
        if (rc == TWRC_DSEVENT && event && event->TWMessage == MSG_XFERREADY && m_state == 5)
            m_state = 6;
        return;
    }
    // Transfers and events come first because the results that matter there are not TWRC_SUCCESS;
    // from here on only success moves the state.
    if (rc != TWRC_SUCCESS)
        return;
    // InSequence let through only enable and disable, so what is not MSG_ENABLEDS is the disable.
    // After MSG_ENDXFER a Count of 2 returns to state 6 for the next image, and a Count of 0 to
    // state 5.
    if (dat == DAT_USERINTERFACE)
        m_state = msg == MSG_ENABLEDS ? 5 : 4;
    else if (dat == DAT_PENDINGXFERS && msg == MSG_ENDXFER)
        m_state = data && static_cast<const TW_PENDINGXFERS*>(data)->Count != 0 ? 6 : 5;
    else if (dat == DAT_PENDINGXFERS && msg == MSG_RESET)
        m_state = 5;
}

} // namespace twain
