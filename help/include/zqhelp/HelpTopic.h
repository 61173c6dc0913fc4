// Help topics: a topic type and a name, which together name one page of the help folder beside
// the running program and turn into its "file://" URL.
#pragma once

#include <zqhelp/Export.h>

#include <classlib/String.h>

#include <cstdint>

// Which folder under Help/ a topic's name is taken from. Any value other than 0, 1 and 2 is a
// path relative to the help folder, like TopicRelative.
enum DTopicType : int32_t {
    TopicContents = 0, // "content.htm" followed by the name (empty in every use)
    TopicWindow = 1, // "window/" followed by the name
    TopicDialog = 2, // "dialog/" followed by the name: the Help buttons' pages
    TopicRelative = 3, // the name as it stands: see-also entries, index and search results
};

class ZQHELP_API DHelpTopic {
public:
    // A null name is the empty string; the default topic is the contents page.
    DHelpTopic(DTopicType type = TopicContents, const char* name = nullptr);
    DHelpTopic(const DHelpTopic& topic);
    DHelpTopic& operator=(const DHelpTopic& topic);
    ~DHelpTopic();

    // The page's URL: "file://" + the program's folder with ':' as '|' and '\' as '/', then
    // "Help/", the type's folder and the name. The folder is percent-encoded so that a blank,
    // '#' or '%' in it survives as part of the path; the name is a URL-relative path and is
    // appended as it stands.
    CString GetTopicPath();

    DTopicType m_type;
    CString m_name;
};
