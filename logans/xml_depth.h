// How deeply the elements of an XML text nest, found without recursion.
#pragma once

#include <cstddef>

// The deepest nesting of elements in text[0, length), following XML's
// lexical structure: comments, CDATA sections, declarations ("<!...>",
// "<?...>") and quoted attribute values hold no elements, an empty-element
// tag ("<a/>") opens none, an end tag closes the innermost. Counting stops
// once the depth passes `limit` (the result is then limit + 1).
size_t xml_depth(const char* text, size_t length, size_t limit);
