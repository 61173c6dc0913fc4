// Writing the resource source.
#include "Emit.h"

#include <cstdio>
#include <sstream>

namespace rescomp {

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        char escaped[8];
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20
            || static_cast<unsigned char>(c) >= 0x7F) {
            std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string IdFields(const ResourceId& id)
{
    return id.name.empty() ? "nullptr, " + std::to_string(id.id) : Quoted(id.name) + ", 0";
}

} // namespace

std::string EmitSource(const std::vector<Resource>& resources, const std::string& scriptPath)
{
    std::ostringstream out;
    out << "// Generated from " << scriptPath << " by pravane_rescomp; do not edit.\n"
        << "#include <pravane/user/ResourceRegistry.h>\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        out << "const unsigned char kData" << i << "[] = {";
        const auto& data = resources[i].data;
        for (size_t k = 0; k < data.size(); ++k)
            out << (k % 16 == 0 ? "\n    " : " ") << static_cast<int>(data[k]) << ",";
        // An empty array is not allowed: an empty resource still has one (unused) byte.
        if (data.empty())
            out << " 0";
        out << "\n};\n\n";
    }
    out << "const user::ResourceEntry kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out << "    { " << IdFields(r.type) << ", " << IdFields(r.name) << ", kData" << i << ", "
            << r.data.size() << " },\n";
    }
    if (resources.empty())
        out << "    { nullptr, 0, nullptr, 0, nullptr, 0 },\n";
    out << "};\n\n"
        << "// Registered when the module loads; the table's own address tells which module it is.\n"
        << "const bool kRegistered = user::RegisterModuleResources(kEntries, " << resources.size() << ");\n\n"
        << "} // namespace\n";
    return out.str();
}

} // namespace rescomp
