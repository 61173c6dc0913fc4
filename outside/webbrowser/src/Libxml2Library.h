// libxml2 for the page parser, loaded when the first page is parsed rather than with every
// program that hosts the browser: most never show a page, and the library brings ICU with it.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlstring.h>

namespace outside {

// The calls the page parser makes, named as libxml2 names them.
struct Libxml2Calls {
    decltype(&::xmlInitParser) xmlInitParser;
    decltype(&::htmlReadMemory) htmlReadMemory;
    decltype(&::xmlFreeDoc) xmlFreeDoc;
    decltype(&::xmlStrcasecmp) xmlStrcasecmp;
    decltype(&::xmlHasProp) xmlHasProp;
    decltype(&::xmlGetProp) xmlGetProp;
    decltype(&::xmlNodeGetContent) xmlNodeGetContent;
    // The library's deallocator is a variable holding a function: this points at it, so a call
    // goes (*xmlFree)(p), and frees with whatever the library allocates with.
    decltype(&::xmlFree) xmlFree;
};

// Loads the library once; null when it or one of its calls cannot be found.
const Libxml2Calls* LoadLibxml2();
// The calls, once LoadLibxml2 has given them: every tree the parser walks was read through them.
const Libxml2Calls& Libxml2();

} // namespace outside
