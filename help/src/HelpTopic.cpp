// DHelpTopic: a help page reference and its URL.
#include <zqhelp/HelpTopic.h>

#include "HelpPaths.h"

DHelpTopic::DHelpTopic(DTopicType type, const char* name)
    : m_type(type)
    , m_name(name)
{
}

DHelpTopic::DHelpTopic(const DHelpTopic& topic) = default;

DHelpTopic& DHelpTopic::operator=(const DHelpTopic& topic) = default;

DHelpTopic::~DHelpTopic() = default;

CString DHelpTopic::GetTopicPath()
{
    const CString folder = help::ProgramFolder();
    return help::TopicUrl(
        std::string_view(folder, folder.GetLength()), m_type, std::string_view(m_name, m_name.GetLength()));
}
