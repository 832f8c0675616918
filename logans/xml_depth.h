// How deeply the elements of an XML text can nest, found without recursion.
#pragma once

#include <cstddef>

// A bound on the nesting depth any XML parser reaches in text[0, length),
// however it tokenises: parsers disagree on where a quoted value, a
// declaration or a multi-byte character ends and on which bytes start a
// name, and a count that follows one parser's reading can be fooled by
// text another reads differently. So every reading is followed at once,
// and the bound is the deepest any of them reaches: every '<' that is not
// "</", "<!" or "<?" may open an element (or be skipped to the next '>');
// "</" closes one in a reading that is in element content there; a byte
// that can lead a UTF-8 character may or may not swallow the bytes it
// announces; a quote in a declaration may or may not open a quoted value.
// Comments, CDATA sections, tags and their quoted values are followed as
// XML has them. For well-formed UTF-8 text the bound is the nesting
// depth. Counting stops once the bound passes `limit` (the result is then
// limit + 1).
size_t xml_depth(const char* text, size_t length, size_t limit);
