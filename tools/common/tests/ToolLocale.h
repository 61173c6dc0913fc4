// The locale the tools a test runs are given (LC_ALL), put back as it was afterwards: the tools
// read their arguments and write their text in the locale's encoding.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <string>

namespace tooltest {

class ToolLocale {
public:
    explicit ToolLocale(const char* locale)
    {
        if (const char* old = std::getenv("LC_ALL"))
            m_old = old;
        setenv("LC_ALL", locale, 1);
    }
    ~ToolLocale()
    {
        if (m_old)
            setenv("LC_ALL", m_old->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    ToolLocale(const ToolLocale&) = delete;
    ToolLocale& operator=(const ToolLocale&) = delete;

    // Whether the system has the locale (C.UTF-8 is missing from some).
    static bool Exists(const char* locale)
    {
        const locale_t probe = newlocale(LC_CTYPE_MASK, locale, locale_t(0));
        if (probe)
            freelocale(probe);
        return probe != locale_t(0);
    }

private:
    std::optional<std::string> m_old;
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
