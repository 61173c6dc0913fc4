// The locale the tools a test runs are given (LC_ALL), and other variables of theirs, put back
// as they were afterwards: the tools read their arguments and write their text in the locale's
// encoding, and hold it in the code page PRAVANE_ACP names.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <string>

namespace tooltest {

// An environment variable of the tools a test runs, put back as it was afterwards.
class ToolVariable {
public:
    ToolVariable(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~ToolVariable()
    {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    ToolVariable(const ToolVariable&) = delete;
    ToolVariable& operator=(const ToolVariable&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

class ToolLocale : public ToolVariable {
public:
    explicit ToolLocale(const char* locale)
        : ToolVariable("LC_ALL", locale)
    {
    }

    // Whether the system has the locale (C.UTF-8 is missing from some).
    static bool Exists(const char* locale)
    {
        const locale_t probe = newlocale(LC_CTYPE_MASK, locale, locale_t(0));
        if (probe)
            freelocale(probe);
        return probe != locale_t(0);
    }
};

// A locale of `charmap` (as "ISO-8859-1"), which a fresh system may lack, made for a test by the C
// library's localedef in `folder` and found by the tools the test runs (LOCPATH) while it lives.
// Made() is false when the system cannot make it: localedef or the locales package is missing.
class MadeLocale {
public:
    MadeLocale(const std::filesystem::path& folder, const std::string& charmap)
        : m_name("C." + charmap)
    {
        const std::string command
            = "localedef -i C -f " + charmap + " '" + (folder / m_name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0 || !std::filesystem::exists(folder / m_name / "LC_CTYPE"))
            return;
        m_made = true;
        if (const char* old = std::getenv("LOCPATH"))
            m_old = old;
        setenv("LOCPATH", folder.c_str(), 1);
    }
    ~MadeLocale()
    {
        if (!m_made)
            return;
        if (m_old)
            setenv("LOCPATH", m_old->c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    MadeLocale(const MadeLocale&) = delete;
    MadeLocale& operator=(const MadeLocale&) = delete;

    bool Made() const { return m_made; }
    const char* Name() const { return m_name.c_str(); }

private:
    std::string m_name;
    bool m_made = false;
    std::optional<std::string> m_old;
};

} // namespace tooltest
