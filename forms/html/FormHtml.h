// The HTML of a form as a host writes it from the field wrappers' accessors: the form element
// with the remote CGI settings, then one control per field. Names, values and labels are
// escaped; the extra attributes go into the tag as the user typed them.
#pragma once

#include <jvcgi32/DR_FrmFldPrp.h>

#include <string>
#include <string_view>
#include <vector>

namespace formhtml {

struct FormAction {
    std::string url;
    std::string method; // "POST" or "GET"
    std::string encoding;
};

struct FormControl {
    DR_FrmFldPrp* wrapper; // not owned
    std::string extraAttributes;
};

// One control's tag(s); empty for a wrapper without a field.
std::string ControlHtml(const FormControl& control);

// A whole page in the ANSI code page 1252 holding the form.
std::string FormPage(
    std::string_view title, const FormAction& action, const std::vector<FormControl>& controls);

} // namespace formhtml
