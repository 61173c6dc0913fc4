// A dialog template built in memory for dialogs the tests make without a resource module: the
// testkit's builder with the dialog at the origin and items given by position and size.
#pragma once

#include <testkit/DialogTestKit.h>

#include <string>

class TestTemplate {
public:
    TestTemplate(DWORD style, short cx, short cy, const std::string& title)
        : m_builder(style, { 0, 0, cx, cy }, title)
    {
    }

    // classOrdinal: 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box.
    TestTemplate& Item(WORD classOrdinal, DWORD style, short x, short y, short cx, short cy, WORD id,
        const std::string& text = {})
    {
        m_builder.Item(classOrdinal, style, { x, y, x + cx, y + cy }, id, text);
        return *this;
    }

    // An item of a named class, or a hosted control named by its class id.
    TestTemplate& Item(
        const std::string& className, DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        m_builder.Item(className, style, { x, y, x + cx, y + cy }, id, {});
        return *this;
    }

    const DLGTEMPLATE* Get() { return m_builder.Get(); }

private:
    dialogtest::TemplateBuilder m_builder;
};
