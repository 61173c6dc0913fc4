// CTwain: construction, the process-wide source identity and busy marker, the protocol states
// and the triplet calls.
#include <jvimage32/Twain.h>

#include <classlib/WinApp.h>
#include <classlib/Wnd.h>
#include <pravane/kernel/Modules.h>

#include <win32/Files.h>
#include <win32/Memory.h>
#include <win32/Modules.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TW_IDENTITY g_selectedSource {};
int g_busyMarker = 1;

// A text field of an identity: at most 33 characters and a zero.
void CopyField(char (&field)[sizeof(TW_STR32)], const char* text)
{
    std::memset(field, 0, sizeof field);
    if (text)
        std::strncpy(field, text, sizeof field - 1);
}

// The ProductName of an identity from outside, cut at byte 33 so that it is always a string.
std::string BoundedName(const TW_IDENTITY& identity)
{
    return std::string(identity.ProductName, strnlen(identity.ProductName, sizeof(TW_STR32) - 1));
}

} // namespace

TW_IDENTITY& CTwain::SelectedSource()
{
    return g_selectedSource;
}

int CTwain::BusyMarker()
{
    return g_busyMarker;
}

void CTwain::SetBusyMarker(int state)
{
    g_busyMarker = state;
}

CTwain::CTwain()
{
    RegisterApp(1, 0, TWLG_USA, TWCY_USA, "<?>", "<?>", "<?>", "Quendrel Scanning Utility");
    SetState(1);
}

CTwain::CTwain(const CTwain& other)
{
    *this = other;
}

CTwain& CTwain::operator=(const CTwain& other)
{
    if (this == &other)
        return *this;
    if (m_module)
        FreeLibrary(m_module);
    m_availability = other.m_availability;
    m_entry = other.m_entry;
    // The copy holds a reference of its own on the manager, since each object unloads it.
    m_module = other.m_module ? LoadLibraryA(kernel::ModulePath(other.m_module).c_str()) : nullptr;
    m_trace = other.m_trace;
    m_state = other.m_state;
    m_savedState = other.m_savedState;
    m_appId = other.m_appId;
    m_rc = other.m_rc;
    m_ui = other.m_ui;
    m_showUI = other.m_showUI;
    m_pending = other.m_pending;
    m_defWnd = other.m_defWnd;
    m_acquiringMode = other.m_acquiringMode;
    return *this;
}

CTwain::~CTwain()
{
    // All the way down, also from a transfer: closing the manager alone fails at states 6 and 7
    // and would leave it loaded with a source open, refusing the next object's session.
    DropToState(1, nullptr);
}

void CTwain::RegisterApp(int major, int minor, int language, int country, const char* info,
    const char* manufacturer, const char* family, const char* product)
{
    m_appId = {};
    m_appId.Version.MajorNum = static_cast<TW_UINT16>(major);
    m_appId.Version.MinorNum = static_cast<TW_UINT16>(minor);
    m_appId.Version.Language = static_cast<TW_UINT16>(language);
    m_appId.Version.Country = static_cast<TW_UINT16>(country);
    CopyField(m_appId.Version.Info, info);
    m_appId.ProtocolMajor = 1;
    m_appId.ProtocolMinor = 6;
    m_appId.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyField(m_appId.Manufacturer, manufacturer);
    CopyField(m_appId.ProductFamily, family);
    CopyField(m_appId.ProductName, product);
}

int CTwain::TwainAvailable()
{
    if (m_entry)
        return 1;
    if (m_availability == 0)
        m_availability = LoadSourceManager() ? 1 : -1;
    return m_availability == 1;
}

void CTwain::SetState(TW_STATE state)
{
    m_state = state;
    StateChange(state);
}

void CTwain::SetDefWindow(CWnd* wnd)
{
    if (g_busyMarker < 4)
        m_defWnd = wnd;
}

CWnd* CTwain::DefWnd(CWnd* wnd) const
{
    if (wnd)
        return wnd;
    return m_defWnd ? m_defWnd : AfxGetMainWnd();
}

HWND CTwain::DefHwnd(CWnd* wnd) const
{
    CWnd* window = DefWnd(wnd);
    return window ? window->GetSafeHwnd() : nullptr;
}

int CTwain::LoadSourceManager()
{
    if (m_state >= 2)
        return 1;
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder)
        return 0;
    std::string path = folder;
    if (path.back() != '\\')
        path += '\\';
    path += "TWAIN_32.DLL";
    // The check asks for the file the loader would load, which need not carry this name.
    if (kernel::LibraryFileFor(path).empty())
        return 0;
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module)
        return 0;
    auto entry = reinterpret_cast<DSMENTRYPROC>(GetProcAddress(module, "DSM_Entry"));
    if (!entry) {
        FreeLibrary(module);
        return 0;
    }
    m_module = module;
    m_entry = entry;
    m_availability = 1;
    SetState(2);
    return 1;
}

int CTwain::UnloadSourceManager()
{
    m_rc = TWRC_SUCCESS;
    if (m_state == 2) {
        FreeLibrary(m_module);
        m_module = nullptr;
        m_entry = nullptr;
        SetState(1);
    }
    return m_state == 1;
}

int CTwain::OpenSourceManager(CWnd* wnd)
{
    LoadSourceManager();
    if (m_state == 2) {
        HWND parent = DefHwnd(wnd);
        SM(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);
    }
    return m_state >= 3;
}

int CTwain::CloseSourceManager(CWnd* wnd)
{
    CloseSource();
    if (m_state >= 3) {
        HWND parent = DefHwnd(wnd);
        SM(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
    }
    return m_state == 2;
}

int CTwain::OpenDefaultSource()
{
    if (m_state != 3)
        return 0;
    SM(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &g_selectedSource);
    return m_state == 4;
}

int CTwain::OpenSelectedSource()
{
    if (m_state < 3)
        OpenSourceManager(nullptr);
    if (m_state > 4)
        CloseSource();
    SM(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &g_selectedSource);
    return m_state == 4;
}

int CTwain::SelectSource(CWnd* wnd)
{
    const TW_STATE saved = m_state;
    if (!OpenSourceManager(wnd)) {
        TwainError(TWERR_OPEN_DSM);
        return 0;
    }
    const int selected = SM(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &g_selectedSource);
    DropToState(saved, wnd);
    return selected;
}

int CTwain::SetSelectedSource(const char* name, CWnd* wnd)
{
    if (!name) {
        g_selectedSource = {};
        return 0;
    }
    if (!TwainAvailable() || !OpenSourceManager(wnd))
        return 0;
    if (m_state >= 4)
        CloseSource();
    // A name that is not listed keeps the source chosen before, not the last one listed.
    const TW_IDENTITY previous = g_selectedSource;
    const std::string wanted(name, strnlen(name, sizeof(TW_STR32) - 1));
    for (unsigned msg = MSG_GETFIRST; SM(DG_CONTROL, DAT_IDENTITY, msg, &g_selectedSource); msg = MSG_GETNEXT)
        if (BoundedName(g_selectedSource) == wanted) {
            g_selectedSource.ProductName[sizeof(TW_STR32) - 1] = '\0';
            return 1;
        }
    g_selectedSource = previous;
    return 0;
}

void* CTwain::GetSourceIdList(int* count, CWnd* wnd)
{
    // One listing gives both the count and the records, so a list that changes between two
    // listings cannot outgrow the block.
    std::vector<TW_IDENTITY> sources;
    if (OpenSourceManager(wnd)) {
        TW_IDENTITY identity {};
        for (unsigned msg = MSG_GETFIRST; SM(DG_CONTROL, DAT_IDENTITY, msg, &identity); msg = MSG_GETNEXT)
            sources.push_back(identity);
    }
    if (count)
        *count = static_cast<int>(sources.size());
    HGLOBAL block = nullptr;
    if (!sources.empty()) {
        block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (sources.size() + 1) * sizeof(TW_IDENTITY));
        if (block) {
            std::memcpy(GlobalLock(block), sources.data(), sources.size() * sizeof(TW_IDENTITY));
            GlobalUnlock(block);
        }
    }
    DropToState(1, wnd);
    return block;
}

int CTwain::EnableSource(CWnd* wnd)
{
    if (m_state != 4)
        return 0;
    m_ui.ShowUI = static_cast<TW_BOOL>(m_showUI != 0);
    m_ui.ModalUI = 0;
    m_ui.hParent = HandleToULong(DefHwnd(wnd));
    DS(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &m_ui);
    return m_state == 5;
}

int CTwain::DisableSource()
{
    if (m_state == 5)
        DS(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &m_ui);
    return m_state == 4;
}

int CTwain::CloseSource()
{
    m_rc = TWRC_SUCCESS;
    if (m_state == 5)
        DisableSource();
    if (m_state == 4)
        DS(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &g_selectedSource);
    return m_state == 3;
}

int CTwain::EndXfer()
{
    // Only a transfer in progress can end: after a failed one the state is 6, where the
    // protocol has no end of transfer.
    if (m_state == 7)
        DS(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &m_pending);
    return m_state == 6 || m_state == 5;
}

int CTwain::CancelXfers()
{
    EndXfer();
    if (m_state == 6)
        DS(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &m_pending);
    return m_state == 5;
}

int CTwain::DropToState(int target, CWnd* wnd)
{
    const TW_UINT16 before = m_rc;
    int result = 1;
    while (m_state > target) {
        const TW_STATE from = m_state;
        switch (from) {
        case 7:
            result = EndXfer();
            break;
        case 6:
            result = CancelXfers();
            break;
        case 5:
            result = DisableSource();
            break;
        case 4:
            result = CloseSource();
            break;
        case 3:
            result = CloseSourceManager(wnd);
            break;
        default:
            result = UnloadSourceManager();
            break;
        }
        if (m_state == from)
            break;
    }
    if (before != TWRC_SUCCESS)
        m_rc = before;
    return result;
}

int CTwain::SM(unsigned long group, unsigned dat, unsigned msg, void* data)
{
    if (!m_entry)
        return 0;
    m_rc = m_entry(&m_appId, nullptr, static_cast<TW_UINT32>(group), static_cast<TW_UINT16>(dat),
        static_cast<TW_UINT16>(msg), data);
    if (m_rc == TWRC_SUCCESS && group == DG_CONTROL) {
        if (dat == DAT_PARENT && msg == MSG_OPENDSM)
            SetState(3);
        else if (dat == DAT_PARENT && msg == MSG_CLOSEDSM)
            SetState(2);
        else if (dat == DAT_IDENTITY && msg == MSG_OPENDS)
            SetState(4);
    }
    return m_rc == TWRC_SUCCESS;
}

int CTwain::DS(unsigned long group, unsigned dat, unsigned msg, void* data)
{
    if (!m_entry)
        return 0;
    m_rc = m_entry(&m_appId, &g_selectedSource, static_cast<TW_UINT32>(group), static_cast<TW_UINT16>(dat),
        static_cast<TW_UINT16>(msg), data);
    UpdateStateAfterDS(group, dat, msg, data);
    if (m_rc != TWRC_SUCCESS && dat != DAT_EVENT && dat != DAT_STATUS)
        ConditionCode(); // asked as the protocol expects after a failure; kept by the source
    return m_rc == TWRC_SUCCESS;
}

void CTwain::UpdateStateAfterDS(unsigned long group, unsigned dat, unsigned msg, void* data)
{
    if (group == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET) {
        SetState(m_rc == TWRC_XFERDONE || m_rc == TWRC_CANCEL ? 7 : 6);
        return;
    }
    if (m_rc != TWRC_SUCCESS || group != DG_CONTROL)
        return;
    if (dat == DAT_PENDINGXFERS && msg == MSG_RESET)
        SetState(5);
    else if (dat == DAT_PENDINGXFERS && msg == MSG_ENDXFER)
        SetState(static_cast<const TW_PENDINGXFERS*>(data)->Count != 0 ? 6 : 5);
    else if (dat == DAT_USERINTERFACE && msg == MSG_DISABLEDS)
        SetState(4);
    else if (dat == DAT_USERINTERFACE && msg == MSG_ENABLEDS)
        SetState(5);
    else if (dat == DAT_IDENTITY && msg == MSG_CLOSEDS)
        SetState(3);
}

unsigned CTwain::ConditionCode()
{
    if (m_state < 3 || !m_entry)
        return TWCC_SEQERROR;
    TW_STATUS status {};
    // Asked directly, so that the return code of the call in question stays for ResultCode.
    const TW_UINT16 rc = m_entry(
        &m_appId, m_state >= 4 ? &g_selectedSource : nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return rc == TWRC_SUCCESS ? status.ConditionCode : TWCC_BUMMER;
}
