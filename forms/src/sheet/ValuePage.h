// The Value page of the query sheet (the table an INSERT, UPDATE or DELETE writes, and each
// column's value) and the Set Value dialog that edits one value.
#pragma once

#include "OperandBoxes.h"

#include <jvcgi32/DQuery.h>

#include <classlib/CommonControls.h>
#include <classlib/Controls.h>
#include <classlib/Dialog.h>
#include <classlib/PropertySheet.h>
#include <zqhelp/HelpButton.h>

class DQueryPropertySheet;
class DR_FrmFldPrp;

class DAddValue : public CDialog {
public:
    enum Tab { kValueTab = 0, kControlTab = 1 };

    explicit DAddValue(CWnd* pParent = nullptr);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // In.
    DQueryPropertySheet* m_pSheet = nullptr;
    DBObject* m_pField = nullptr;
    jvcgi32::OperandValues m_values;
    CString m_strControlPreset;
    int m_nTab = kValueTab;
    // Out: the visible box's text at OK, and the chosen form field on the Control tab.
    CString m_strValue;
    DR_FrmFldPrp* m_pControl = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();
    void ShowTab();
    jvcgi32::OperandKind Kind() const;

    CTabCtrl m_tabs;
    CComboBox m_cmbControls;
    DHelpButton m_btnHelp;
};

class DQueryPropertyPageValue : public CPropertyPage {
public:
    // The tab's caption string (0: the template's own, "Value").
    explicit DQueryPropertyPageValue(UINT nIDCaption);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The value a column shows in the list: between "%" for a form field, double quotes for a
    // typed text, blanks for other typed values; "Empty" without a column.
    static CString ValueShown(const DQueryColumn* column);

    DQueryPropertySheet* m_pSheet = nullptr;
    int m_nTableIndex = 0;
    int m_nChangedRow = 0;
    CString m_strTable;
    CComboBox m_cmbTables;
    CListCtrl m_lstValues;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void Refill();
    void OnTableChosen();
    void OnEdit();
    void OnClear();
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DQueryColumn* ColumnOf(const DBObject* field) const;
    void EditRow(int row);
};
