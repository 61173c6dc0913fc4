// helpbuild's messages to the user: "helpbuild: WHERE: warning: WHAT" for what it skips and
// goes on past, "helpbuild: WHERE: WHAT" for what stops it. A page's names and texts in them
// show their control characters as \xNN.
#pragma once

#include <tools/ShownBytes.h>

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
        m_out << "helpbuild: " << tools::ShownName(where) << ": warning: " << tools::ShownName(what) << '\n';
    }
    void Error(std::string_view where, std::string_view what)
    {
        m_out << "helpbuild: " << tools::ShownName(where) << ": " << tools::ShownName(what) << '\n';
    }

private:
    std::ostream& m_out;
};

} // namespace helpbuild
