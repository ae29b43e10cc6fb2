#pragma once
#include <string_view>

// Names from host tables and UI scripts that become part of a resource path
// the host opens. Such a name stays inside the folder it is put in. The test
// is on bytes: a GBK character whose second byte is '\' is refused as well,
// since a host that reads the path byte by byte would see a separator there.

// A bare file name: no '/', '\', ':', and not "..".
bool IsPlainFileName(std::string_view name);
// A relative path below its folder: subfolders are fine, but no leading
// separator, no ':' (a drive or a stream) and no ".." segment.
bool IsPathInsideFolder(std::string_view name);
