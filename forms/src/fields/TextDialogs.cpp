// The property dialogs of the text line and the text box, and the fields' RunPropertiesDialog
// over the common frame.
#include <jvcgi32/TextFields.h>

#include "FormIds.h"
#include "LibraryModule.h"
#include "PropertyFrame.h"

using jvcgi32::FieldDialog;
using jvcgi32::RunPropertyFrame;
using jvcgi32::ShowFieldDialog;
using jvcgi32::TakeChange;

namespace jvcgi32 {

// Shows and stores the properties of text lines and text boxes. Each RunPropertiesDialog hands
// RunPropertyFrame a function that copies the field's members into a dialog, calls
// ShowFieldDialog, and after OK takes each differing value back with its change bit. The dialogs
// add their own controls to those of FieldDialog and keep sizes as int for the exchange. The
// members must be filled before ShowFieldDialog, because opening the dialog moves them into the
// controls.
class TextLineDialog : public FieldDialog {
public:
    TextLineDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog({ IDD_TEXTLINE, "jvcgi32\\TextLineDialog", "TextLineProperties", IDC_TEXTLINE_NAME,
                          IDC_TEXTLINE_VALUE, IDC_TEXTLINE_EXTRA },
            checker, extra)
    {
    }

    int m_nSize = 0;
    int m_nMaxLength = 0;
    int m_bPassword = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The base exchange runs first, so name and value are read before the sizes and a size out
        // of range ends the exchange after them.
        FieldDialog::DoDataExchange(pDX);
        ExchangeSize(pDX, IDC_TEXTLINE_SIZE, IDC_TEXTLINE_SIZE_SPIN, m_spinSize, m_nSize);
        ExchangeSize(pDX, IDC_TEXTLINE_MAXLENGTH, IDC_TEXTLINE_MAXLENGTH_SPIN, m_spinMaxLength, m_nMaxLength);
        DDX_Check(pDX, IDC_TEXTLINE_PASSWORD, m_bPassword);
    }

    BOOL OnInitDialog() override
    {
        FieldDialog::OnInitDialog();
        // Needs the base call above: its initial exchange attaches the spin members to their
        // controls, and until then they have no window to set up.
        SetUpSize(m_spinSize, m_nSize);
        SetUpSize(m_spinMaxLength, m_nMaxLength);
        return TRUE;
    }

private:
    CSpinButtonCtrl m_spinSize;
    CSpinButtonCtrl m_spinMaxLength;
};

// Same pattern as TextLineDialog with two size boxes, columns and rows, both held to 1..32767 by
// ExchangeSize.
class TextBoxDialog : public FieldDialog {
public:
    TextBoxDialog(FieldNameChecker* checker, CString* extra)
        : FieldDialog({ IDD_TEXTBOX, "jvcgi32\\TextBoxDialog", "TextBoxProperties", IDC_TEXTBOX_NAME,
                          IDC_TEXTBOX_VALUE, IDC_TEXTBOX_EXTRA },
            checker, extra)
    {
    }

    int m_nColumns = 0;
    int m_nRows = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        FieldDialog::DoDataExchange(pDX);
        ExchangeSize(pDX, IDC_TEXTBOX_COLUMNS, IDC_TEXTBOX_COLUMNS_SPIN, m_spinColumns, m_nColumns);
        ExchangeSize(pDX, IDC_TEXTBOX_ROWS, IDC_TEXTBOX_ROWS_SPIN, m_spinRows, m_nRows);
    }

    BOOL OnInitDialog() override
    {
        FieldDialog::OnInitDialog();
        SetUpSize(m_spinColumns, m_nColumns);
        SetUpSize(m_spinRows, m_nRows);
        return TRUE;
    }

private:
    CSpinButtonCtrl m_spinColumns;
    CSpinButtonCtrl m_spinRows;
};

} // namespace jvcgi32

unsigned short DR_TextLine::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(
        *this, IDS_TEXTLINE_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::TextLineDialog dialog(&checker, extraAttributes);
            dialog.m_nSize = m_size;
            dialog.m_nMaxLength = m_maxLength;
            // The check box knows two states, so any mode other than R_INP_PASSWORD shows as
            // unchecked.
            dialog.m_bPassword = m_inputMode == R_INP_PASSWORD;
            if (!ShowFieldDialog(dialog, *this, &m_value))
                return false;
            // The cast loses nothing, since OK admits at most 32767, and it gives TakeChange two
            // arguments of one type. If 20 becomes 30, the field holds 30 and gains R_CHG_HSIZE;
            // if 20 stays, no bit is set.
            TakeChange(*this, m_size, static_cast<unsigned short>(dialog.m_nSize), R_CHG_HSIZE);
            TakeChange(*this, m_maxLength, static_cast<unsigned short>(dialog.m_nMaxLength), R_CHG_OTHER);
            const R_InpMode inputMode = dialog.m_bPassword ? R_INP_PASSWORD : R_INP_PLAIN;
            // Shares R_CHG_OTHER with the maximum length, so that bit alone does not tell which of
            // the two changed.
            TakeChange(*this, m_inputMode, inputMode, R_CHG_OTHER);
            return true;
        });
}

unsigned short DR_TextBox::RunPropertiesDialog(
    void* wrappers, CString* extraAttributes, void* wrapper, UNDO_MODE mode, void** out)
{
    return RunPropertyFrame(
        *this, IDS_TEXTBOX_UNDO, wrappers, wrapper, mode, out, [&](FieldNameChecker& checker, DUndoState&) {
            jvcgi32::TextBoxDialog dialog(&checker, extraAttributes);
            dialog.m_nColumns = m_columns;
            dialog.m_nRows = m_rows;
            // Name and value are already in the field when this returns true; on Cancel the
            // columns and rows below stay untouched.
            if (!ShowFieldDialog(dialog, *this, &m_value))
                return false;
            TakeChange(*this, m_columns, static_cast<unsigned short>(dialog.m_nColumns), R_CHG_HSIZE);
            TakeChange(*this, m_rows, static_cast<unsigned short>(dialog.m_nRows), R_CHG_VSIZE);
            return true;
        });
}
