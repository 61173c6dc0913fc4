// The form's HTML, written from the field wrappers' accessors.
#include "FormHtml.h"

#include <jvcgi32/HtmlEscape.h>

namespace formhtml {

namespace {

// Starts with a space so that calls can be chained straight after a tag name or another attribute.
// Only the value is escaped; the name goes in as given, so callers pass literals.
std::string Attribute(const char* name, std::string_view value)
{
    return std::string(" ") + name + "=\"" + jvcgi32::HtmlEscape(value) + "\"";
}

// Digits need no escaping: Number("size", 20) gives a space and then size="20".
std::string Number(const char* name, unsigned value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// The separating space is added only when there is text, so a control without extras closes right
// after its last attribute.
std::string Extra(const FormControl& control)
{
    return control.extraAttributes.empty() ? std::string() : " " + control.extraAttributes;
}

} // namespace

std::string ControlHtml(const FormControl& control)
{
    DR_FrmFldPrp& w = *control.wrapper;
    // Checked before the other accessors are called; the empty result makes FormPage leave the
    // control out.
    if (!w.GetField())
        return {};
    const std::string name = Attribute("name", std::string(w.GetName()));
    // Item 0 stands for the whole value of a single-valued field; the list cases below read each
    // item's value by its own index instead.
    const std::string value = Attribute("value", std::string(w.GetValue(0)));
    switch (w.GetFieldType()) {
    case R_FF_TEXTLINE:
        return std::string("<input type=\"") + (w.GetInpMode() == R_INP_PASSWORD ? "password" : "text") + "\""
            + name + value + Number("size", w.GetHSize()) + Number("maxlength", w.GetTxtMaxLng())
            + Extra(control) + ">";
    case R_FF_PUSHBUTTON:
        return std::string("<input type=\"") + (w.GetButtonType() == R_BUT_RESET ? "reset" : "submit") + "\""
            + name + value + Extra(control) + ">";
    case R_FF_CHECKBOX:
    case R_FF_RADIOBUTTON:
        return std::string("<input type=\"") + (w.GetFieldType() == R_FF_CHECKBOX ? "checkbox" : "radio")
            + "\"" + name + value + (w.GetCheckState() == R_CHECKED ? " checked" : "") + Extra(control) + ">";
    case R_FF_HIDDEN:
        return "<input type=\"hidden\"" + name + value + Extra(control) + ">";
    case R_FF_IMAGE:
        // The field's name doubles as the alternative text, and no value is written.
        return "<input type=\"image\"" + name + Attribute("alt", std::string(w.GetName())) + Extra(control)
            + ">";
    case R_FF_TEXTBOX:
        // A textarea has no value attribute: its text is the element's content, escaped so that
        // markup in it stays text.
        return "<textarea" + name + Number("cols", w.GetHSize()) + Number("rows", w.GetVSize())
            + Extra(control) + ">" + jvcgi32::HtmlEscape(std::string(w.GetValue(0))) + "</textarea>";
    case R_FF_LISTBOX:
    case R_FF_COMBOBOX: {
        const bool listBox = w.GetFieldType() == R_FF_LISTBOX;
        // A combo box is fixed at size 1 without "multiple", which browsers show as a drop-down;
        // only a list box takes its height and multiple selection from the field.
        std::string html = "<select" + name + Number("size", listBox ? w.GetVSize() : 1u)
            + (listBox && w.IsMultSelect() ? " multiple" : "") + Extra(control) + ">";
        for (int i = 0; i < w.GetNumberOfItems(); ++i)
            html += "\n<option" + Attribute("value", std::string(w.GetValue(i)))
                + (w.GetItemState(i) == R_ITEM_SELECTED ? " selected" : "") + ">"
                + jvcgi32::HtmlEscape(std::string(w.GetLabel(i))) + "</option>";
        return html + "\n</select>";
    }
    // Other field types yield nothing, the same answer as for a wrapper without a field.
    default:
        return {};
    }
}

std::string FormPage(
    std::string_view title, const FormAction& action, const std::vector<FormControl>& controls)
{
    // The strings are joined byte for byte with no conversion, so the declared charset must match
    // the code page they are already in.
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n<title>"
        + jvcgi32::HtmlEscape(title) + "</title>\n</head>\n<body>\n<form" + Attribute("action", action.url)
        + Attribute("method", action.method) + Attribute("enctype", action.encoding) + ">\n";
    for (const FormControl& control : controls) {
        const std::string html = ControlHtml(control);
        if (!html.empty())
            page += "<p>" + html + "</p>\n";
    }
    return page + "</form>\n</body>\n</html>\n";
}

} // namespace formhtml
