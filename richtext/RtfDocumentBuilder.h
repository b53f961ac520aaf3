#pragma once

#include "RtfContent.h"

class QTextDocument;

namespace zelvora::rtf {

// Replaces the document's content with what the parser read, keeping its default font and
// indent width; the undo history is left empty.
void buildDocument(const RtfContent& content, QTextDocument& document);

} // namespace zelvora::rtf
