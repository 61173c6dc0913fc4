// What a metafile's picture loses on its way through the platform, said alike by the tools.
#include <tools/MetafileLosses.h>

#include <pravane/gdi/RightToLeftText.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

namespace tools {
namespace {

// An enhanced metafile file starts with its header record (type 1) and holds its signature at
// byte 40.
bool IsEnhancedMetafileFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char head[44] = {};
    if (!file.read(reinterpret_cast<char*>(head), sizeof head))
        return false;
    const auto at = [&](size_t offset) {
        return uint32_t(head[offset]) | uint32_t(head[offset + 1]) << 8 | uint32_t(head[offset + 2]) << 16
            | uint32_t(head[offset + 3]) << 24;
    };
    return at(0) == EMR_HEADER && at(40) == ENHMETA_SIGNATURE;
}

} // namespace

std::string WmfCutShortReason(const std::string& path, const gdi::WmfShortfall& cut)
{
    if (cut.stated < cut.there)
        return path + " is a damaged Windows metafile: its records run on past the "
            + std::to_string(cut.stated) + " bytes its header states";
    return path + " is a Windows metafile cut short: its header states " + std::to_string(cut.stated)
        + " bytes, " + std::to_string(cut.there) + " are there";
}

std::string WmfCutShortReason(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    gdi::WmfShortfall cut;
    if (!file.bad() && !gdi::WmfOfFile(std::as_bytes(std::span(bytes)), &cut) && cut.stated > 0)
        return WmfCutShortReason(path, cut);
    return "";
}

std::string CharacterCodes(std::u16string_view characters)
{
    std::string named;
    for (char16_t ch : characters) {
        char code[8];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
        named += (named.empty() ? "" : " ") + std::string(code);
    }
    return named;
}

gdi::WindowsFormLosses WindowsFormLossesOfFile(const std::string& path)
{
    gdi::WindowsFormLosses losses;
    if (!IsEnhancedMetafileFile(path))
        return losses;
    if (HENHMETAFILE emf = GetEnhMetaFileA(path.c_str())) {
        gdi::WindowsMetafileOf(emf, MM_ANISOTROPIC, losses);
        DeleteEnhMetaFile(emf);
    }
    return losses;
}

int SayWindowsFormLosses(
    const CommandLine& cli, const std::string& out, const gdi::WindowsFormLosses& losses, int status)
{
    if (status != 0)
        return status;
    if (!losses.characters.empty())
        cli.Fail(out
            + ": no character set of a Windows metafile holds these characters of the text, written "
              "as '?': "
            + CharacterCodes(losses.characters));
    if (const auto& at = losses.clipOnlyAt)
        cli.Fail(out + ": clip kept only at " + std::to_string(at->cx) + " x " + std::to_string(at->cy)
            + " pixels: a clip that is not one rectangle is written in the converting device's pixels");
    return losses.characters.empty() && !losses.clipOnlyAt ? status : kSomethingLeftOut;
}

int SayTextDrawnAsStored(
    const CommandLine& cli, const std::string& out, std::u16string_view rightToLeft, int status)
{
    if ((status != 0 && status != kSomethingLeftOut) || rightToLeft.empty())
        return status;
    cli.Fail(out
        + ": right-to-left text is drawn left to right in the order stored, Arabic letters "
          "unjoined: "
        + CharacterCodes(rightToLeft));
    return kSomethingLeftOut;
}

int SayTextDrawnAsStored(const CommandLine& cli, const std::string& out, int status)
{
    return SayTextDrawnAsStored(cli, out, gdi::TakeRightToLeftTextDrawn(), status);
}

} // namespace tools
