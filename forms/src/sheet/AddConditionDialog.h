// "Add Condition": one condition of a query's WHERE clause, a field, an operator and a right
// operand that is a typed value, a form field or (for SELECT) a field to join by.
#pragma once

#include "OperandBoxes.h"

#include <jvcgi32/DQuery.h>

#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <zqhelp/HelpButton.h>

class DQueryPropertySheet;
class DR_FrmFldPrp;

class DAddFilt : public CDialog {
public:
    explicit DAddFilt(CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // Presets from a condition being edited: operator, field, tab and operands.
    void PresetFrom(const DQueryCondition& element);
    // The results into a condition element of the working set.
    void WriteInto(DQueryCondition& element, DQueryWorkSet& work) const;

    // In.
    DQueryPropertySheet* m_pSheet = nullptr;
    int m_nOperator = 0; // position in the sorted list
    CString m_strOperatorPreset; // the operator's text, which wins over a stale position
    int m_nOperandKind = DQ_OPERAND_LITERAL; // the tab: value, control, join
    CString m_strFieldPreset; // "table.field"
    jvcgi32::OperandValues m_values[2];
    CString m_strControlPreset[2];
    CString m_strJoinPreset[2];

    // Out.
    DBObject* m_pField = nullptr;
    CString m_strOperator;
    CString m_strField;
    CString m_strOperand[2];
    DR_FrmFldPrp* m_pControl[2] = {};
    DBObject* m_pJoin[2] = {};

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnFieldOrOperatorChange();
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    // Shows the boxes of the current tab for the chosen field and operator.
    void ShowTab();
    DBObject* ChosenField() const;
    CString ChosenOperator() const;
    bool Refuse(UINT id, const CString& text = CString());
    bool Checked();

    CComboBox m_cmbFields;
    CComboBox m_cmbOperators;
    CComboBox m_cmbControls[2];
    CComboBox m_cmbJoins[2];
    CTabCtrl m_tabs;
    DHelpButton m_btnHelp;
};
