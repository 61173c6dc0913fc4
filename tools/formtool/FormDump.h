// What `formtool dump` prints of a form: the settings, each wrapper with its field, the
// controls a page shows for them (one line each, in the form the page check reads back), and
// the class counters.
#pragma once

#include "FormDocument.h"

#include <string>

namespace formtool {

std::string DumpForm(const FormDocument& form);

// One control as a page shows it: tab-separated tag, type, name, value, checked, size,
// maxlength, rows, cols, multiple and options ("value=label" with "*" when selected, joined
// by "|"), each empty where the control has no such attribute.
std::string ControlLine(DR_FrmFldPrp& wrapper);

} // namespace formtool
