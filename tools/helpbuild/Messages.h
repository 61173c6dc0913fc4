// helpbuild's messages to the user: "helpbuild: WHERE: warning: WHAT" for what it skips and
// goes on past, "helpbuild: WHERE: WHAT" for what stops it.
#pragma once

#include <ostream>
#include <string_view>

namespace helpbuild {

class Messages {
public:
    explicit Messages(std::ostream& out)
        : m_out(out)
    {
    }

    void Warning(std::string_view where, std::string_view what)
    {
        m_out << "helpbuild: " << where << ": warning: " << what << '\n';
    }
    void Error(std::string_view where, std::string_view what)
    {
        m_out << "helpbuild: " << where << ": " << what << '\n';
    }

private:
    std::ostream& m_out;
};

} // namespace helpbuild
