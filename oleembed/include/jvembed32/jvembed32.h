// The embedding library's exports: the host's whole interface to embedded objects. The host
// keeps one opaque document pointer per embedded object and passes its window and two callbacks;
// the library makes, edits, draws, copies, stores and restores the object through it.
#pragma once

#include <jvembed32/Export.h>

#include <chunkio32/DRIFF.h>
#include <classlib/Afx.h>

class DSimpleSite;

// Called when the embedded object changed: after its window saved it, and at once for an object
// inserted from a file.
typedef void (*OleChangeProc)(DWORD dwUserData);
// Called with (user data, 0) after a save that ends an edit.
typedef void (*OleEditProc)(UINT nUserData, LONG lParam);

// The first command id of the verbs CreatePpMen appends.
#define ID_OLE_VERB_FIRST 48971

// A new empty document for the window; null for a null window.
JVEMBED32_API void* InitOle2(
    CWnd* pHostWnd, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData, const char* pszHostName);
// Inserts an object: with bFromStorage, a site over the object already stored in the document
// (nothing loaded, no dialog); otherwise through the Insert Object dialog.
JVEMBED32_API BOOL CreateOLEObject(void* pDoc, CWnd* pHostWnd, UINT bFromStorage);
// A new document for the window holding a new, shown object of class clsid.
JVEMBED32_API BOOL CreateOLEFromEmpty(CWnd* pHostWnd, void*& pDoc, OleChangeProc pfnChange,
    OleEditProc pfnEdit, DWORD dwUserData, const char* pszHostName, GUID clsid);
// Starts a site's object: advice, extent, host names, and its window when bShow.
JVEMBED32_API void InitObject(int bShow, const char* pszName, DSimpleSite* pSite);
// Opens a copy of the object with the verb; the original is kept until the copy is saved.
JVEMBED32_API BOOL EditOLEObject(void* pDoc, CWnd* pHostWnd, LONG nVerb);
// Appends the object's verbs to the menu, from ID_OLE_VERB_FIRST.
JVEMBED32_API void CreatePpMen(void* pDoc, HMENU hMenu);
// The object's size in screen pixels, at (0, 0).
JVEMBED32_API BOOL GetObjectRect(void* pDoc, RECT* pRect);
// Draws the object into the DC in a window of its HIMETRIC extent; pRect is not used.
JVEMBED32_API void GetObjectMetaFile(void* pDoc, HDC hDC, CRect* pRect);
// 1 while the object's own window is open.
JVEMBED32_API DWORD GetObjectStatus(void* pDoc);
// Returns to the object as it was before the last edit.
JVEMBED32_API void SwapDoc(void* pDoc);
// A new document without a window holding a copy of the object.
JVEMBED32_API void* DuplicateOLEObject(
    void* pDoc, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData);
// Block "OLEC": the object's class id.
JVEMBED32_API BOOL SaveCLSID(void* pDoc, DRIFF& riff);
// Block "OLED": a compound file holding a copy of the object in Pravane_01.
JVEMBED32_API BOOL SaveRIFF(void* pDoc, DRIFF& riff);
// Reads block "OLEC" into clsid.
JVEMBED32_API BOOL OpenCLSID(DRIFF& riff, GUID& clsid);
// A document restored from block "OLED", its object loaded.
JVEMBED32_API BOOL OpenRIFF(DRIFF& riff, const char* pszHostName, void*& pDoc, GUID clsid,
    OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData);
// Stores the object (class id, u32 byte count, compound file) and answers null, or loads one and
// answers its document.
JVEMBED32_API void* OleDataSerialize(void* pDoc, CArchive& ar, UINT nUnused, CWnd* pHostWnd,
    const char* pszHostName, OleChangeProc pfnChange, OleEditProc pfnEdit, DWORD dwUserData);
// Closes the object without saving; the document keeps it.
JVEMBED32_API BOOL DeleteOLEObject(void* pDoc);
// Closes the object without saving and lets the document go.
JVEMBED32_API BOOL UnInitOle2(void* pDoc);
