#pragma once
#include <cstdarg>
#include <string>
#include "IGameUI.h"

// Fires a UI event. The host runs the formatted text as a Lua argument list
// ("return <text>"), so the text is formatted here and every %s or %c that
// stands inside a '...' or "..." region of the format is escaped as a Lua
// string literal needs it; unquoted %s (pre-built argument lists) pass as they
// are. Nothing happens without a UI module.
void FireUIEvent(IGameUI* pGameUI, int nEventId, const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// The printf-style text FireUIEvent hands to the host. Flags, width, precision
// (also '*'), the length modifiers hh h l ll j z t L and the conversions
// d i u o x X c s f F e E g G a A p % are understood; precision cuts a text
// after its last whole GBK character that fits, before it is escaped. A null
// text prints as empty; an unknown conversion (including %n) is copied as
// written and takes no value.
std::string FormatUIEventArgs(const char* szFormat, va_list args);
