#pragma once
#include <cstdint>
#include <vector>
#include "GameLogic/Orvanet/Mon4ActAlarm.h"

class IFileStream;
class IFileSystem;

inline constexpr char kAlarmFilePath[] = "./Config/Original/Alarm.dat";

// What the header of an alarm file of any version holds.
struct stAlarmFileHeader
{
    int nVersion = 0;
    bool bHasSwitch = false;  // versions 2 to 4
    int nSwitch = 0;
    int nCount = 0;
    bool bHasMaxIndex = false;  // versions 3 and 4
    int nMaxIndex = 0;
};

// False for a wrong magic, an unknown version or a header cut short.
bool ReadAlarmFileHeader(IFileStream* pStream, stAlarmFileHeader& header);
// Reads one record of the version over the unit; false when it is not there whole.
bool ReadAlarmRecord(IFileStream* pStream, int nVersion, stAlarmUnit& unit);

// The version-4 header and record, field by field.
void AppendAlarmFileHeader(std::vector<uint8_t>& image, int nSwitch, int nCount, int nMaxIndex);
void AppendAlarmRecord(std::vector<uint8_t>& image, const stAlarmUnit& unit);

// A little-endian int32 of the file; false when it is not there whole.
bool ReadFileInt(IFileStream* pStream, int& nValue);
// Bytes (zeros for a null source) and a little-endian int32 appended to a file image.
void AppendFileBytes(std::vector<uint8_t>& image, const void* pBytes, size_t nCount);
void AppendFileInt(std::vector<uint8_t>& image, int32_t nValue);

// Writes the image beside the file and then puts it in the file's place, so a
// failed or interrupted save leaves the previous file whole.
bool WriteFileReplacing(IFileSystem* pFileSystem, const char* szPath, const std::vector<uint8_t>& image);
