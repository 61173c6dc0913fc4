// The document of one embedded object: the compound file in global memory that holds it (one
// sub-storage "Pravane_NN" per site), the host's window and callbacks, the current site and the
// site kept while an edit works on a copy.
#pragma once

#include "SimpleSite.h"

#include <jvembed32/jvembed32.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DOleDocument {
public:
    // A document with one reference: over the compound file in memory (taken over) or a new
    // one when memory is null. Null when the compound file cannot be made or opened.
    static DOleDocument* Make(HWND hostWindow, std::string hostName, HGLOBAL memory);

    DOleDocument(const DOleDocument&) = delete;
    DOleDocument& operator=(const DOleDocument&) = delete;

    // The document answers no interface; it is counted so that a site's callbacks keep it.
    HRESULT QueryInterface(REFIID riid, void** ppvObject);
    ULONG AddRef();
    ULONG Release();

    // A site over a new sub-storage, or over the next stored one; null when it cannot be made.
    ole::ComPtr<DSimpleSite> NewSite();
    ole::ComPtr<DSimpleSite> OpenSite();

    // A new object of the class, shown; editing starts.
    bool CreateFromClass(REFCLSID clsid);
    // The stored object of the next sub-storage, not shown.
    bool Load();
    // A copy of the other document's object becomes the current site.
    bool CopyFrom(DOleDocument& other);
    // With fromStorage, a site over the next stored object (nothing loaded); otherwise the
    // Insert Object dialog.
    bool Insert(bool fromStorage);
    // Edits a copy of the object with the verb, keeping the current site until it is saved.
    bool Edit(LONG verb);
    // Back to the site kept before the last edit, when there is one.
    void SwapBack();
    // Ends a pending swap (the object's window closed without saving after an edit).
    void FinishPendingSwap();
    // Closes the object without saving and releases the document.
    void ReleaseForGood();

    // The compound file as stored: a fresh document holding a copy of the object in Pravane_01;
    // nothing when the copy cannot be made. Throws the class library's OLE exception when the
    // copy's bytes cannot be reached.
    std::optional<std::vector<uint8_t>> StoredCopy();

    // What the site tells the document.
    HRESULT OnSiteSave(DSimpleSite& site);
    void OnSiteShowWindow(DSimpleSite& site, bool shown);
    void InvalidateHost() const;

    DSimpleSite* Site() const { return m_site.Get(); }
    HWND HostWindow() const { return m_hostWindow; }
    // A host window that still exists, or null.
    HWND LiveHostWindow() const;
    void SetHostWindow(HWND window) { m_hostWindow = window; }
    const std::string& HostName() const { return m_hostName; }
    void SetCallbacks(OleChangeProc change, OleEditProc edit, DWORD userData);
    const CLSID& ClassId() const { return m_clsid; }
    void SetClassId(const CLSID& clsid) { m_clsid = clsid; }
    HMENU VerbMenu() const { return m_verbMenu; }
    void SetVerbMenu(HMENU menu) { m_verbMenu = menu; }
    int StorageCount() const { return m_storageCount; }

private:
    DOleDocument(HWND hostWindow, std::string hostName);
    ~DOleDocument();
    friend struct std::default_delete<DOleDocument>;

    std::u16string NextStorageName();
    // A new site holding a copy of the source document's object, loaded and started.
    ole::ComPtr<DSimpleSite> MakeCopy(DOleDocument& source);
    // Lets go of a site made by NewSite that holds no object, and of its sub-storage.
    void AbandonNewSite(ole::ComPtr<DSimpleSite>& site);
    void ReplaceCurrentSite(ole::ComPtr<DSimpleSite> site);
    static void DropSite(ole::ComPtr<DSimpleSite>& site);
    void ReportChange() const;

    ole::ComPtr<DSimpleSite> m_site;
    ole::ComPtr<DSimpleSite> m_savedSite;
    ULONG m_refs = 1;
    int m_storageCount = 0;
    HWND m_hostWindow = nullptr;
    std::string m_hostName;
    ole::ComPtr<IStorage> m_root;
    ole::ComPtr<ILockBytes> m_lockBytes;
    OleChangeProc m_change = nullptr;
    OleEditProc m_edit = nullptr;
    DWORD m_userData = 0;
    CLSID m_clsid {};
    bool m_editing = false;
    bool m_swapPending = false;
    HMENU m_verbMenu = nullptr;
};
