// The note's own window: opened by the verbs, and closing it after an edit stores the note
// through the site before the site hears the window went.
#include "EmbeddedTestKit.h"

namespace {

using namespace embedtest;
using oleclasses::kNoteClass;

// The editor in the object's open window.
HWND OpenEditor()
{
    const HWND window = FindWindowA("PravaneEmbeddedObject", nullptr);
    return window ? GetWindow(window, GW_CHILD) : nullptr;
}

struct CloseCase {
    const char* name;
    std::string before;
    const char* typed; // null: nothing typed
    bool byCloseCall; // Close(OLECLOSE_NOSAVE) rather than the window's close box
    std::vector<std::string> events;
    std::string stored;
};

TEST_F(EmbeddedClassTest, NoteWindowStoresEditsWhenItCloses)
{
    const CloseCase cases[] = {
        { "edited", "old text", "new text", false, { "show", "view", "save", "hide" }, "new text" },
        { "unchanged", "old text", nullptr, false, { "show", "hide" }, "old text" },
        // The editor shows the text up to the zero byte; the rest is kept.
        { "unchanged past a zero", std::string("shown\0kept", 10), nullptr, false, { "show", "hide" },
            std::string("shown\0kept", 10) },
        { "closed without saving", "old text", "lost text", true, { "show", "hide", "closed" }, "old text" },
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_log->events.clear();
        ole::ComPtr<IStorage> storage
            = StoredObject(u"Note", kNoteClass, Bytes(c.before.begin(), c.before.end()));
        ole::ComPtr<IOleObject> object = Load(storage.Get());
        ASSERT_TRUE(object);
        object.As<IViewObject2>()->SetAdvise(DVASPECT_CONTENT, 0, m_log.Get());
        ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, m_log.Get(), -1, nullptr, nullptr), S_OK);
        const HWND editor = OpenEditor();
        ASSERT_TRUE(editor);
        if (c.typed)
            SetWindowTextA(editor, c.typed);
        if (c.byCloseCall)
            EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
        else
            SendMessageA(GetParent(editor), WM_CLOSE, 0, 0);
        EXPECT_EQ(m_log->events, c.events);
        EXPECT_FALSE(OpenEditor());
        ASSERT_EQ(OleSave(object.As<IPersistStorage>().Get(), storage.Get(), TRUE), S_OK);
        const std::optional<Bytes> stored = stgtest::ReadStream(storage.Get(), u"CONTENTS");
        ASSERT_TRUE(stored);
        EXPECT_EQ(std::string(stored->begin(), stored->end()), c.stored);
        object.As<IViewObject2>()->SetAdvise(DVASPECT_CONTENT, 0, nullptr);
        object.Reset();
        storage.Reset();
        m_root->DestroyElement(u"Note");
    }
}

// The window keeps the object alive while it is open; a second verb reuses it.
TEST_F(EmbeddedClassTest, OpenWindowHoldsTheObject)
{
    ole::ComPtr<IStorage> storage = StoredObject(u"Note", kNoteClass, {});
    ole::ComPtr<IOleObject> object = Load(storage.Get());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr, -1, nullptr, nullptr), S_OK);
    const HWND editor = OpenEditor();
    EXPECT_EQ(object->DoVerb(OLEIVERB_OPEN, nullptr, nullptr, -1, nullptr, nullptr), S_OK);
    EXPECT_EQ(OpenEditor(), editor);
    EXPECT_EQ(object->DoVerb(-7, nullptr, nullptr, -1, nullptr, nullptr), E_NOTIMPL);
    IOleObject* raw = object.Detach();
    EXPECT_GT(raw->Release(), 0u); // the window's reference
    SendMessageA(GetParent(editor), WM_CLOSE, 0, 0);
    EXPECT_FALSE(OpenEditor());
    EXPECT_EQ(m_log->events, (std::vector<std::string> { "show", "hide" }));
}

} // namespace
