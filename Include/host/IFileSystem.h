#pragma once
#include "IModule.h"

// An open host file; closed by whoever opened it.
class IFileStream
{
public:
    // Up to nSize bytes into pBuffer; the count read, short at the end of the file.
    virtual int Read(void* pBuffer, int nSize) = 0;
    // nSize bytes from pBuffer; the count written, short when the disk is full.
    virtual int Write(const void* pBuffer, int nSize) = 0;
    // Close the stream; the object is gone afterwards.
    virtual void Close() = 0;
};

// The host's file system.
class IFileSystem : public IModule
{
public:
    // Whether the path exists; mode 3 asks for a readable and writable file.
    virtual bool Exists(const char* szPath, int nMode) = 0;
    // Open for reading (mode 1) or for writing from empty (mode 2); null when it cannot.
    virtual IFileStream* Open(const char* szPath, int nMode) = 0;
    // Put the file szFrom in the place of szTo in one step; false when it fails.
    virtual bool Replace(const char* szFrom, const char* szTo) = 0;
};
