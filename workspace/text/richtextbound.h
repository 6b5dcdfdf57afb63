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

// The text with every element beyond those depths taken out, its content
// kept in place: a table too deep gives its cells' text, a list too deep its
// items' text. Markup within the bounds, plain text and malformed markup
// that opens nothing pass unchanged.
QString bounded(const QString &html);

} // namespace richtext
