// The RTF control words the reader knows: each has a fixed id (its place in the table) and a
// kind that says how the reader takes it.
#pragma once

#include <string_view>

namespace richtext {

enum class RtfKind {
    Flag = 0,
    Toggle = 1,
    Number = 2,
    ColourTable = 3,
    FontTable = 4,
    StyleSheet = 5,
    Information = 6,
    HexCharacter = 7,
    Picture = 8,
    SkippedDestination = 9,
    Binary = 10,
};

struct RtfKeyword {
    int id;
    RtfKind kind;
};

// The ids other code acts on.
enum RtfId : int {
    RTF_APOSTROPHE = 0,
    RTF_HYPHEN = 1,
    RTF_ASTERISK = 2,
    RTF_BACKSLASH = 4,
    RTF_UNDERSCORE = 5,
    RTF_LBRACE = 6,
    RTF_RBRACE = 8,
    RTF_TILDE = 9,
    RTF_ANSICPG = 61,
    RTF_B = 80,
    RTF_BIN = 95,
    RTF_BLUE = 106,
    RTF_BULLET = 148,
    RTF_CELL = 156,
    RTF_CELLX = 157,
    RTF_CF = 158,
    RTF_CLMGF = 205,
    RTF_CLMRG = 206,
    RTF_COLORTBL = 214,
    RTF_DIBITMAP = 245,
    RTF_EMDASH = 343,
    RTF_EMFBLIP = 344,
    RTF_EMSPACE = 345,
    RTF_ENDASH = 346,
    RTF_ENSPACE = 350,
    RTF_F = 354,
    RTF_FCHARSET = 360,
    RTF_FDECOR = 361,
    RTF_FI = 383,
    RTF_FIELD = 385,
    RTF_FLDRSLT = 394,
    RTF_FMODERN = 396,
    RTF_FNIL = 400,
    RTF_FONTTBL = 403,
    RTF_FROMAN = 418,
    RTF_FS = 420,
    RTF_FSCRIPT = 421,
    RTF_FSWISS = 422,
    RTF_FTECH = 423,
    RTF_GREEN = 463,
    RTF_I = 483,
    RTF_ILVL = 485,
    RTF_INTBL = 488,
    RTF_JPEGBLIP = 490,
    RTF_LDBLQUOTE = 498,
    RTF_LI = 513,
    RTF_LINE = 514,
    RTF_LISTTEXT = 534,
    RTF_LQUOTE = 536,
    RTF_LS = 537,
    RTF_NONSHPPICT = 571,
    RTF_OBJCLASS = 586,
    RTF_PAR = 622,
    RTF_PARD = 623,
    RTF_PICH = 674,
    RTF_PICHGOAL = 675,
    RTF_PICSCALEX = 678,
    RTF_PICSCALEY = 679,
    RTF_PICT = 680,
    RTF_PICW = 681,
    RTF_PICWGOAL = 682,
    RTF_PLAIN = 683,
    RTF_PNGBLIP = 702,
    RTF_PNTEXT = 738,
    RTF_QC = 778,
    RTF_QJ = 779,
    RTF_QL = 780,
    RTF_QR = 781,
    RTF_RDBLQUOTE = 782,
    RTF_RED = 783,
    RTF_ROW = 797,
    RTF_RQUOTE = 798,
    RTF_RTF = 804,
    RTF_SA = 813,
    RTF_SB = 815,
    RTF_SHPPICT = 851,
    RTF_STRIKE = 873,
    RTF_TAB = 882,
    RTF_TRGAPH = 908,
    RTF_TROWD = 912,
    RTF_TRRH = 916,
    RTF_UC = 920,
    RTF_UL = 922,
    RTF_ULNONE = 928,
    RTF_U = 932,
    RTF_WBITMAP = 946,
    RTF_WBMBITSPIXEL = 947,
    RTF_WBMPLANES = 948,
    RTF_WMETAFILE = 953,
    RTF_CLVMGF = 964,
    RTF_CLVMRG = 965,
    RTF_UNKNOWN = 966,
};

// The control word or symbol of that exact name (a symbol's name is its one character), or
// {RTF_UNKNOWN, Flag}.
RtfKeyword FindRtfKeyword(std::string_view name);

} // namespace richtext
