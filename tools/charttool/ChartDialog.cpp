// The properties dialog is run modally; a script of the testkit takes its picture once it is up
// and presses Cancel, so the chart is left as it was.
#include "ChartDialog.h"

#include <jvchart/Chart.h>

#include <testkit/ModalScript.h>
#include <testkit/Pictures.h>
#include <testkit/Pump.h>

#include <windows.h>

namespace charttool {

std::string WriteDialogPicture(DChart& chart, int tab, const std::string& pngPath)
{
    bool shown = false;
    bool saved = false;
    testkit::ModalScript script;
    script.Then([&](user::ModalLoop& loop) {
        testkit::PumpMessages();
        shown = true;
        saved = testkit::SaveScreenshot(loop.Window(), pngPath);
    });
    script.Click(IDCANCEL);
    chart.EditProp(tab);
    testkit::PumpMessages();
    if (!shown)
        return "the dialog did not open";
    if (!saved)
        return "the picture could not be written";
    return {};
}

} // namespace charttool
