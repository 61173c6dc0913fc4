// The table of open handles per file and the share-mode rules between them.
#include "ShareModes.h"

#include <win32/Files.h>

#include <algorithm>
#include <vector>

namespace kernel {

namespace {

struct OpenHandle {
    OpenFiles::Ticket ticket;
    FileId id;
    DWORD access;
    DWORD share;
};

std::recursive_mutex g_mutex;
std::vector<OpenHandle> g_handles; // few at a time; a scan is cheaper than a map
OpenFiles::Ticket g_nextTicket = 1;

// One side of the rule: what `access` asks must be granted by the other handle's `share`.
bool Grants(DWORD access, DWORD share)
{
    if ((access & GENERIC_READ) && !(share & FILE_SHARE_READ))
        return false;
    if ((access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE))
        return false;
    return true;
}

// A handle that neither reads nor writes (an attribute query) takes part in no share check.
bool ClaimsAccess(DWORD access)
{
    return access & (GENERIC_READ | GENERIC_WRITE);
}

} // namespace

std::unique_lock<std::recursive_mutex> OpenFiles::Lock()
{
    return std::unique_lock(g_mutex);
}

bool OpenFiles::Permits(FileId id, DWORD access, DWORD share)
{
    if (!ClaimsAccess(access))
        return true;
    return std::ranges::all_of(g_handles, [&](const OpenHandle& open) {
        return open.id != id || !ClaimsAccess(open.access)
            || (Grants(access, open.share) && Grants(open.access, share));
    });
}

bool OpenFiles::PermitsDelete(FileId id)
{
    return std::ranges::all_of(g_handles, [&](const OpenHandle& open) {
        return open.id != id || !ClaimsAccess(open.access) || (open.share & FILE_SHARE_DELETE);
    });
}

OpenFiles::Ticket OpenFiles::Add(FileId id, DWORD access, DWORD share)
{
    Ticket ticket = g_nextTicket++;
    g_handles.push_back(OpenHandle { ticket, id, access, share });
    return ticket;
}

void OpenFiles::Remove(Ticket ticket)
{
    std::lock_guard lock(g_mutex);
    std::erase_if(g_handles, [&](const OpenHandle& open) { return open.ticket == ticket; });
}

} // namespace kernel
