#pragma once
// Rich text from files (a test's questions and answers, a lesson's text
// layers) as the text engine may lay it out: nesting bounded before layout.
// Nested tables cost time that grows by a factor with each level, so a few
// hundred bytes of unclosed tables could hold the program for minutes.

#include <QString>

namespace richtext {

// Deeper than anything our editors write (a table in a table at most, a few
// list levels), shallow enough that any text under a megabyte is laid out
// in well under a second.
constexpr int kMaxTableDepth = 3;
constexpr int kMaxListDepth = 6;
constexpr int kMaxDepth = 32; // elements of any kind, one inside another
// A table's layout grows with the square of its columns: cells beyond these
// counts (in one row, in the whole text) are laid out as text.
constexpr int kMaxCellsPerRow = 64;
constexpr int kMaxCells = 4096;

// The text with every element beyond those bounds taken out, its content
// kept in place: a table too deep gives its cells' text, a list too deep its
// items' text, a cell too many its text in the cell before. Markup within the bounds, plain text and malformed markup
// that opens nothing pass unchanged.
QString bounded(const QString &html);

} // namespace richtext
