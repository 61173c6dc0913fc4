// The query property sheet: the pages that edit one query on a working copy of its element
// lists, which OK commits into the query and Cancel drops.
#pragma once

#include "CriteriaPage.h"
#include "ValuePage.h"

#include <jvcgi32/DDB.h>
#include <jvcgi32/DQuery.h>

#include <classlib/CheckListBox.h>
#include <classlib/Controls.h>
#include <classlib/PropertySheet.h>
#include <zqhelp/HelpButton.h>

class DQueryPropertySheet;
class DR_FrmFldPrp;
class DR_SQL;

// The Order page's list: each entry's check is its order element's direction (checked
// ascending, unchecked descending), drawn as an up or down arrow over the check box.
class DOrderCheckList : public CCheckListBox {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // Copies entry `index`'s check into its order element.
    void TakeDirection(int index);
};

// The Select page: the columns of a SELECT.
class DQueryPropertyPage1 : public CPropertyPage {
public:
    DQueryPropertyPage1();

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DQueryPropertySheet* m_pSheet = nullptr;
    CListBox m_lstSelected;
    CComboBox m_cmbTables;
    CListBox m_lstAvailable;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnTableChosen();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void AddField(DBObject* field);
};

// The Order page: the sort columns of a SELECT and their directions.
class DQueryPropertyPage2 : public CPropertyPage {
public:
    DQueryPropertyPage2();

    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    DQueryPropertySheet* m_pSheet = nullptr;
    DOrderCheckList m_lstOrder;
    CComboBox m_cmbTables;
    CListBox m_lstAvailable;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnTableChosen();
    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnCheckChange();
    void AddField(DBObject* field);
};

// The Feedback page: how the generated script lays out a SELECT's result page.
class DQueryPropertyPage4 : public CPropertyPage {
public:
    static constexpr int kMaxHeading = 255;
    static constexpr int kMinPortion = 1;
    static constexpr int kMaxPortion = 50;

    DQueryPropertyPage4();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The eight settings from and into the query.
    void LoadFrom(const DQuery& query);
    void StoreInto(DQuery& query) const;

    DQueryPropertySheet* m_pSheet = nullptr;
    CSpinButtonCtrl m_spin;
    int m_nResultPortion = 0;
    int m_nAlign = -1;
    int m_bBorder = 0;
    int m_bEnumerate = 0;
    int m_bFieldCaptions = 0;
    int m_nStyle = -1;
    int m_nImageMode = -1;
    CString m_strHeading;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnStyleClicked();
    void EnableListOptions();
};

class DQueryPropertySheet : public CPropertySheet {
public:
    // The pages for `command` ("SELECT", "INSERT", "UPDATE" or "DELETE"), in their order.
    DQueryPropertySheet(LPCTSTR caption, const CString& command);

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // Moves the working lists into the query, which gives up its own elements, and the Feedback
    // settings when that page was shown. Runs once per OK.
    void Commit();

    // Fill operations the pages share.
    void FillTables(CComboBox* combo, DBObject* database);
    void FillFields(CListBox* list, DBObject* table);
    void FillFieldsList(CListCtrl* list, DBObject* table);
    void FillQueryTables(CComboBox* combo);
    void FillQueryFields(CComboBox* combo);
    void FillFormControls(CComboBox* combo);
    // The form field with this object id among the form's fields; null when gone.
    DR_FrmFldPrp* FindFormControl(unsigned long id) const;

    DQuery* m_pQuery = nullptr;
    DBObject* m_pDatabase = nullptr;
    DQueryPropertyPage1 m_pageSelect;
    DQueryPropertyPage2 m_pageOrder;
    DQueryPropertyPage3 m_pageCriteria;
    DQueryPropertyPage4 m_pageFeedback;
    DQueryPropertyPageValue m_pageValue;
    DQueryWorkSet m_WorkSet;
    CString m_strQueryCommand;
    DR_SQL* m_pSQL = nullptr;
    DDBList* m_pDBList = nullptr;
    DHelpButton m_btnHelp;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnDestroy();

    bool m_bCommitted = false;
};
