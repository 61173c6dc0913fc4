// The "Embedded objects" window: three slots drawn through GetObjectMetaFile, each object fitted
// to its slot at its own proportions.
#include "EmbeddedObjectsWindow.h"

#include "HostIds.h"

#include <jvembed32/StoredObjectFile.h>
#include <jvembed32/jvembed32.h>
#include <pravane/oleclasses/EmbeddedClasses.h>
#include <pravane/user/Guards.h>

#include <classlib/MemFile.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace host {

namespace {

constexpr char kObjectsClassName[] = "ZQEmbeddedObjects";
constexpr char kHostName[] = "zq";
constexpr int kSlotWidth = 200;
constexpr int kSlotHeight = 150;
constexpr int kSlotMargin = 16;
constexpr int kLabelHeight = 20;
// Indexed by Slot, so the labels must stay in the order of that enum; SlotCount, last in it, sizes
// the docs array and ends the painting loop.
constexpr const char* kSlotLabels[] = { "Picture", "Note", "Inserted" };
enum Slot { PictureSlot, NoteSlot, InsertedSlot, SlotCount };

constexpr char kNoteText[] = "A note embedded in the page.\r\nChoose Object > Edit Note Object to change it.";

// What the open window holds; one window at a time.
struct ObjectsWindow {
    HWND hwnd = nullptr;
    CWnd wnd; // the window as the library takes it
    // One owned document per Slot. A null entry is a slot with no object, as the Inserted slot is
    // until the first successful insert; it is still painted as an empty frame with its label.
    std::array<void*, SlotCount> docs {};

    // The documents were made with the address of wnd, so they are released while it still exists.
    // Detach then takes the handle out, so that destroying the CWnd member does not also destroy
    // the window.
    ~ObjectsWindow()
    {
        for (void* doc : docs)
            UnInitOle2(doc);
        wnd.Detach();
    }
};

// Set only once the window, both sample objects and the menu exist, and emptied on WM_NCDESTROY.
// Outside that span the window procedure passes its messages to DefWindowProcA and change
// callbacks are ignored.
std::unique_ptr<ObjectsWindow> g_objects;

// Ignores which change it was and repaints the whole window. The test matters because a callback
// can come while the objects are still being loaded, or while they are being released, when
// reset() has already cleared g_objects.
void OnObjectChanged(DWORD)
{
    if (g_objects)
        InvalidateRect(g_objects->hwnd, nullptr, TRUE);
}

// Passed wherever a document is made; nothing is done when editing ends, as repainting hangs on
// OnObjectChanged alone.
void OnEditEnded(UINT, LONG) { }

// The sample picture: a metafile of a sun over a hill (the top half of an ellipse), 240 by 160
// units.
std::vector<uint8_t> SamplePicture()
{
    const HDC recorder = CreateMetaFileA(nullptr);
    // Origin and extent are recorded with the drawing, so on playback the 240 by 160 units stretch
    // to whatever viewport DrawObject has set.
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 240, 160, nullptr);
    const HBRUSH sky = CreateSolidBrush(RGB(170, 210, 255));
    const HBRUSH sun = CreateSolidBrush(RGB(255, 200, 0));
    const HBRUSH hill = CreateSolidBrush(RGB(60, 160, 60));
    const RECT all = { 0, 0, 240, 160 };
    FillRect(recorder, &all, sky);
    HGDIOBJ previous = SelectObject(recorder, sun);
    Ellipse(recorder, 150, 20, 200, 70);
    SelectObject(recorder, hill);
    // The ellipse is centred on (120, 160), and the arc runs counterclockwise from its right end
    // to its left, which gives the top half. It reaches from -60 to 300 across, past both sides of
    // the picture.
    Pie(recorder, -60, 100, 300, 220, 300, 160, -60, 160);
    SelectObject(recorder, previous);
    const HMETAFILE metafile = CloseMetaFile(recorder);
    for (HBRUSH brush : { sky, sun, hill })
        DeleteObject(brush);
    // The first call, with no buffer, returns the size in bytes; the second fills the vector.
    std::vector<uint8_t> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(metafile);
    return bytes;
}

// A document for the window holding an object of the class with these contents.
void* MakeObject(CWnd& wnd, const CLSID& clsid, const std::vector<uint8_t>& contents)
{
    // The contents are wrapped twice, first as a stored object file and then in the form the
    // archive loader reads. An empty result from the first step gives null, which makes the
    // opening of the window fail.
    const std::optional<std::vector<uint8_t>> file = jvembed::StoredObjectFile(clsid, contents);
    if (!file)
        return nullptr;
    std::vector<uint8_t> archive = jvembed::ArchiveForm(clsid, *file);
    // The memory file reads straight from the vector's buffer, so archive must outlive both memory
    // and ar; the order of declaration sees to that.
    CMemFile memory(archive.data(), static_cast<UINT>(archive.size()));
    CArchive ar(&memory, CArchive::load);
    return OleDataSerialize(nullptr, ar, 0, &wnd, kHostName, OnObjectChanged, OnEditEnded, 0);
}

// Slot 1 starts at 16 + 1 * 216 = 232 and so covers 232 to 432 across and 16 to 166 down.
RECT SlotRect(int slot)
{
    const int left = kSlotMargin + slot * (kSlotWidth + kSlotMargin);
    return { left, kSlotMargin, left + kSlotWidth, kSlotMargin + kSlotHeight };
}

// Draws the object fitted into the slot at its own proportions, centred.
void DrawObject(HDC dc, void* doc, const RECT& slot)
{
    RECT size {};
    if (!doc || !GetObjectRect(doc, &size) || size.right <= 0 || size.bottom <= 0)
        return;
    // The smaller ratio wins, so the object fits both ways with at least 4 pixels free on each
    // side. A size of 240 by 160 gives min(192 / 240, 142 / 160) = 0.8, hence 192 by 128.
    const double scale = std::min(double(kSlotWidth - 8) / size.right, double(kSlotHeight - 8) / size.bottom);
    // At least one pixel, since a very long, thin object would otherwise round down to an extent
    // of zero.
    const int width = std::max(1, int(size.right * scale));
    const int height = std::max(1, int(size.bottom * scale));
    const int saved = SaveDC(dc);
    // An object may draw past its extent; the slot shows only what falls inside it.
    IntersectClipRect(dc, slot.left + 1, slot.top + 1, slot.right - 1, slot.bottom - 1);
    // The mode has to come first, because viewport extents are ignored in the fixed mapping modes.
    // With 192 by 128 in slot 0 the origin becomes (20, 27).
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(
        dc, (slot.left + slot.right - width) / 2, (slot.top + slot.bottom - height) / 2, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    GetObjectMetaFile(doc, dc, nullptr);
    // Undoes the clipping and the mapping together; the label and the next slot are drawn in plain
    // pixels on the same DC.
    RestoreDC(dc, saved);
}

void PaintObjects(ObjectsWindow& window)
{
    const user::PaintDC paint(window.hwnd);
    if (!paint)
        return;
    const HDC dc = paint.Get();
    SetBkMode(dc, TRANSPARENT);
    for (int slot = 0; slot < SlotCount; ++slot) {
        RECT rc = SlotRect(slot);
        FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        DrawObject(dc, window.docs[slot], rc);
        RECT label = { rc.left, rc.bottom + 4, rc.right, rc.bottom + 4 + kLabelHeight };
        DrawTextA(dc, kSlotLabels[slot], -1, &label, DT_CENTER | DT_SINGLELINE);
    }
}

// Builds the new object completely before touching the slot, so a failed or cancelled insert
// releases only the new document and leaves the earlier one showing.
void Insert(ObjectsWindow& window)
{
    void* doc = InitOle2(&window.wnd, OnObjectChanged, OnEditEnded, 0, kHostName);
    if (!doc)
        return;
    if (!CreateOLEObject(doc, &window.wnd, 0)) {
        UnInitOle2(doc);
        return;
    }
    UnInitOle2(window.docs[InsertedSlot]);
    window.docs[InsertedSlot] = doc;
    InvalidateRect(window.hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ObjectsWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null for messages sent during creation and after a failed opening, so each case tests it
    // before use.
    ObjectsWindow* window = g_objects && g_objects->hwnd == hwnd ? g_objects.get() : nullptr;
    switch (msg) {
    case WM_PAINT:
        if (window) {
            PaintObjects(*window);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (window && LOWORD(wParam) == IDM_OBJ_INSERT) {
            Insert(*window);
            return 0;
        }
        if (window && LOWORD(wParam) == ID_OLE_VERB_FIRST) {
            // The command goes to the note whatever else the window shows, since the menu was
            // built from the note's document.
            EditOLEObject(window->docs[NoteSlot], &window->wnd, OLEIVERB_PRIMARY);
            return 0;
        }
        break;
    // The last message the window gets, so nothing later needs the objects. The default handling
    // below uses only the handle, not the freed structure.
    case WM_NCDESTROY:
        if (window)
            g_objects.reset();
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HMENU MakeObjectMenu(void* note)
{
    const HMENU bar = CreateMenu();
    const HMENU object = CreatePopupMenu();
    AppendMenuA(object, MF_STRING, IDM_OBJ_INSERT, "&Insert Object...");
    AppendMenuA(object, MF_SEPARATOR, 0, nullptr);
    CreatePpMen(note, object);
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(object), "&Object");
    return bar;
}

} // namespace

HWND OpenEmbeddedObjectsWindow(HWND owner)
{
    if (g_objects) {
        BringWindowToTop(g_objects->hwnd);
        return g_objects->hwnd;
    }
    WNDCLASSA wc {};
    wc.lpfnWndProc = ObjectsWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kObjectsClassName;
    // Registration runs on the first call only, and its result is kept for every later opening.
    static const ATOM registered = RegisterClassA(&wc);
    if (!registered)
        return nullptr;
    auto window = std::make_unique<ObjectsWindow>();
    // Three slots with their margins take 3 * 216 + 16 = 664 pixels; the outer width is 680.
    const int width = SlotCount * (kSlotWidth + kSlotMargin) + kSlotMargin + 16;
    const int height = kSlotMargin + kSlotHeight + kLabelHeight + 2 * kSlotMargin + 48;
    window->hwnd = CreateWindowExA(0, kObjectsClassName, "Embedded objects", WS_OVERLAPPEDWINDOW, 60, 60,
        width, height, owner, nullptr, wc.hInstance, nullptr);
    if (!window->hwnd)
        return nullptr;
    window->wnd.Attach(window->hwnd);
    const std::string note = kNoteText;
    window->docs[PictureSlot] = MakeObject(window->wnd, oleclasses::kPictureClass, SamplePicture());
    // The range ends before the string's terminating zero, so the note holds the text alone.
    window->docs[NoteSlot] = MakeObject(window->wnd, oleclasses::kNoteClass, { note.begin(), note.end() });
    const HWND hwnd = window->hwnd;
    if (!window->docs[PictureSlot] || !window->docs[NoteSlot]) {
        // The objects are released before their window is destroyed, which is why the handle was
        // copied first. g_objects is still null here, so WM_NCDESTROY has nothing to free.
        window.reset();
        DestroyWindow(hwnd);
        return nullptr;
    }
    // From here the window owns the menu and destroys it along with itself.
    SetMenu(hwnd, MakeObjectMenu(window->docs[NoteSlot]));
    g_objects = std::move(window);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return hwnd;
}

HWND FindEmbeddedObjectsWindow()
{
    return g_objects ? g_objects->hwnd : nullptr;
}

bool IsSampleNoteOpen()
{
    // False when no window is open; otherwise only a status of exactly 1 counts as open.
    return g_objects && GetObjectStatus(g_objects->docs[NoteSlot]) == 1;
}

} // namespace host
