#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "GameLogic/Orvanet/Mon4ActAlarm.h"
#include "IFileSystem.h"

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
// A state file's magic (nMagicSize bytes with its NUL), the version asked for
// and the record count; false when the file has another magic or version or
// is cut short before the count.
bool ReadFileHeader(IFileStream* pStream, const char* szMagic, int nMagicSize, int nVersion, int& nCount);
// The header, then up to its count of records of N bytes, each handed to
// take(const uint8_t*); a record the file does not hold whole ends the
// reading. False when the header is not the one asked for.
template <int N, class Take>
bool ReadFileRecords(IFileStream* pStream, const char* szMagic, int nMagicSize, int nVersion, Take take)
{
    int nCount = 0;
    if (!ReadFileHeader(pStream, szMagic, nMagicSize, nVersion, nCount))
        return false;
    for (int i = 0; i < nCount; ++i) {
        uint8_t bytes[N] = {};
        if (pStream->Read(bytes, N) != N)
            break;
        take(static_cast<const uint8_t*>(bytes));
    }
    return true;
}
// The same header appended to a file image.
void AppendFileHeader(std::vector<uint8_t>& image, const char* szMagic, int nMagicSize, int nVersion, int nCount);
// Bytes (zeros for a null source) and a little-endian int32 appended to a file image.
void AppendFileBytes(std::vector<uint8_t>& image, const void* pBytes, size_t nCount);
void AppendFileInt(std::vector<uint8_t>& image, int32_t nValue);
// A text field of nWidth bytes: at most nWidth - 1 bytes of the text, ending
// on a whole GBK character, then zeros; and the text such a field holds, read
// the same way (a field without a zero ends there too).
void AppendFileText(std::vector<uint8_t>& image, std::string_view text, size_t nWidth);
std::string ReadFileText(const uint8_t* pField, size_t nWidth);

// Hands an existing state file, open for reading, to read(IFileStream*) and
// closes it; false when there is no such file or it does not open.
template <class Read>
bool ReadStateFile(IFileSystem* pFileSystem, const char* szPath, Read read)
{
    if (pFileSystem == nullptr || !pFileSystem->Exists(szPath, 3))
        return false;
    IFileStream* pStream = pFileSystem->Open(szPath, 1);
    if (pStream == nullptr)
        return false;
    read(pStream);
    pStream->Close();
    return true;
}

// Writes the image beside the file and then puts it in the file's place, so a
// failed or interrupted save leaves the previous file whole.
bool WriteFileReplacing(IFileSystem* pFileSystem, const char* szPath, const std::vector<uint8_t>& image);
