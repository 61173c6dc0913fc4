// The host's block document: RIFF "WDOC" holding LIST "FLOW" with one LIST "PIEC" per piece in
// document order ("Type", then the piece's blocks).
#pragma once

#include <string>

class DWord;

namespace wordhost {

// The form of the document's RIFF block.
inline constexpr char kDocumentForm[] = "WDOC";

// Writes `flow` as the only content of a new block document; 1 on success.
int WriteDocument(const std::string& path, DWord& flow);
// Reads the flow of a block document written by WriteDocument; 1 when it read whole (a host's
// flow names in its LastRead what it passed over). 0 otherwise, with `damage` (when given) saying
// what was damaged and what it cost, or left empty for a file that holds no document's flow.
int ReadDocument(const std::string& path, DWord& flow, std::string* damage = nullptr);

} // namespace wordhost
