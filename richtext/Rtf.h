#pragma once

#include "Status.h"

#include <QByteArray>
#include <QByteArrayView>

#include <limits>

class QTextDocument;

namespace zelvora {

// The largest font size, in points, that RTF and word processors accept.
inline constexpr int largestRtfFontSize = 1638;

// Rich Text Format for the card text: our own reader and writer, so the text a user saves opens
// in common word processors and what they write opens here.
//
// Units: paragraph indents are held in the document as pixels at 96 per inch (15 twips each), the
// unit the editor's ruler converts to points. Bullets are a disc list of indent 1; a listed
// paragraph's left margin is the text position less the document's indent width.
//
// What RTF cannot say through us (styles, tables, pictures, headers, footnotes) is not read.
// Extremes are bounded: a list longer than 1000 items goes on as a new list of the same kind,
// and text in a font beyond the 64th family takes the document's own family.

// Replaces the document's content with the RTF in `bytes`. Input that is not RTF at all fails
// with a message and leaves the document untouched; damaged RTF reads as far as it makes sense.
// Every run read carries its font, size and styles explicitly; the undo history is cleared.
// A paragraph ends at each \par; text after the last \par is a paragraph only if it holds
// characters.
// A text of more than `mostCharacters` characters (each paragraph's end counted as one) fails
// too, naming the limit, without reading on.
Status readRtf(QByteArrayView bytes, QTextDocument& document,
               qsizetype mostCharacters = std::numeric_limits<qsizetype>::max());

// The document as RTF 1.x (code page 1252, 7-bit), with the document's default font standing in
// for whatever a run does not set itself. Every paragraph ends with \par, the last one too, so
// readRtf gives back the same paragraphs.
QByteArray writeRtf(const QTextDocument& document);

} // namespace zelvora
