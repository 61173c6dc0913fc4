// The reference host of the rich-text engine: concrete text runs, paragraph marks, line breaks,
// boxes, tabs, tables and list markers, a flow that creates them and stores its content, a view
// that keeps the undo actions it receives, the undo list over them, the character format commands
// and the block document.
#pragma once

#include <wordhost/CharacterFormat.h>
#include <wordhost/Document.h>
#include <wordhost/Flow.h>
#include <wordhost/ParagraphMark.h>
#include <wordhost/Pieces.h>
#include <wordhost/TextRun.h>
#include <wordhost/UndoHistory.h>
#include <wordhost/View.h>
