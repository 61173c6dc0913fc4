// ChooseColorA: the modal colour dialog. The standard template or the caller's, a hook that
// sees every message first, basic and custom colours, and, fully open, the spectrum, the
// lightness bar and the hue, saturation, lightness and red, green, blue fields.
#include <win32/CommDlg.h>

#include "ColorSpace.h"
#include "CommDlgIds.h"
#include "ExtendedError.h"
#include "Templates.h"

#include <pravane/gdi/Guards.h>
#include <pravane/gdi/Rects.h>
#include <pravane/kernel/ExportBoundary.h>
#include <pravane/kernel/Modules.h>
#include <pravane/user/WindowProcBoundary.h>
#include <win32/Resources.h>
#include <windows.h>

#include <array>
#include <cstdio>

namespace commdlg {

namespace {

constexpr int kBasicColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
constexpr int kCustomCount = 16;
constexpr int kBandHeight = 4;
constexpr char kColorStateProperty[] = "ComDlgColorState";
constexpr char kFullWidthProperty[] = "ComDlgFullWidth";

// Eight hues in five lightnesses, then a row of greys from black to white.
const std::array<COLORREF, kBasicColumns * kBasicRows>& BasicColors()
{
    static const auto colors = [] {
        std::array<COLORREF, kBasicColumns * kBasicRows> table {};
        const int hues[kBasicColumns] = { 0, 20, 40, 80, 120, 140, 160, 200 };
        const int lums[kBasicRows - 1] = { 200, 160, 120, 80, 40 };
        for (int row = 0; row < kBasicRows - 1; ++row)
            for (int column = 0; column < kBasicColumns; ++column)
                table[row * kBasicColumns + column] = HlsToRgb(Hls { hues[column], lums[row], 240 });
        for (int column = 0; column < kBasicColumns; ++column)
            table[(kBasicRows - 1) * kBasicColumns + column] = HlsToRgb(Hls { 0, column * 240 / 7, 0 });
        return table;
    }();
    return colors;
}

struct DialogState {
    CHOOSECOLORA* cc = nullptr;
    COLORREF current = 0;
    Hls hls {};
    std::array<COLORREF, kCustomCount> custom {};
    int nextCustom = 0;
    bool updatingFields = false;
};

DialogState* StateOf(HWND hwnd)
{
    return static_cast<DialogState*>(GetPropA(hwnd, kColorStateProperty));
}

void FillColor(HDC hdc, const RECT& rc, COLORREF color)
{
    gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(hdc, &rc, brush.Get());
}

// The cell of a grid of `columns` x `rows` in `area`, with a margin between cells.
RECT CellRect(const RECT& area, int columns, int rows, int index)
{
    const int width = (gdi::Width(area)) / columns;
    const int height = (gdi::Height(area)) / rows;
    const int column = index % columns, row = index / columns;
    return RECT { area.left + column * width + 2, area.top + row * height + 2,
        area.left + (column + 1) * width - 2, area.top + (row + 1) * height - 2 };
}

void DrawGrid(HDC hdc, const RECT& area, int columns, int rows, const COLORREF* colors, COLORREF current)
{
    FillColor(hdc, area, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < columns * rows; ++i) {
        const RECT cell = CellRect(area, columns, rows, i);
        if (colors[i] == current)
            FillColor(hdc, gdi::Inflate(cell, 2, 2), GetSysColor(COLOR_WINDOWTEXT));
        FillColor(hdc, cell, GetSysColor(COLOR_BTNSHADOW));
        FillColor(hdc, gdi::Inflate(cell, -1, -1), colors[i]);
    }
}

// Hue across and saturation up, at the middle lightness, in small blocks.
void DrawSpectrum(HDC hdc, const RECT& area, const Hls& marker)
{
    const int width = gdi::Width(area), height = gdi::Height(area);
    if (width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; y += kBandHeight)
        for (int x = 0; x < width; x += kBandHeight) {
            const Hls hls { x * 239 / width, 120, 240 - y * 240 / height };
            FillColor(hdc,
                RECT { area.left + x, area.top + y, area.left + std::min(x + kBandHeight, width),
                    area.top + std::min(y + kBandHeight, height) },
                HlsToRgb(hls));
        }
    const int mx = area.left + marker.hue * width / 240,
              my = area.top + (240 - marker.sat) * (height - 1) / 240;
    FillColor(hdc, RECT { mx - 4, my, mx + 5, my + 1 }, 0);
    FillColor(hdc, RECT { mx, my - 4, mx + 1, my + 5 }, 0);
}

// Lightness from white at the top to black, for the current hue and saturation.
void DrawLumBar(HDC hdc, const RECT& area, const Hls& hls)
{
    const int height = gdi::Height(area);
    for (int y = 0; y < height; y += kBandHeight)
        FillColor(hdc,
            RECT { area.left, area.top + y, area.right, area.top + std::min(y + kBandHeight, height) },
            HlsToRgb(Hls { hls.hue, 240 - y * 240 / std::max(height, 1), hls.sat }));
}

void Redraw(HWND hwnd, int id)
{
    if (HWND control = GetDlgItem(hwnd, id))
        InvalidateRect(control, nullptr, FALSE);
}

void ShowFields(HWND hwnd, DialogState& state)
{
    state.updatingFields = true;
    const int values[]
        = { state.hls.hue, state.hls.sat, state.hls.lum, static_cast<int>(state.current & 0xFF),
              static_cast<int>(state.current >> 8 & 0xFF), static_cast<int>(state.current >> 16 & 0xFF) };
    for (int i = 0; i < 6; ++i)
        SetDlgItemInt(hwnd, COLOR_HUE + i, static_cast<UINT>(values[i]), FALSE);
    state.updatingFields = false;
    for (int id : { COLOR_CURRENT, COLOR_LUMSCROLL, COLOR_RAINBOW, COLOR_BOX1, COLOR_CUSTOM1 })
        Redraw(hwnd, id);
}

void SetCurrent(HWND hwnd, DialogState& state, COLORREF color)
{
    state.current = color & 0xFFFFFF;
    state.hls = RgbToHls(state.current);
    ShowFields(hwnd, state);
}

void SetHls(HWND hwnd, DialogState& state, Hls hls)
{
    state.hls = hls;
    state.current = HlsToRgb(hls);
    ShowFields(hwnd, state);
}

// A field edited by the user: the other system of fields follows.
void FieldChanged(HWND hwnd, DialogState& state, int id)
{
    if (state.updatingFields)
        return;
    BOOL ok = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(hwnd, id, &ok, FALSE));
    if (!ok)
        return;
    const int limit = id >= COLOR_RED ? 255 : (id == COLOR_HUE ? 239 : 240);
    const int clamped = std::min(value, limit);
    if (id >= COLOR_RED) {
        const int shift = 8 * (id - COLOR_RED);
        const COLORREF color = (state.current & ~(0xFFu << shift)) | static_cast<COLORREF>(clamped) << shift;
        state.current = color;
        state.hls = RgbToHls(color);
    } else {
        Hls hls = state.hls;
        (id == COLOR_HUE ? hls.hue : id == COLOR_SAT ? hls.sat : hls.lum) = clamped;
        state.hls = hls;
        state.current = HlsToRgb(hls);
    }
    state.updatingFields = true;
    const int others[]
        = { state.hls.hue, state.hls.sat, state.hls.lum, static_cast<int>(state.current & 0xFF),
              static_cast<int>(state.current >> 8 & 0xFF), static_cast<int>(state.current >> 16 & 0xFF) };
    for (int i = 0; i < 6; ++i)
        if (COLOR_HUE + i != id)
            SetDlgItemInt(hwnd, COLOR_HUE + i, static_cast<UINT>(others[i]), FALSE);
    state.updatingFields = false;
    for (int idRedraw : { COLOR_CURRENT, COLOR_LUMSCROLL, COLOR_RAINBOW })
        Redraw(hwnd, idRedraw);
}

// Where the cursor is in a control's client area.
POINT CursorIn(HWND control)
{
    POINT pt {};
    GetCursorPos(&pt);
    ScreenToClient(control, &pt);
    return pt;
}

int CellAt(HWND control, int columns, int rows)
{
    RECT area;
    GetClientRect(control, &area);
    const POINT pt = CursorIn(control);
    const int width = std::max<int>((gdi::Width(area)) / columns, 1);
    const int height = std::max<int>((gdi::Height(area)) / rows, 1);
    const int column = pt.x / width, row = pt.y / height;
    if (pt.x < 0 || pt.y < 0 || column >= columns || row >= rows)
        return -1;
    return row * columns + column;
}

void Clicked(HWND hwnd, DialogState& state, int id)
{
    HWND control = GetDlgItem(hwnd, id);
    RECT area;
    GetClientRect(control, &area);
    const POINT pt = CursorIn(control);
    if (id == COLOR_BOX1) {
        if (const int cell = CellAt(control, kBasicColumns, kBasicRows); cell >= 0)
            SetCurrent(hwnd, state, BasicColors()[cell]);
    } else if (id == COLOR_CUSTOM1) {
        if (const int cell = CellAt(control, kBasicColumns, kCustomRows); cell >= 0) {
            state.nextCustom = cell;
            SetCurrent(hwnd, state, state.custom[cell]);
        }
    } else if (id == COLOR_RAINBOW && area.right > 0 && area.bottom > 0) {
        SetHls(hwnd, state,
            Hls { std::clamp<int>(pt.x * 239 / area.right, 0, 239), state.hls.lum,
                std::clamp<int>(240 - pt.y * 240 / area.bottom, 0, 240) });
    } else if (id == COLOR_LUMSCROLL && area.bottom > 0) {
        SetHls(hwnd, state,
            Hls { state.hls.hue, std::clamp<int>(240 - pt.y * 240 / area.bottom, 0, 240), state.hls.sat });
    }
}

// Until the dialog is opened fully it ends where the column of "Define Custom Colors" ends;
// its full width waits in a window property.
void ShowFullOpen(HWND hwnd, bool full)
{
    HWND mix = GetDlgItem(hwnd, COLOR_MIX);
    if (!mix)
        return;
    EnableWindow(mix, !full);
    RECT window, left;
    GetWindowRect(hwnd, &window);
    GetWindowRect(mix, &left);
    LONG width = left.right + 8 - window.left;
    if (full)
        width = static_cast<LONG>(reinterpret_cast<INT_PTR>(GetPropA(hwnd, kFullWidthProperty)));
    else
        SetPropA(
            hwnd, kFullWidthProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(gdi::Width(window))));
    if (width > 0)
        SetWindowPos(hwnd, nullptr, 0, 0, width, gdi::Height(window), SWP_NOMOVE | SWP_NOZORDER);
}

BOOL OnInitDialog(HWND hwnd, CHOOSECOLORA* cc)
{
    auto* state = new DialogState;
    state->cc = cc;
    if (cc->lpCustColors)
        std::copy_n(cc->lpCustColors, kCustomCount, state->custom.begin());
    SetPropA(hwnd, kColorStateProperty, state);
    SetCurrent(hwnd, *state, (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0);
    if (cc->Flags & CC_PREVENTFULLOPEN)
        if (HWND mix = GetDlgItem(hwnd, COLOR_MIX))
            EnableWindow(mix, FALSE);
    if (!(cc->Flags & CC_FULLOPEN))
        ShowFullOpen(hwnd, false);
    return TRUE;
}

void DrawControl(DialogState& state, const DRAWITEMSTRUCT& dis)
{
    const RECT& rc = dis.rcItem;
    switch (dis.CtlID) {
    case COLOR_BOX1:
        DrawGrid(dis.hDC, rc, kBasicColumns, kBasicRows, BasicColors().data(), state.current);
        break;
    case COLOR_CUSTOM1:
        DrawGrid(dis.hDC, rc, kBasicColumns, kCustomRows, state.custom.data(), state.current);
        break;
    case COLOR_RAINBOW:
        DrawSpectrum(dis.hDC, rc, state.hls);
        break;
    case COLOR_LUMSCROLL:
        DrawLumBar(dis.hDC, rc, state.hls);
        break;
    case COLOR_CURRENT:
        FillColor(dis.hDC, rc, state.current);
        break;
    }
}

void EndWith(HWND hwnd, DialogState& state, int result)
{
    if (result == IDOK) {
        state.cc->rgbResult = state.current;
        if (state.cc->lpCustColors)
            std::copy(state.custom.begin(), state.custom.end(), state.cc->lpCustColors);
    }
    EndDialog(hwnd, result);
}

INT_PTR HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = StateOf(hwnd);
    CHOOSECOLORA* cc
        = message == WM_INITDIALOG ? reinterpret_cast<CHOOSECOLORA*>(lParam) : (state ? state->cc : nullptr);
    // The hook sees every message first, after the dialog's own setup for WM_INITDIALOG, and a
    // non-zero answer keeps the dialog's own handling away.
    const LPCCHOOKPROC hook = cc && (cc->Flags & CC_ENABLEHOOK) ? cc->lpfnHook : nullptr;
    if (message == WM_INITDIALOG) {
        const BOOL focus = OnInitDialog(hwnd, cc);
        return hook ? static_cast<INT_PTR>(hook(hwnd, message, wParam, lParam)) : focus;
    }
    if (hook) {
        if (const UINT_PTR answer = hook(hwnd, message, wParam, lParam))
            return static_cast<INT_PTR>(answer);
        state = StateOf(hwnd); // the hook may have ended the dialog
    }
    if (!state)
        return FALSE;
    switch (message) {
    case WM_DRAWITEM:
        DrawControl(*state, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id >= COLOR_HUE && id <= COLOR_BLUE && code == EN_CHANGE)
            FieldChanged(hwnd, *state, id);
        else if ((id == COLOR_BOX1 || id == COLOR_CUSTOM1 || id == COLOR_RAINBOW || id == COLOR_LUMSCROLL)
            && code == STN_CLICKED)
            Clicked(hwnd, *state, id);
        else if (id == COLOR_MIX && code == BN_CLICKED)
            ShowFullOpen(hwnd, true);
        else if (id == COLOR_ADD && code == BN_CLICKED) {
            state->custom[state->nextCustom] = state->current;
            state->nextCustom = (state->nextCustom + 1) % kCustomCount;
            Redraw(hwnd, COLOR_CUSTOM1);
        } else if (id == IDOK || id == IDCANCEL)
            EndWith(hwnd, *state, id);
        return TRUE;
    }
    case WM_DESTROY:
        RemovePropA(hwnd, kFullWidthProperty);
        delete static_cast<DialogState*>(RemovePropA(hwnd, kColorStateProperty));
        return FALSE;
    }
    return FALSE;
}

INT_PTR CALLBACK ColorDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::WindowProcBoundary(
        message, [&]() -> LRESULT { return HandleMessage(hwnd, message, wParam, lParam); });
}

BOOL RunColorDialog(LPCHOOSECOLORA lpcc)
{
    SetExtendedError(0);
    if (!lpcc || lpcc->lStructSize != sizeof(CHOOSECOLORA)) {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    HINSTANCE module = kernel::ThisModule();
    LPCSTR name = MAKEINTRESOURCEA(IDD_CHOOSECOLOR);
    if (lpcc->Flags & CC_ENABLETEMPLATE) {
        module = reinterpret_cast<HINSTANCE>(lpcc->hInstance);
        name = lpcc->lpTemplateName;
    }
    LPCDLGTEMPLATEA dialogTemplate = FindTemplate(module, name);
    if (!dialogTemplate) {
        SetExtendedError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    const INT_PTR result = DialogBoxIndirectParamA(
        module, dialogTemplate, lpcc->hwndOwner, ColorDialogProc, reinterpret_cast<LPARAM>(lpcc));
    if (result == -1)
        SetExtendedError(CDERR_DIALOGFAILURE);
    return result == IDOK;
}

} // namespace

} // namespace commdlg

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA lpcc)
{
    return kernel::ExportBoundary(FALSE, [&] { return commdlg::RunColorDialog(lpcc); });
}
