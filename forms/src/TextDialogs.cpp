// The property dialogs of the text line and the text box, and the fields' RunPropertiesDialog
// over the common frame.
#include <jvcgi32/TextFields.h>

#include "FormIds.h"
#include "LibraryModule.h"
#include "PropertyFrame.h"

#include <classlib/Controls.h>

using jvcgi32::FieldDialog;
using jvcgi32::RunPropertyFrame;
using jvcgi32::TakeChange;

namespace jvcgi32 {

namespace {
constexpr int kMinSize = 1;
// The limits serve both the typed numbers and the spin buttons. The upper one also fits an
// unsigned short, so the casts that store the accepted values into the fields lose nothing.
constexpr int kMaxSize = 32767;
}

class TextLineDialog : public FieldDialog {
public:
    TextLineDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog(
            IDD_TEXTLINE, "jvcgi32\\TextLineDialog", "TextLineProperties", IDC_TEXTLINE_EXTRA, checker, extra)
    {
    }

    // RunPropertiesDialog fills these members before DoModal and reads them back only after IDOK,
    // so Cancel leaves the field as it was.
    CString m_strValue;
    int m_nSize = 0;
    int m_nMaxLength = 0;
    // The check box's view of m_inputMode: set from it when the dialog opens and turned back into
    // it on OK.
    int m_bPassword = 0;
    R_InpMode m_inputMode = R_INP_PLAIN;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEXTLINE_SIZE_SPIN, m_spinSize);
        DDX_Control(pDX, IDC_TEXTLINE_MAXLENGTH_SPIN, m_spinMaxLength);
        DDX_Text(pDX, IDC_TEXTLINE_NAME, m_strName);
        DDX_Text(pDX, IDC_TEXTLINE_VALUE, m_strValue);
        DDX_Text(pDX, IDC_TEXTLINE_SIZE, m_nSize);
        // A range check has to follow the exchange of its own control directly, because a failed
        // check returns the focus to the control exchanged last.
        DDV_MinMaxInt(pDX, m_nSize, kMinSize, kMaxSize);
        DDX_Text(pDX, IDC_TEXTLINE_MAXLENGTH, m_nMaxLength);
        DDV_MinMaxInt(pDX, m_nMaxLength, kMinSize, kMaxSize);
        DDX_Check(pDX, IDC_TEXTLINE_PASSWORD, m_bPassword);
    }

    BOOL OnInitDialog() override
    {
        // Set before the base call, whose data exchange puts the state into the check box.
        m_bPassword = m_inputMode == R_INP_PASSWORD;
        FieldDialog::OnInitDialog();
        // The spin buttons are attached by the exchange in the base call, so they can be used only
        // from here on. The range goes before the position: a size of 200 would otherwise be held
        // to the control's default range, which ends at 100.
        m_spinSize.SetRange32(kMinSize, kMaxSize);
        m_spinSize.SetPos(m_nSize);
        m_spinMaxLength.SetRange32(kMinSize, kMaxSize);
        m_spinMaxLength.SetPos(m_nMaxLength);
        return TRUE;
    }

    void OnOK() override
    {
        // UpdateData comes first, since the name check reads m_strName as the exchange has just
        // filled it. When either fails, the dialog stays open and m_inputMode is untouched.
        if (!UpdateData(TRUE) || !NameIsAccepted())
            return;
        m_inputMode = m_bPassword ? R_INP_PASSWORD : R_INP_PLAIN;
        EndDialog(IDOK);
    }

private:
    CSpinButtonCtrl m_spinSize;
    CSpinButtonCtrl m_spinMaxLength;
};

// Works as TextLineDialog does, with columns and rows in place of size and maximum length and no
// input mode to convert.
class TextBoxDialog : public FieldDialog {
public:
    TextBoxDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog(
            IDD_TEXTBOX, "jvcgi32\\TextBoxDialog", "TextBoxProperties", IDC_TEXTBOX_EXTRA, checker, extra)
    {
    }

    CString m_strValue;
    int m_nColumns = 0;
    int m_nRows = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEXTBOX_COLUMNS_SPIN, m_spinColumns);
        DDX_Control(pDX, IDC_TEXTBOX_ROWS_SPIN, m_spinRows);
        DDX_Text(pDX, IDC_TEXTBOX_NAME, m_strName);
        DDX_Text(pDX, IDC_TEXTBOX_VALUE, m_strValue);
        DDX_Text(pDX, IDC_TEXTBOX_COLUMNS, m_nColumns);
        DDV_MinMaxInt(pDX, m_nColumns, kMinSize, kMaxSize);
        DDX_Text(pDX, IDC_TEXTBOX_ROWS, m_nRows);
        DDV_MinMaxInt(pDX, m_nRows, kMinSize, kMaxSize);
    }

    BOOL OnInitDialog() override
    {
        // The base call attaches the spin buttons and shows the values; ranges and positions can
        // follow only after it.
        FieldDialog::OnInitDialog();
        m_spinColumns.SetRange32(kMinSize, kMaxSize);
        m_spinColumns.SetPos(m_nColumns);
        m_spinRows.SetRange32(kMinSize, kMaxSize);
        m_spinRows.SetPos(m_nRows);
        return TRUE;
    }

    void OnOK() override
    {
        // The exchange refreshes m_strName before the name is checked; a failure of either keeps
        // the dialog open.
        if (UpdateData(TRUE) && NameIsAccepted())
            EndDialog(IDOK);
    }

private:
    CSpinButtonCtrl m_spinColumns;
    CSpinButtonCtrl m_spinRows;
};

} // namespace jvcgi32

unsigned short DR_TextLine::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    // The lambda captures by reference, which holds because RunPropertyFrame calls it before
    // returning.
    return RunPropertyFrame(
        *this, IDS_TEXTLINE_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::TextLineDialog dialog(&checker, extraAttributes);
            dialog.m_strName = GetName();
            dialog.m_strValue = m_value;
            dialog.m_nSize = m_size;
            dialog.m_nMaxLength = m_maxLength;
            dialog.m_inputMode = m_inputMode;
            // Held in a local until the lambda returns, so that it covers DoModal, where the
            // dialog template is loaded.
            const auto resources = jvcgi32::g_module.UseResources();
            if (dialog.DoModal() != IDOK)
                return false;
            // The name is reached through GetName and SetName, while TakeChange needs a variable
            // it can write to; hence the copy. SetName runs even when the name is the same, but
            // R_CHG_NAME is set only for a different one.
            CString name = GetName();
            TakeChange(*this, name, dialog.m_strName, R_CHG_NAME);
            SetName(name);
            TakeChange(*this, m_value, dialog.m_strValue, R_CHG_VALUE);
            // The cast makes both arguments the same type, which TakeChange needs to deduce its T.
            // The dialog has already limited the number to 1 to 32767.
            TakeChange(*this, m_size, static_cast<unsigned short>(dialog.m_nSize), R_CHG_HSIZE);
            TakeChange(*this, m_maxLength, static_cast<unsigned short>(dialog.m_nMaxLength), R_CHG_OTHER);
            // Shares R_CHG_OTHER with the maximum length, so the bit alone doesn't tell which of
            // the two changed.
            TakeChange(*this, m_inputMode, dialog.m_inputMode, R_CHG_OTHER);
            return true;
        });
}

unsigned short DR_TextBox::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(
        *this, IDS_TEXTBOX_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::TextBoxDialog dialog(&checker, extraAttributes);
            dialog.m_strName = GetName();
            dialog.m_strValue = m_value;
            dialog.m_nColumns = m_columns;
            dialog.m_nRows = m_rows;
            // Must stay alive across DoModal, as in the text line's dialog.
            const auto resources = jvcgi32::g_module.UseResources();
            if (dialog.DoModal() != IDOK)
                return false;
            CString name = GetName();
            TakeChange(*this, name, dialog.m_strName, R_CHG_NAME);
            SetName(name);
            TakeChange(*this, m_value, dialog.m_strValue, R_CHG_VALUE);
            // Columns and rows have separate bits: going from 20 by 4 to 30 by 4 sets R_CHG_HSIZE
            // and leaves R_CHG_VSIZE alone.
            TakeChange(*this, m_columns, static_cast<unsigned short>(dialog.m_nColumns), R_CHG_HSIZE);
            TakeChange(*this, m_rows, static_cast<unsigned short>(dialog.m_nRows), R_CHG_VSIZE);
            return true;
        });
}
