// DColorLib: the colour generator: its fields, arrows, modes, the Generate command and the
// preview bar.
#include <zqcolor/ColorLib.h>

#include "ColorIds.h"
#include "LibraryEditor.h"
#include "LibraryModule.h"

#include <jv32/Drawing.h>
#include <pravane/gdi/Guards.h>
#include <pravane/user/Guards.h>
#include <win32/CommCtrl.h>
#include <windows.h>

#include <algorithm>
#include <array>

using zqcolor::EditResult;

namespace {

constexpr int kFirst[] = { IDC_COLORGEN_FIRST_RED, IDC_COLORGEN_FIRST_GREEN, IDC_COLORGEN_FIRST_BLUE };
constexpr int kLast[] = { IDC_COLORGEN_LAST_RED, IDC_COLORGEN_LAST_GREEN, IDC_COLORGEN_LAST_BLUE };
constexpr int kMinCount = 2;
constexpr int kMaxCount = 256;

} // namespace

void DColorLib::OnChangeColorgenField(UINT nID)
{
    const int value = static_cast<int>(GetDlgItemInt(nID, nullptr, TRUE));
    const int limited = std::clamp(value, 0, 255);
    if (limited != value)
        SetFieldValue(static_cast<int>(nID), limited);
    DrawColorBar();
}

void DColorLib::OnChangeColorgenTextnumber()
{
    DrawColorBar();
}

void DColorLib::OnDeltaposColorgenSpin(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    const int field = static_cast<int>(nID) - 1; // each arrow follows its field
    int value = FieldValue(field);
    if (change->iDelta == -1 && value < 255)
        ++value;
    else if (change->iDelta == 1 && value > 0)
        --value;
    SetFieldValue(field, value);
    DrawColorBar();
    *pResult = 0;
}

void DColorLib::OnDeltaposColorgenSpinnumber(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    int count = FieldValue(IDC_COLORGEN_COUNT);
    if (change->iDelta == -1 && count < kMaxCount)
        ++count;
    else if (change->iDelta == 1 && count > kMinCount)
        --count;
    SetFieldValue(IDC_COLORGEN_COUNT, count);
    DrawColorBar();
    *pResult = 0;
}

void DColorLib::OnColorgenFirst()
{
    const int source = m_bRGB ? COLOR_RED : COLOR_HUE;
    for (int i = 0; i < 3; ++i)
        SetFieldValue(kFirst[i], FieldValue(source + i));
    DrawColorBar();
}

void DColorLib::OnColorgenLast()
{
    const int source = m_bRGB ? COLOR_RED : COLOR_HUE;
    for (int i = 0; i < 3; ++i)
        SetFieldValue(kLast[i], FieldValue(source + i));
    DrawColorBar();
}

void DColorLib::OnColorgenRgb()
{
    if (!m_bRGB) {
        m_bRGB = 1;
        for (const int* fields : { kFirst, kLast }) {
            const DWORD hls = static_cast<DWORD>(
                FieldValue(fields[0]) | FieldValue(fields[2]) << 8 | FieldValue(fields[1]) << 16);
            const COLORREF color = HLStoRGB(hls);
            SetFieldValue(fields[0], static_cast<int>(color & 0xFF));
            SetFieldValue(fields[1], static_cast<int>(color >> 8 & 0xFF));
            SetFieldValue(fields[2], static_cast<int>(color >> 16 & 0xFF));
        }
        SetDlgItemText(IDC_COLORGEN_LABEL1, zqcolor::g_module.String(IDS_COLOR_RED));
        SetDlgItemText(IDC_COLORGEN_LABEL2, zqcolor::g_module.String(IDS_COLOR_GREEN));
        SetDlgItemText(IDC_COLORGEN_LABEL3, zqcolor::g_module.String(IDS_COLOR_BLUE));
    }
    DrawColorBar();
}

void DColorLib::OnColorgenHls()
{
    if (m_bRGB) {
        m_bRGB = 0;
        for (const int* fields : { kFirst, kLast }) {
            const COLORREF color = static_cast<COLORREF>(
                FieldValue(fields[0]) | FieldValue(fields[1]) << 8 | FieldValue(fields[2]) << 16);
            const DWORD hls = RGBtoHLS(color);
            SetFieldValue(fields[0], static_cast<int>(hls & 0xFF));
            SetFieldValue(fields[1], static_cast<int>(hls >> 16 & 0xFF));
            SetFieldValue(fields[2], static_cast<int>(hls >> 8 & 0xFF));
        }
        SetDlgItemText(IDC_COLORGEN_LABEL1, zqcolor::g_module.String(IDS_COLOR_HUE));
        SetDlgItemText(IDC_COLORGEN_LABEL2, zqcolor::g_module.String(IDS_COLOR_SAT));
        SetDlgItemText(IDC_COLORGEN_LABEL3, zqcolor::g_module.String(IDS_COLOR_LUM));
    }
    DrawColorBar();
}

void DColorLib::OnColorgenGenerate()
{
    const int library = EditableLibrary();
    if (library < 0)
        return;
    const int count = static_cast<int>(GetDlgItemInt(IDC_COLORGEN_COUNT, nullptr, TRUE));
    if (count < kMinCount || count > kMaxCount) {
        Refuse(IDS_COLOR_BAD_COUNT, IDS_COLOR_ERROR);
        return;
    }
    const std::array<int, 3> first { FieldValue(kFirst[0]), FieldValue(kFirst[1]), FieldValue(kFirst[2]) };
    const std::array<int, 3> last { FieldValue(kLast[0]), FieldValue(kLast[1]), FieldValue(kLast[2]) };
    const zqcolor::ColorList colors = zqcolor::InterpolateColors(
        first, last, count, m_bRGB ? zqcolor::GeneratorMode::Rgb : zqcolor::GeneratorMode::Hls);
    const int position = std::max(Position(), 0);
    if (m_Palette.Model().Insert(library, position, colors) == EditResult::Full) {
        Refuse(IDS_COLOR_LIBRARY_FULL, IDS_COLOR_ERROR);
        return;
    }
    Refilled(position);
}

void DColorLib::DrawColorBar()
{
    if (!m_stcColorBar.m_hWnd)
        return;
    user::WindowDC dc(m_stcColorBar.m_hWnd);
    if (!dc.Get())
        return;
    CRect client;
    m_stcColorBar.GetClientRect(&client);
    const int width = client.Width();
    if (width <= 0)
        return;
    const int count = std::clamp(static_cast<int>(GetDlgItemInt(IDC_COLORGEN_COUNT, nullptr, TRUE)),
        kMinCount, std::max(width, kMinCount));
    const std::array<int, 3> first { FieldValue(kFirst[0]), FieldValue(kFirst[1]), FieldValue(kFirst[2]) };
    const std::array<int, 3> last { FieldValue(kLast[0]), FieldValue(kLast[1]), FieldValue(kLast[2]) };
    const zqcolor::ColorList colors = zqcolor::InterpolateColors(
        first, last, count, m_bRGB ? zqcolor::GeneratorMode::Rgb : zqcolor::GeneratorMode::Hls);
    const float band = static_cast<float>(width) / static_cast<float>(count);
    float left = 0.0f;
    for (int j = 0; j < count; ++j) {
        const float right = left + band;
        gdi::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colors[j]));
        gdi::GdiObject<HBRUSH> brush(CreateSolidBrush(colors[j]));
        gdi::ScopedSelect selectPen(dc.Get(), pen.Get());
        gdi::ScopedSelect selectBrush(dc.Get(), brush.Get());
        Rectangle(dc.Get(), static_cast<int>(left + 0.5f), 0, static_cast<int>(right + 0.5f), client.bottom);
        left = right;
    }
}

HBRUSH DColorLib::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    DrawColorBar();
    return CColorDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
