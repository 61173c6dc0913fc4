// The files the import, text and find commands take and write: stored documents and the files
// the engine imports (RTF, Write and plain text, told apart by how they start).
#pragma once

#include <wordhost/WordHost.h>

#include <jvword32/ImportReport.h>
#include <tools/CommandLine.h>

#include <memory>
#include <string>

namespace wordtool {

// The exit status of a command that did its work with what it could read or hold and said on
// standard error what was left out: a file imported with damage, characters the code page lacks
// or pictures the flow cannot keep, a picture cut short.
constexpr int kDoneWithDamage = 3;

// A new flow holding what the engine imports from the file; null with the reason in `why`, a
// file of a known binary form (BinaryFormOf) among them.
// What the import found damaged goes to `report`.
std::unique_ptr<wordhost::Flow> ImportFlow(const std::string& path, ImportReport* report, std::string* why);
// Whether the file starts as a block file does (the tool's documents among them).
bool IsBlockFile(const std::string& path);
// For a file with the rest of a document's header (a size the file holds, then the document's
// form) whose first id is not "RIFF": what is damaged. Empty for any other file. Such a file is a
// damaged document, never text.
std::string DamagedDocumentId(const std::string& path);
// Reads the flow a stored document holds into `flow`. Empty when it read whole, or up to damage
// after some pieces (the flow's LastRead says what was damaged, what it cost and what was passed
// over); else why not: the file cannot be read, holds no document's flow, or is damaged before
// any piece could be read.
std::string ReadStoredFlow(const std::string& path, wordhost::Flow& flow);
// Says on standard error what the read of a stored flow met, a line each: the damage and what it
// cost, the known blocks of another size than their writer's, and the blocks and pieces passed
// over. The status a command that showed what it read
// ends with: kDoneWithDamage, or 0 when the read was whole.
int ReportStoredRead(const tools::CommandLine& cli, const std::string& path, const wordhost::Flow& flow);
// Why nothing may be written from a stored flow read with damage or with a block of another size
// than its writer's; empty when it had neither.
std::string WhyNotWrittenFrom(const std::string& path, const wordhost::Flow& flow);
// The flow a stored document holds, or else the one imported from the file (with what it found
// damaged in `report`); null with the reason in `why`.
std::unique_ptr<wordhost::Flow> OpenFlow(const std::string& path, ImportReport* report, std::string* why);
// Says on standard error what the import of `path` found damaged and what it could not keep, a
// line each, and answers the status the command ends with: kDoneWithDamage, or 0 when the import
// was whole.
int ReportImport(const tools::CommandLine& cli, const std::string& path, const ImportReport& report);
// Writes the flow, its lists numbered, to a stored document that replaces `path` whole once
// written; empty on success, else why it failed (nothing was replaced then).
std::string SaveFlow(const std::string& path, DWord& flow);

} // namespace wordtool
