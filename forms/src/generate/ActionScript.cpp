// The script of a form's query action, written by the Perl generator.
#include <jvcgi32/DR_SQL.h>
#include <jvcgi32/ScriptGenerator.h>

void DR_SQL::Generate(CFile* file, CString& pageURL, CString&)
{
    if (!m_pQuery || !file)
        return;
    DPerlGenerator generator(file, pageURL);
    generator.m_pSQL = this;
    generator.Generate();
}
