// The sample page's order form: its fields kept through field wrappers, listed in the host's
// Forms menu, each edited in its own property dialog, and written as HTML by the shared form
// page writer.
#pragma once

#include <FormHtml.h>

#include <jvcgi32/DR_FrmFldPrp.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace host {

class SampleForm {
public:
    SampleForm();
    SampleForm(const SampleForm&) = delete;
    SampleForm& operator=(const SampleForm&) = delete;

    int FieldCount() const { return static_cast<int>(m_owned.size()); }
    DR_FrmFldPrp& Field(int index) { return *m_owned[static_cast<size_t>(index)]; }

    // A popup menu with one item per field, named after it, with command ids from IDM_FORM_FIELD,
    // and below them the form's action (IDM_FORM_ACTION), the sample query's script
    // (IDM_PUBLISH_QUERY), the page's database definitions (IDM_EDIT_DATABASES) and the Query
    // Wizard on the sample query (IDM_FORM_QUERY).
    HMENU MakeMenu() const;
    // Names the field items of such a menu again, after a dialog may have renamed a field.
    void NameMenuItems(HMENU menu) const;
    // A field's menu item: its name, and for a radio group member, whose name is the group's,
    // its value too, so the members can be told apart.
    CString MenuText(int index) const;
    // Runs the property dialog of the field a Forms menu command names; false for another command.
    bool RunFieldCommand(UINT command);
    // Runs the Remote CGI Properties dialog over the form's action; true when it was changed.
    bool RunActionDialog();

    // The form as a page of HTML.
    std::string Html() const;

private:
    DR_FrmFldPrp& Add(R_FFType type, const char* name);

    std::vector<std::unique_ptr<DR_FrmFldPrp>> m_owned;
    DR_FrmFldPrpArray m_wrappers; // the same wrappers, as the property dialogs take them
    std::vector<CString> m_extraAttributes; // one per field
    formhtml::FormAction m_action { "http://example.com/cgi-bin/order", "POST",
        "application/x-www-form-urlencoded" };
};

// The form the host's page carries.
SampleForm& TheSampleForm();

} // namespace host
