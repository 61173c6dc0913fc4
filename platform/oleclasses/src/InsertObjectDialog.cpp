// OleUIInsertObjectA: Create New offers the embeddable classes on the allow-list, Create from
// File makes a picture of a metafile or a note of a text file; any other file is refused with a
// message and the dialog stays open.
#include "OleClassesIds.h"

#include <pravane/gdi/MetafileFile.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/ole/ComPtr.h>
#include <pravane/oleclasses/EmbeddedClasses.h>
#include <pravane/user/WindowProcBoundary.h>

#include <win32/Dialogs.h>
#include <win32/ObjBase.h>
#include <win32/OleDlg.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace oleclasses {

namespace {

using FileBytes = std::vector<uint8_t>;

// Files past this size are not read into an object.
constexpr DWORD kLargestFile = 64u << 20;
constexpr CLSID kOfferedClasses[] = { kPictureClass, kNoteClass };
constexpr DWORD kContentsStreamMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

struct InsertDialog {
    LPOLEUIINSERTOBJECTA io;
    std::vector<CLSID> classes; // in the list's order
};

std::string LoadText(UINT id)
{
    char text[256] = {};
    LoadStringA(kernel::ThisModule(), id, text, sizeof text);
    return text;
}

bool OnAllowList(REFCLSID clsid)
{
    ole::ComPtr<IClassFactory> factory;
    return SUCCEEDED(CoGetClassObject(
        clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)));
}

bool Excluded(const OLEUIINSERTOBJECTA& io, REFCLSID clsid)
{
    for (UINT i = 0; io.lpClsidExclude && i < io.cClsidExclude; ++i) {
        if (io.lpClsidExclude[i] == clsid)
            return true;
    }
    return false;
}

// The whole file, or nothing when it cannot be read or is larger than an object may be.
std::optional<FileBytes> ReadWholeFile(const std::string& path)
{
    const HANDLE file
        = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<FileBytes> bytes;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    if (size != INVALID_FILE_SIZE && high == 0 && size <= kLargestFile) {
        FileBytes data(size);
        DWORD read = 0;
        if (size == 0 || (ReadFile(file, data.data(), size, &read, nullptr) && read == size))
            bytes = std::move(data);
    }
    CloseHandle(file);
    return bytes;
}

// Text a note takes: no zero bytes and no control characters but tabs, line and page breaks.
bool IsText(const FileBytes& bytes)
{
    for (const uint8_t b : bytes) {
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f')
            return false;
    }
    return true;
}

// An object of the class from the file's bytes, loaded from the storage as a stored one would be.
HRESULT LoadFromBytes(const OLEUIINSERTOBJECTA& io, REFCLSID clsid, const FileBytes& bytes)
{
    IStorage* storage = io.lpIStorage;
    if (const HRESULT hr = WriteClassStg(storage, clsid); FAILED(hr))
        return hr;
    ole::ComPtr<IStream> stream;
    if (const HRESULT hr
        = storage->CreateStream(u"CONTENTS", kContentsStreamMode | STGM_CREATE, 0, 0, &stream);
        FAILED(hr))
        return hr;
    ULONG written = 0;
    if (const HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        FAILED(hr))
        return hr;
    stream.Reset();
    return OleLoad(storage, io.iid, io.lpIOleClientSite, io.ppvObj);
}

// Makes the object of the file: a picture when the picture takes the bytes, else a note when they
// are text. False, with a message and nothing left in the storage, for any other file.
bool CreateFromFile(HWND dialog, InsertDialog& state, const std::string& path)
{
    OLEUIINSERTOBJECTA& io = *state.io;
    const std::optional<FileBytes> bytes = ReadWholeFile(path);
    if (!bytes) {
        MessageBoxA(
            dialog, LoadText(IDS_IO_FILE_UNREADABLE).c_str(), io.lpszCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!(io.dwFlags & IOF_CREATEFILEOBJECT))
        return true;
    // A metafile file may state a size past its end; the picture keeps the metafile stating its
    // own, behind the placeable header that gives the picture its size when the file has one.
    HRESULT hr = E_FAIL;
    if (const std::optional<FileBytes> metafile = gdi::PlacedWmfOfFile(std::as_bytes(std::span(*bytes))))
        hr = LoadFromBytes(io, kPictureClass, *metafile);
    CLSID made = kPictureClass;
    if (FAILED(hr) && IsText(*bytes)) {
        hr = LoadFromBytes(io, kNoteClass, *bytes);
        made = kNoteClass;
    }
    if (FAILED(hr)) {
        io.lpIStorage->DestroyElement(u"CONTENTS");
        io.sc = hr;
        MessageBoxA(
            dialog, LoadText(IDS_IO_FILE_REFUSED).c_str(), io.lpszCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    io.clsid = made;
    return true;
}

bool CreateNew(HWND dialog, InsertDialog& state, int selection)
{
    OLEUIINSERTOBJECTA& io = *state.io;
    if (selection < 0 || static_cast<size_t>(selection) >= state.classes.size())
        return false;
    io.clsid = state.classes[static_cast<size_t>(selection)];
    if (!(io.dwFlags & IOF_CREATENEWOBJECT))
        return true;
    io.sc = OleCreate(
        io.clsid, io.iid, io.oleRender, io.lpFormatEtc, io.lpIOleClientSite, io.lpIStorage, io.ppvObj);
    if (FAILED(io.sc)) {
        MessageBoxA(
            dialog, LoadText(IDS_IO_CREATE_FAILED).c_str(), io.lpszCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool FromFileChosen(HWND dialog)
{
    return IsDlgButtonChecked(dialog, IDC_IO_CREATEFROMFILE) == BST_CHECKED;
}

// One choice shows the class list, the other the file name, in the same place.
void ShowChoice(HWND dialog)
{
    const bool fromFile = FromFileChosen(dialog);
    ShowWindow(GetDlgItem(dialog, IDC_IO_TYPELABEL), fromFile ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_IO_OBJECTTYPELIST), fromFile ? SW_HIDE : SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_IO_FILELABEL), fromFile ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_IO_FILE), fromFile ? SW_SHOW : SW_HIDE);
}

void OnInitDialog(HWND dialog, InsertDialog& state)
{
    const OLEUIINSERTOBJECTA& io = *state.io;
    SetWindowTextA(dialog, io.lpszCaption);
    const HWND list = GetDlgItem(dialog, IDC_IO_OBJECTTYPELIST);
    for (const CLSID& clsid : kOfferedClasses) {
        if (OnAllowList(clsid) && !Excluded(io, clsid)) {
            state.classes.push_back(clsid);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EmbeddedClassName(clsid)));
        }
    }
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SetDlgItemTextA(dialog, IDC_IO_FILE, io.lpszFile);
    const bool fromFile = (io.dwFlags & IOF_SELECTCREATEFROMFILE) != 0;
    CheckRadioButton(
        dialog, IDC_IO_CREATENEW, IDC_IO_CREATEFROMFILE, fromFile ? IDC_IO_CREATEFROMFILE : IDC_IO_CREATENEW);
    ShowChoice(dialog);
}

void OnOk(HWND dialog, InsertDialog& state)
{
    OLEUIINSERTOBJECTA& io = *state.io;
    const bool fromFile = FromFileChosen(dialog);
    bool made = false;
    if (fromFile) {
        std::string path(io.cchFile, '\0');
        GetDlgItemTextA(dialog, IDC_IO_FILE, path.data(), static_cast<int>(io.cchFile));
        path.resize(path.find('\0'));
        path.copy(io.lpszFile, io.cchFile - 1);
        io.lpszFile[std::min<size_t>(path.size(), io.cchFile - 1)] = '\0';
        made = !path.empty() && CreateFromFile(dialog, state, path);
    } else {
        const int selection
            = static_cast<int>(SendDlgItemMessageA(dialog, IDC_IO_OBJECTTYPELIST, LB_GETCURSEL, 0, 0));
        made = CreateNew(dialog, state, selection);
    }
    if (!made)
        return;
    io.dwFlags &= ~(IOF_SELECTCREATENEW | IOF_SELECTCREATEFROMFILE);
    io.dwFlags |= fromFile ? IOF_SELECTCREATEFROMFILE : IOF_SELECTCREATENEW;
    io.sc = S_OK;
    EndDialog(dialog, OLEUI_OK);
}

INT_PTR CALLBACK InsertObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(message, [&]() -> LRESULT {
        if (message == WM_INITDIALOG) {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            OnInitDialog(dialog, *reinterpret_cast<InsertDialog*>(lParam));
            return TRUE;
        }
        auto* state = reinterpret_cast<InsertDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (message != WM_COMMAND || !state)
            return FALSE;
        switch (LOWORD(wParam)) {
        case IDC_IO_CREATENEW:
        case IDC_IO_CREATEFROMFILE:
            CheckRadioButton(dialog, IDC_IO_CREATENEW, IDC_IO_CREATEFROMFILE, LOWORD(wParam));
            ShowChoice(dialog);
            return TRUE;
        case IDC_IO_OBJECTTYPELIST:
            if (HIWORD(wParam) == LBN_DBLCLK)
                OnOk(dialog, *state);
            return TRUE;
        case IDOK:
            OnOk(dialog, *state);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, OLEUI_CANCEL);
            return TRUE;
        }
        return FALSE;
    });
}

UINT CheckArguments(const OLEUIINSERTOBJECTA& io)
{
    if (io.hWndOwner && !IsWindow(io.hWndOwner))
        return OLEUI_ERR_HWNDOWNERINVALID;
    if (!io.lpszFile)
        return OLEUI_IOERR_LPSZFILEINVALID;
    if (io.cchFile == 0)
        return OLEUI_IOERR_CCHFILEINVALID;
    if (io.dwFlags & (IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT)) {
        if (!io.lpIStorage)
            return OLEUI_IOERR_LPISTORAGEINVALID;
        if (!io.ppvObj)
            return OLEUI_IOERR_PPVOBJINVALID;
    }
    return OLEUI_OK;
}

UINT RunInsertObject(LPOLEUIINSERTOBJECTA lpio)
{
    if (!lpio)
        return OLEUI_ERR_STRUCTURESIZE;
    if (lpio->cbStruct != sizeof(OLEUIINSERTOBJECTA))
        return OLEUI_ERR_CBSTRUCTINCORRECT;
    if (const UINT problem = CheckArguments(*lpio); problem != OLEUI_OK)
        return problem;
    const std::string defaultCaption = LoadText(IDS_IO_CAPTION);
    OLEUIINSERTOBJECTA io = *lpio;
    if (!io.lpszCaption)
        io.lpszCaption = defaultCaption.c_str();
    io.sc = S_OK;
    InsertDialog state { &io, {} };
    const INT_PTR result = DialogBoxParamA(kernel::ThisModule(), MAKEINTRESOURCEA(IDD_INSERTOBJECT),
        io.hWndOwner, InsertObjectProc, reinterpret_cast<LPARAM>(&state));
    io.lpszCaption = lpio->lpszCaption;
    *lpio = io;
    return result == OLEUI_OK ? OLEUI_OK : result == -1 ? OLEUI_FALSE : OLEUI_CANCEL;
}

} // namespace

} // namespace oleclasses

UINT WINAPI OleUIInsertObjectA(LPOLEUIINSERTOBJECTA lpio)
{
    return kernel::ExportBoundary(
        static_cast<UINT>(OLEUI_FALSE), [&] { return oleclasses::RunInsertObject(lpio); });
}
