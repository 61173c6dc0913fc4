// What embedtool and embedtool_objects share: the usage, and listing and reading out a compound
// file's tree once its root is open.
#pragma once

#include <win32/Storage.h>

#include <tools/CommandLine.h>

#include <string>

namespace embedtool {

inline constexpr char kUsage[]
    = "usage: embedtool new --picture IN.wmf|--note TEXT OUT | list FILE | extract DOC OUT.cfb |\n"
      "       render DOC OUT.png | pack NAME IN OUT.cfb | cat FILE PATH\n"
      "new: writes a block document OUT holding one embedded object, a picture of the metafile IN.wmf\n"
      "(kept with its placeable header, which gives the picture's size) or a note of TEXT, as a host\n"
      "stores it (blocks OLEC and OLED). A metafile whose file ends before the size its header\n"
      "states, its records not ending with the end record, was cut short and is refused.\n"
      "list: prints the tree of a compound file, or of the object a document holds: one line per\n"
      "storage with its class id and per stream with its size. A control character in a name is\n"
      "shown as \\xNN (two hex digits: \\x01Ole), and cat takes a name so written.\n"
      "extract: writes the compound file of the object a document holds (block OLED).\n"
      "render: draws the object a document holds into a PNG of its size; right-to-left text (Hebrew,\n"
      "Arabic), drawn left to right in the order stored, is named on standard error (status 3).\n"
      "list, cat, extract and render refuse a damaged compound file (an entry no link reaches, a\n"
      "storage entry holding bytes, a stream whose size disagrees with its chain) with the reason.\n"
      "pack: writes a compound file holding IN as the stream NAME (storages separated by '/').\n"
      "cat: writes the stream at PATH of a compound file, or of a document's object, to standard output.\n"
      "An output that is one of the inputs, or whose extension names another form than the one\n"
      "written (.doc for new, .cfb for extract and pack, .png for render), is refused\n"
      "with status 2 and nothing is written; a name without an extension the tools know is\n"
      "written as given.\n";

// Prints the tree below `root`; the exit status.
int ListCommand(tools::CommandLine& cli, IStorage* root);
// Writes the stream at `streamPath` below `root`, the file `path`'s, to standard output; the
// exit status.
int CatCommand(
    tools::CommandLine& cli, IStorage* root, const std::string& path, const std::string& streamPath);

} // namespace embedtool
