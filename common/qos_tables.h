// The bus-priority line table of each chip family.
#pragma once

extern const char* const kQosLinesVn4820[];
extern const char* const kQosLinesVn4810[];
extern const char* const kQosLinesVn4830[];
extern const char* const kQosLinesVn4860c[];
extern const char* const kQosLinesVn4840[];
extern const char* const kQosLinesVn4850[];
extern const char* const kQosLinesVn487x[];
