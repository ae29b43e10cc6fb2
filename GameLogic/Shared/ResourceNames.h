#pragma once
#include <string_view>

// Names from host tables and UI scripts that become part of a resource path
// the host opens. Such a name stays inside the folder it is put in. The name
// is GBK text, which the host reads by characters: a GBK character whose
// second byte is '\' is no separator, while a '\' of its own is.

// A bare file name: no '/', '\', ':', and not "..".
bool IsPlainFileName(std::string_view name);
// A relative path below its folder: subfolders are fine, but no leading
// separator, no ':' (a drive or a stream) and no ".." segment.
bool IsPathInsideFolder(std::string_view name);
