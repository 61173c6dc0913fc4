// The sample order form: a text line, a text box, a check box, a radio group of two, a
// drop-down list, a list box and a submit button, posted to a sample CGI address.
#include "SampleForm.h"

#include "HostIds.h"

#include <jvcgi32/DR_CGIRmtD.h>

namespace host {

// Builds one fixed order form in memory and lets the host list, edit and export it. The
// constructor fills three parallel containers through Add, so one index stands for the same field
// in the owned wrappers, the dialogs' array and the extra attributes. That index plus
// IDM_FORM_FIELD is also the menu command, which RunFieldCommand turns back into a field. Html
// walks the same order to hand the fields to the page writer.
SampleForm::SampleForm()
{
    Add(R_FF_TEXTLINE, "customer");
    Add(R_FF_TEXTBOX, "comments");
    DR_FrmFldPrp& newsletter = Add(R_FF_CHECKBOX, "newsletter");
    newsletter.SetValue("yes", 0);
    newsletter.SetCheckState(R_CHECKED);
    for (const char* size : { "small", "large" }) {
        DR_FrmFldPrp& member = Add(R_FF_RADIOBUTTON, "size");
        member.SetValue(size, 0);
        // Add has already stored the member, so the size is 4 for small, after customer, comments
        // and newsletter, and 5 for large; small starts checked. A field added before this group
        // shifts that count.
        member.SetCheckState(m_owned.size() == 4 ? R_CHECKED : R_UNCHECKED);
    }
    DR_FrmFldPrp& colour = Add(R_FF_COMBOBOX, "colour");
    DR_FrmFldPrp& extras = Add(R_FF_LISTBOX, "extras");
    extras.SetMultSelect(1);
    extras.SetVSize(3);
    const char* colours[][2] = { { "red", "Red" }, { "green", "Green" }, { "blue", "Blue" } };
    const char* gifts[][2] = { { "ribbon", "Ribbon" }, { "card", "Card" }, { "box", "Box" } };
    for (int i = 0; i < 3; ++i) {
        colour.SetValue(colours[i][0], i);
        colour.SetLabel(colours[i][1], i);
        colour.SetItemState(i == 0 ? R_ITEM_SELECTED : R_ITEM_UNSELECTED, i);
        extras.SetValue(gifts[i][0], i);
        extras.SetLabel(gifts[i][1], i);
        extras.SetItemState(R_ITEM_UNSELECTED, i);
    }
    Add(R_FF_PUSHBUTTON, "order").SetValue("Order", 0);
}

DR_FrmFldPrp& SampleForm::Add(R_FFType type, const char* name)
{
    // Each wrapper sits on the heap, so the references Add returns and the raw pointers in
    // m_wrappers stay valid when m_owned grows.
    m_owned.push_back(std::make_unique<DR_FrmFldPrp>(type));
    DR_FrmFldPrp& wrapper = *m_owned.back();
    wrapper.SetName(name);
    // The fields are the page's own: cancelling their dialog keeps them.
    wrapper.GetField()->SetConfirmed();
    m_wrappers.Add(&wrapper);
    m_extraAttributes.emplace_back();
    return wrapper;
}

HMENU SampleForm::MakeMenu() const
{
    HMENU menu = CreatePopupMenu();
    for (int i = 0; i < FieldCount(); ++i)
        AppendMenuA(menu, MF_STRING, IDM_FORM_FIELD + static_cast<UINT>(i), static_cast<LPCSTR>(MenuText(i)));
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, IDM_FORM_ACTION, "Form &Action...");
    AppendMenuA(menu, MF_STRING, IDM_PUBLISH_QUERY, "&Publish Query Script...");
    AppendMenuA(menu, MF_STRING, IDM_EDIT_DATABASES, "Edit &Databases...");
    AppendMenuA(menu, MF_STRING, IDM_FORM_QUERY, "&Query Wizard...");
    return menu;
}

void SampleForm::NameMenuItems(HMENU menu) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        const UINT command = IDM_FORM_FIELD + static_cast<UINT>(i);
        // Passing the command as the new id too keeps the item answering to the same field; only
        // its text changes.
        ModifyMenuA(menu, command, MF_BYCOMMAND | MF_STRING, command, static_cast<LPCSTR>(MenuText(i)));
    }
}

CString SampleForm::MenuText(int index) const
{
    DR_FrmFldPrp& field = *m_owned[static_cast<size_t>(index)];
    CString text = field.GetName();
    if (field.GetFieldType() == R_FF_RADIOBUTTON)
        text += " (" + field.GetValue(0) + ")";
    return text;
}

bool SampleForm::RunFieldCommand(UINT command)
{
    // The range is tested before the subtraction because the values are unsigned. With eight
    // fields, offsets 0 to 7 pass and offset 8 returns false.
    if (command < IDM_FORM_FIELD || command >= IDM_FORM_FIELD + static_cast<UINT>(FieldCount()))
        return false;
    const size_t index = command - IDM_FORM_FIELD;
    void* out = nullptr;
    m_owned[index]->AskUser(&m_wrappers, &m_extraAttributes[index], UNDO_NONE, &out);
    return true;
}

bool SampleForm::RunActionDialog()
{
    DR_CGIRmtD dialog;
    dialog.m_strURL = m_action.url.c_str();
    dialog.m_strMethod = m_action.method.c_str();
    dialog.m_strEncode = m_action.encoding.c_str();
    if (dialog.DoModal() != IDOK)
        return false;
    // Reached only on IDOK, so cancelling leaves the stored action untouched; OK returns true even
    // when no text was edited.
    m_action = { static_cast<LPCSTR>(dialog.m_strURL), static_cast<LPCSTR>(dialog.m_strMethod),
        static_cast<LPCSTR>(dialog.m_strEncode) };
    return true;
}

std::string SampleForm::Html() const
{
    std::vector<formhtml::FormControl> controls;
    for (size_t i = 0; i < m_owned.size(); ++i)
        controls.push_back({ m_owned[i].get(), std::string(static_cast<LPCSTR>(m_extraAttributes[i])) });
    return formhtml::FormPage("zq - Pravane sample order form", m_action, controls);
}

SampleForm& TheSampleForm()
{
    static SampleForm form;
    return form;
}

} // namespace host
