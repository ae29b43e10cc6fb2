#pragma once
#include <cstdint>

// Numbers in texts from the server, the host and the scripts. Unlike atoi and
// sscanf, which are undefined past their type's range, a number beyond the
// range is held at its end.

// The decimal number at the start of the text, after white space and with an
// optional sign, as atoi reads it; 0 without one. *ppEnd, when given, is set
// past the number (to the text itself when there was none).
int64_t TextToInt64(const char* szText, const char** ppEnd = nullptr);
// The same, held to the int range.
int TextToInt(const char* szText, const char** ppEnd = nullptr);
