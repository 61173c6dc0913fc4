// The client site of one embedded object: its sub-storage in the document, the object, and what
// the object tells its container (saves, its window opening and closing, view changes).
#pragma once

#include <pravane/ole/ComObject.h>
#include <pravane/ole/ObjectIds.h>

#include <win32/Gdi.h>

#include <string_view>

class DOleDocument;

class DSimpleSite final : public ole::ComObject<IOleClientSite, IAdviseSink> {
public:
    DSimpleSite(DOleDocument& doc, ole::ComPtr<IStorage> storage);

    // Starts the object: advice, extent, host names, and its window when show is Show and the
    // document has a host window.
    enum class Show { No, Yes };
    void Initialise(Show show, std::string_view name);
    // Draws the object into the DC in a window of its extent, leaving the DC's mapping as it was.
    void Draw(HDC dc);
    void Close();
    // Closes the object, ends the advice and lets the object go.
    void Unload();
    // The object's size in screen pixels at (0, 0).
    RECT PixelRect() const;

    IOleObject* Object() const { return m_object.Get(); }
    // The slot OleCreate, OleLoad and the Insert Object dialog fill.
    ole::ComPtr<IOleObject>& ObjectSlot() { return m_object; }
    IStorage* Storage() const { return m_storage.Get(); }
    bool IsOpen() const { return m_open; }
    bool IsEditing() const { return m_editing; }
    void SetEditing(bool editing) { m_editing = editing; }

    // IOleClientSite
    HRESULT SaveObject() override;
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL fShow) override;
    HRESULT RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IAdviseSink
    void OnDataChange(FORMATETC*, STGMEDIUM*) override { }
    void OnViewChange(DWORD dwAspect, LONG lindex) override;
    void OnRename(IMoniker*) override { }
    void OnSave() override { }
    void OnClose() override { }

private:
    SIZEL ViewExtent() const;

    DOleDocument& m_doc;
    const DWORD m_aspect = DVASPECT_CONTENT;
    ole::ComPtr<IOleObject> m_object;
    ole::ComPtr<IStorage> m_storage;
    bool m_shown = false;
    bool m_open = false;
    bool m_editing = false;
    SIZEL m_extent {};
};
