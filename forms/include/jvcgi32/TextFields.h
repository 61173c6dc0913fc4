// The text-entry form fields: the one-line input (plain or password) and the text area.
#pragma once

#include <jvcgi32/ButtonFields.h>

// Keeps the state of the two text-entry fields and answers the base class's virtual getters
// straight from it, while changes go through the matching setters. Each field has a single text,
// so GetValue ignores its argument and gives the same m_value for any number. A one-line input
// starts in plain mode.
class JVCGI32_API DR_TextLine : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_TextLine);
    CString GetValue(int) override { return m_value; }
    R_InpMode GetInpMode() override { return m_inputMode; }
    unsigned short GetTxtMaxLng() override { return m_maxLength; }
    unsigned short GetHSize() override { return m_size; }
    int SetValue(CString value, int) override;
    int SetInpMode(R_InpMode mode) override;
    int SetTxtMaxLng(unsigned short length) override;
    int SetHSize(unsigned short size) override;

private:
    CString m_value;
    R_InpMode m_inputMode = R_INP_PLAIN;
    unsigned short m_maxLength = 21;
    unsigned short m_size = 21;
};

// GetHSize answers with the columns and GetVSize with the rows, 16 by 8 until set.
class JVCGI32_API DR_TextBox : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_TextBox);
    CString GetValue(int) override { return m_value; }
    unsigned short GetHSize() override { return m_columns; }
    unsigned short GetVSize() override { return m_rows; }
    int SetValue(CString value, int) override;
    int SetHSize(unsigned short columns) override;
    int SetVSize(unsigned short rows) override;

private:
    CString m_value;
    unsigned short m_columns = 16;
    unsigned short m_rows = 8;
};
