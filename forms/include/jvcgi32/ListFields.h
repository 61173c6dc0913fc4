// The list form fields: the drop-down list and the list box. Every item has a value (what the
// form submits), a label (what the page shows) and an initial selection state.
#pragma once

#include <jvcgi32/ButtonFields.h>

#include <vector>

// The items of a list field, three parallel arrays.
struct DR_ListItems {
    std::vector<CString> values;
    std::vector<CString> labels;
    std::vector<UINT> states; // R_ItmStat values

    // Item names run "0001" to "9999": a longer list cannot be stored.
    static constexpr size_t kMaxItems = 9999;
};

class JVCGI32_API DR_ComboBox : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_ComboBox);
    CString GetValue(int index) override;
    CString GetLabel(int index) override;
    R_ItmStat GetItemState(int index) override;
    unsigned short GetNumberOfItems() override;
    unsigned short GetHSize() override { return m_hSize; }
    int SetValue(CString value, int index) override;
    int SetLabel(CString label, int index) override;
    int SetItemState(R_ItmStat state, int index) override;

    const DR_ListItems& Items() const { return m_items; }
    // Replaces the arrays and the width, as an edit confirmed in the dialog does.
    void SetItems(DR_ListItems items) { m_items = std::move(items); }
    void SetWidth(unsigned short hSize) { m_hSize = hSize; }

private:
    unsigned short m_hSize = 5;
    DR_ListItems m_items;
};

class JVCGI32_API DR_ListBox : public DR_FormField {
    JVCGI32_FIELD_CLASS_COMMON(DR_ListBox);
    CString GetValue(int index) override;
    CString GetLabel(int index) override;
    R_ItmStat GetItemState(int index) override;
    unsigned short GetNumberOfItems() override;
    unsigned short GetHSize() override { return m_hSize; }
    unsigned short GetVSize() override { return m_vSize; }
    int IsMultSelect() override { return m_multiple; }
    int SetValue(CString value, int index) override;
    int SetLabel(CString label, int index) override;
    int SetItemState(R_ItmStat state, int index) override;
    int SetVSize(unsigned short rows) override;
    int SetMultSelect(int multiple) override;

    const DR_ListItems& Items() const { return m_items; }
    void SetItems(DR_ListItems items) { m_items = std::move(items); }
    void SetWidth(unsigned short hSize) { m_hSize = hSize; }

private:
    unsigned short m_hSize = 5;
    unsigned short m_vSize = 2;
    int m_multiple = 0;
    DR_ListItems m_items;
};
