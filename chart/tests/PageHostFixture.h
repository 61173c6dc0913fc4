// A stand-in for the properties dialog that holds the chart pages: a visible top-level window
// with a working model and a preview chart, which records the commands the pages send it and
// counts the refreshes they ask for.
#pragma once

#include <jvchart/Chart.h>
#include <jvchart/ChartPageHost.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Wnd.h>
#include <testkit/Pump.h>
#include <testkit/Recorder.h>
#include <testkit/TempFolderTest.h>
#include <win32/CommCtrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagetest {

class TestPageHost : public CWnd, public DChartPageHost {
public:
    ChartData m_working;
    DChart m_preview;
    std::vector<int> m_commands; // IDOK and IDCANCEL as they arrived
    int m_refreshes = 0;
    BOOL m_bPreviewShown = TRUE;

    explicit TestPageHost(const ChartData& model)
        : m_working(model)
        , m_preview(&model)
    {
    }

    bool Open()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Chart pages", WS_POPUP | WS_CAPTION | WS_VISIBLE,
            CRect(0, 0, 560, 400), nullptr, 0);
    }

    ChartData& WorkingModel() override { return m_working; }
    DChart& PreviewChart() override { return m_preview; }
    void Refresh() override
    {
        ++m_refreshes;
        m_preview.m_Data = m_working;
        m_preview.UpdateChartData();
    }
    BOOL IsPreviewShown() const override { return m_bPreviewShown; }
    CWnd* HostWindow() override { return this; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            m_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

// The class library's wrapper of a control the test reaches by handle: the dialog's own when it
// keeps one, else one attached for as long as this object lives.
template <class Control>
class Borrowed {
public:
    explicit Borrowed(HWND hwnd)
        : m_owned(dynamic_cast<Control*>(CWnd::FromHandlePermanent(hwnd)))
    {
        if (!m_owned)
            m_control.Attach(hwnd);
    }
    ~Borrowed()
    {
        if (!m_owned)
            m_control.Detach();
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    Control* operator->() { return m_owned ? m_owned : &m_control; }

private:
    Control* m_owned; // the dialog's wrapper, or null
    Control m_control;
};

// A scratch folder for the positions the dialogs keep, and no windows left behind.
class PageTest : public testkit::TempFolderTest {
protected:
    void TearDown() override
    {
        usertest::ResetWindows();
        TempFolderTest::TearDown();
    }
};

// A model of `type` and subtype with `series` x `categories` values (row r, column c holds
// 10 * (r + 1) + c + 1), series labelled "S1".., categories "C1"...
inline ChartData ModelOf(DCHARTTYPE type, int grtp, int series, int categories)
{
    ChartData model;
    model.type = type;
    model.grtp = grtp;
    model.cols = series;
    model.rows = categories;
    model.ResizeData(categories, series);
    model.m_ColLabels.assign(static_cast<size_t>(series), CString());
    model.m_RowLabels.assign(static_cast<size_t>(categories), CString());
    model.m_Colors.assign(static_cast<size_t>(series), DColorItem(RGB(0, 0, 255), 0));
    model.m_Series.assign(static_cast<size_t>(series), jvchart::NewSeriesRecord());
    for (int c = 0; c < series; ++c)
        model.m_ColLabels[static_cast<size_t>(c)] = ("S" + std::to_string(c + 1)).c_str();
    for (int r = 0; r < categories; ++r) {
        model.m_RowLabels[static_cast<size_t>(r)] = ("C" + std::to_string(r + 1)).c_str();
        for (int c = 0; c < series; ++c)
            model.SetData(r, c, 10.0 * (r + 1) + c + 1);
    }
    return model;
}

} // namespace pagetest
