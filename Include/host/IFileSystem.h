#pragma once
#include "IModule.h"

// The host file system ("FileSystem").
class IFileSystem : public IModule
{
};
