// The OLE dialogs: Insert Object, over the allow-list of embeddable classes, and the verb menu
// of an object. The structure holds pointers, so it is the size of this process's pointers, not
// the 112 bytes of 32-bit programs; it never leaves the process.
#pragma once

#include <win32/OleView.h>
#include <win32/User.h>

// What the dialog offers (in) and what the user chose (out).
#define IOF_SHOWHELP 0x00000001L
#define IOF_SELECTCREATENEW 0x00000002L
#define IOF_SELECTCREATEFROMFILE 0x00000004L
#define IOF_CHECKLINK 0x00000008L
#define IOF_CHECKDISPLAYASICON 0x00000010L
#define IOF_CREATENEWOBJECT 0x00000020L
#define IOF_CREATEFILEOBJECT 0x00000040L
#define IOF_CREATELINKOBJECT 0x00000080L
#define IOF_DISABLELINK 0x00000100L
#define IOF_VERIFYSERVERSEXIST 0x00000200L
#define IOF_DISABLEDISPLAYASICON 0x00000400L

// Answers of the dialogs.
#define OLEUI_FALSE 0
#define OLEUI_OK 1
#define OLEUI_CANCEL 2
#define OLEUI_ERR_STANDARDMIN 100
#define OLEUI_ERR_STRUCTURESIZE 103
#define OLEUI_ERR_HWNDOWNERINVALID 106
#define OLEUI_ERR_LPSZCAPTIONINVALID 107
#define OLEUI_ERR_CBSTRUCTINCORRECT 111
#define OLEUI_IOERR_LPSZFILEINVALID (OLEUI_ERR_STANDARDMIN + 0)
#define OLEUI_IOERR_PPVOBJINVALID (OLEUI_ERR_STANDARDMIN + 2)
#define OLEUI_IOERR_LPIOLECLIENTSITEINVALID (OLEUI_ERR_STANDARDMIN + 5)
#define OLEUI_IOERR_LPISTORAGEINVALID (OLEUI_ERR_STANDARDMIN + 6)
#define OLEUI_IOERR_SCODEHASERROR (OLEUI_ERR_STANDARDMIN + 7)
#define OLEUI_IOERR_CCHFILEINVALID (OLEUI_ERR_STANDARDMIN + 10)

typedef UINT (*LPFNOLEUIHOOK)(HWND, UINT, WPARAM, LPARAM);

struct OLEUIINSERTOBJECTA {
    DWORD cbStruct;
    DWORD dwFlags;
    HWND hWndOwner;
    LPCSTR lpszCaption;
    LPFNOLEUIHOOK lpfnHook; // not called
    LPARAM lCustData;
    HINSTANCE hInstance; // templates of the caller are not used
    LPCSTR lpszTemplate;
    HRSRC hResource;
    CLSID clsid; // out: the class made
    LPSTR lpszFile; // in and out: the file of Create from File
    UINT cchFile;
    UINT cClsidExclude;
    LPCLSID lpClsidExclude;
    IID iid;
    DWORD oleRender;
    LPFORMATETC lpFormatEtc;
    IOleClientSite* lpIOleClientSite;
    IStorage* lpIStorage;
    LPVOID* ppvObj; // out: the object, through iid
    SCODE sc; // out: the failure of making the object
    HGLOBAL hMetaPict; // icons are not offered: always null
};
typedef OLEUIINSERTOBJECTA* LPOLEUIINSERTOBJECTA;
typedef OLEUIINSERTOBJECTA OLEUIINSERTOBJECT;
typedef LPOLEUIINSERTOBJECTA LPOLEUIINSERTOBJECT;

// Runs the Insert Object dialog: Create New makes an object of a class on the allow-list, Create
// from File a picture of a metafile or a note of a text file (other files are refused with a
// message) in lpIStorage, given lpIOleClientSite. OLEUI_OK when an object was made.
PLATFORM_API UINT WINAPI OleUIInsertObjectA(LPOLEUIINSERTOBJECTA lpio);
#define OleUIInsertObject OleUIInsertObjectA

// Inserts the object's verb into hMenu at position uPos as the item "<verb> <type> &Object" with
// id uIDVerbMin (each embeddable class has one verb, so *lphMenu, the popup of several, is
// null); without an object, a disabled "&Object" item. TRUE when the verb was listed.
PLATFORM_API BOOL WINAPI OleUIAddVerbMenuA(IOleObject* lpOleObj, LPCSTR lpszShortType, HMENU hMenu, UINT uPos,
    UINT uIDVerbMin, UINT uIDVerbMax, BOOL bAddConvert, UINT idConvert, HMENU* lphMenu);
#define OleUIAddVerbMenu OleUIAddVerbMenuA
