// The locale the tools a test runs are given (LC_ALL), put back as it was afterwards: the tools
// read their arguments and write their text in the locale's encoding.
#pragma once

#include <cstdlib>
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

} // namespace tooltest
