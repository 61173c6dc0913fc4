// The window an embedded object opens for its verbs: it shows the object or holds its editor,
// and closing it hands back to the object, which stores the changes and tells its site.
#include "EmbeddedObject.h"

namespace oleclasses {

namespace {

EmbeddedObject* ObjectOf(HWND window)
{
    return reinterpret_cast<EmbeddedObject*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        auto* object = static_cast<EmbeddedObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
        object->OnWindowCreated(window);
        return 0;
    }
    case WM_SIZE:
        if (const HWND editor = GetWindow(window, GW_CHILD))
            MoveWindow(editor, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint {};
        const HDC dc = BeginPaint(window, &paint);
        RECT client {};
        GetClientRect(window, &client);
        if (EmbeddedObject* object = ObjectOf(window))
            object->PaintWindow(dc, client);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        // The object destroys its window once it has taken what was edited there.
        if (EmbeddedObject* object = ObjectOf(window)) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            object->OnWindowClose();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int g_classUsers = 0;

} // namespace

void EmbeddedObject::PaintWindow(HDC dc, const RECT& client)
{
    if (!m_editor && m_initialised)
        Paint(dc, client);
}

bool RegisterObjectWindowClass()
{
    if (g_classUsers++ > 0)
        return true;
    WNDCLASSA windowClass {};
    windowClass.lpfnWndProc = ObjectWindowProc;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kObjectWindowClass;
    if (RegisterClassA(&windowClass))
        return true;
    --g_classUsers;
    return false;
}

void UnregisterObjectWindowClass()
{
    if (g_classUsers > 0 && --g_classUsers == 0)
        UnregisterClassA(kObjectWindowClass, nullptr);
}

} // namespace oleclasses
