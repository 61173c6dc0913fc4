// formtool's dump of a form.
#include "FormDump.h"

#include <jvcgi32/ListFields.h>
#include <jvcgi32/TextFields.h>
#include <tools/ShownBytes.h>

#include <cstdio>

namespace formtool {

namespace {

// Turns a form into lines of text: the action settings, the size of the custom buffer, the fields
// and finally the name counters. DumpForm walks the wrappers, writing a "field" line for each and,
// where there is a field object, the "control" line that ControlLine builds with Join. Texts from
// the form pass through tools::ShownName on the way out, since tabs and line ends separate the
// output.
const char* KindName(R_FFType type)
{
    static const char* const kNames[] = { "textline", "pushbutton", "checkbox", "radiobutton", "listbox",
        "combobox", "textbox", "image", "hidden" };
    // The table is indexed by the enum's value, so its order must follow R_FFType; a value outside
    // 0 to 8 gives "none".
    return type >= 0 && type < 9 ? kNames[type] : "none";
}

std::string Quoted(const std::string& text)
{
    return "\"" + tools::ShownName(text) + "\"";
}

std::string Join(std::initializer_list<std::string> fields)
{
    // Each field brings its own leading tab, so an empty one still holds its column.
    std::string line = "control";
    for (const std::string& field : fields)
        line += "\t" + field;
    return line;
}

} // namespace

// Each case hands Join eleven fields in the same columns: element, type, name, value, checked,
// size, maximum length, rows, columns, multiple, options. A new kind must fill all eleven, with
// empty texts where it has nothing to show.
std::string ControlLine(DR_FrmFldPrp& w)
{
    // The form's texts with their control characters shown, so that each control keeps its line.
    const std::string name = tools::ShownName(static_cast<LPCSTR>(w.GetName()));
    const std::string value = tools::ShownName(static_cast<LPCSTR>(w.GetValue(0)));
    const std::string checked = w.GetCheckState() == R_CHECKED ? "1" : "0";
    switch (w.GetFieldType()) {
    case R_FF_TEXTLINE:
        return Join({ "input", w.GetInpMode() == R_INP_PASSWORD ? "password" : "text", name, value, "",
            std::to_string(w.GetHSize()), std::to_string(w.GetTxtMaxLng()), "", "", "", "" });
    case R_FF_PUSHBUTTON:
        return Join({ "input", w.GetButtonType() == R_BUT_RESET ? "reset" : "submit", name, value, "", "", "",
            "", "", "", "" });
    case R_FF_CHECKBOX:
        return Join({ "input", "checkbox", name, value, checked, "", "", "", "", "", "" });
    case R_FF_RADIOBUTTON:
        return Join({ "input", "radio", name, value, checked, "", "", "", "", "", "" });
    case R_FF_HIDDEN:
        return Join({ "input", "hidden", name, value, "", "", "", "", "", "", "" });
    case R_FF_IMAGE:
        return Join({ "input", "image", name, "", "", "", "", "", "", "", "" });
    case R_FF_TEXTBOX:
        // Rows come before columns, so the vertical size goes first.
        return Join({ "textarea", "", name, value, "", "", "", std::to_string(w.GetVSize()),
            std::to_string(w.GetHSize()), "", "" });
    case R_FF_LISTBOX:
    case R_FF_COMBOBOX: {
        const bool listBox = w.GetFieldType() == R_FF_LISTBOX;
        std::string options;
        // Items are joined by "|" as value=label, with "*" after a selected one; the sample's
        // colour list gives red=Red|green=Green*|blue=Blue.
        for (int i = 0; i < w.GetNumberOfItems(); ++i)
            options += (i ? "|" : "") + tools::ShownName(static_cast<LPCSTR>(w.GetValue(i))) + "="
                + tools::ShownName(static_cast<LPCSTR>(w.GetLabel(i)))
                + (w.GetItemState(i) == R_ITEM_SELECTED ? "*" : "");
        // A combo box shows size 1 and multiple 0 whatever its wrapper holds.
        return Join({ "select", "", name, "", "", std::to_string(listBox ? w.GetVSize() : 1), "", "", "",
            listBox && w.IsMultSelect() ? "1" : "0", options });
    }
    default:
        // The empty line tells DumpForm to write no control line.
        return {};
    }
}

std::string DumpForm(const FormDocument& form)
{
    std::string out = "form\t" + tools::ShownName(form.action.url) + "\t"
        + tools::ShownName(form.action.method) + "\t" + tools::ShownName(form.action.encoding) + "\n";
    out += "custom " + std::to_string(form.custom.GetLength()) + " bytes\n";
    for (size_t i = 0; i < form.wrappers.size(); ++i) {
        // The form is const, but a const unique_ptr still gives access to a non-const wrapper,
        // which ControlLine's parameter requires.
        DR_FrmFldPrp& w = *form.wrappers[i];
        DR_FormField* field = w.GetField();
        char flags[16];
        // Pads to at least four hex digits: 5 becomes 0x0005.
        std::snprintf(flags, sizeof flags, "0x%04X", static_cast<unsigned>(w.FieldIsChanged()));
        out += "field " + std::to_string(i + 1) + " wrapper " + std::to_string(w.GetObjectID()) + " field "
            + std::to_string(field ? field->GetObjectID() : 0) + " kind " + std::to_string(w.GetFieldType())
            + " " + KindName(w.GetFieldType());
        // Without a field object the line ends after the kind, as field->IsNew() below would go
        // through a null pointer.
        if (!field) {
            out += "\n";
            continue;
        }
        out += " name " + Quoted(std::string(w.GetName())) + " first-dialog " + std::to_string(field->IsNew())
            + " flags " + flags + " extra " + Quoted(form.extras[i]) + "\n";
        const std::string line = ControlLine(w);
        if (!line.empty())
            out += line + "\n";
    }
    // The counters are static members of the field classes, so they belong to the whole program
    // and not to this form alone.
    out += "counters TextLine " + std::to_string(DR_TextLine::m_uNameIndex) + " PushButton "
        + std::to_string(DR_PushButton::m_uNameIndex) + " CheckBox "
        + std::to_string(DR_CheckBox::m_uNameIndex) + " RadioButton "
        + std::to_string(DR_RadioButton::m_uNameIndex) + " ListBox "
        + std::to_string(DR_ListBox::m_uNameIndex) + " ComboBox " + std::to_string(DR_ComboBox::m_uNameIndex)
        + " TextBox " + std::to_string(DR_TextBox::m_uNameIndex) + " FormImage "
        + std::to_string(DR_FormImage::m_uNameIndex) + " HiddenField "
        + std::to_string(DR_HidVar::m_uNameIndex) + "\n";
    return out;
}

} // namespace formtool
