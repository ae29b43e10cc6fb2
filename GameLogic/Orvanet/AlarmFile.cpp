/*
 * Reads and writes the alarm file and the building blocks used by other state files. Writing
 * builds the whole file as a byte image: a header of magic, version and ints, then fixed-width
 * records of little-endian ints and zero-padded GBK text. WriteFileReplacing then puts that image
 * on disk. Reading accepts alarm files of versions 1 to 4, each with a different header shape and
 * record size, and always writes version 4. The plain header helpers handle files that have a
 * magic, a version and a count only.
 */
#include "GameLogic/Orvanet/AlarmFile.h"

#include <cstring>
#include <string>
#include "IFileSystem.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"

namespace {
// The magic is written and compared together with its terminating NUL, so the file starts with
// nine bytes.
const char kMagic[] = "Zk7Alarm";
constexpr int kMagicSize = 9;  // with its NUL
// Reading accepts versions 1 up to this one; writing always stamps this version and its layout.
constexpr int kWrittenVersion = 4;
// An old record ends after the int at byte 84; version 4 adds the schedule id at 88 and a second
// text at 92, which makes 156 bytes.
constexpr int kOldRecordSize = 88;
constexpr int kRecordSize = 156;

void AppendText(std::vector<uint8_t>& image, const char (&szText)[kAlarmTextSize])
{
    // strnlen stops at the array's end, so an array without a NUL is read no further than its
    // width.
    AppendFileText(image, std::string_view(szText, strnlen(szText, kAlarmTextSize)), kAlarmTextSize);
}
}  // namespace

bool ReadFileInt(IFileStream* pStream, int& nValue)
{
    uint8_t bytes[4] = {};
    // On a short read nValue keeps its old value.
    if (pStream->Read(bytes, 4) != 4)
        return false;
    // BodyReader's I32 decodes the four bytes in little-endian order, matching AppendFileInt.
    nValue = BodyReader(bytes, 4).I32(0);
    return true;
}

// Appended through plain memory: the iterator form of insert pulls in a C++20
// library variable that the plug-in would export.
void AppendFileBytes(std::vector<uint8_t>& image, const void* pBytes, size_t nCount)
{
    const size_t nOld = image.size();
    // resize zero-fills the new bytes, so a null source leaves them as padding.
    image.resize(nOld + nCount);
    if (pBytes != nullptr)
        std::memcpy(image.data() + nOld, pBytes, nCount);
}

void AppendFileText(std::vector<uint8_t>& image, std::string_view text, size_t nWidth)
{
    // One byte is always kept for a terminating zero. For a width of 64 and a 70-byte text, at
    // most 63 bytes are kept, fewer when the cut would split a double-byte character, and the rest
    // of the 64 is zeros.
    const size_t nLen = GbkFitLength(text, nWidth - 1);
    AppendFileBytes(image, text.data(), nLen);
    AppendFileBytes(image, nullptr, nWidth - nLen);
}

std::string ReadFileText(const uint8_t* pField, size_t nWidth)
{
    // Text stops at the first zero inside the field.
    const std::string strText = BodyReader(pField, nWidth).Text(0, nWidth);
    // The same GBK cut that AppendFileText makes, so a field without a zero reads back exactly
    // what a write would keep.
    return strText.substr(0, GbkFitLength(strText, nWidth - 1));
}

void AppendFileInt(std::vector<uint8_t>& image, int32_t nValue)
{
    // Shifting the unsigned value is defined for negative ints: -1 gives FF FF FF FF and 258 gives
    // 02 01 00 00, low byte first.
    const uint32_t uValue = static_cast<uint32_t>(nValue);
    for (int i = 0; i < 4; ++i)
        image.push_back(static_cast<uint8_t>(uValue >> (8 * i)));
}

bool ReadFileHeader(IFileStream* pStream, const char* szMagic, int nMagicSize, int nVersion, int& nCount)
{
    char szRead[32] = {};
    // Limiting the magic to 31 bytes of a zeroed 32-byte buffer leaves a NUL after it for strcmp.
    if (nMagicSize <= 0 || nMagicSize > static_cast<int>(sizeof(szRead)) - 1)
        return false;
    pStream->Read(szRead, nMagicSize);
    int nReadVersion = 0;
    // The checks run in order, magic, version and then count, and stop at the first failure, so
    // nCount is set only when every earlier check passed.
    return std::strcmp(szRead, szMagic) == 0 && ReadFileInt(pStream, nReadVersion) && nReadVersion == nVersion &&
           ReadFileInt(pStream, nCount);
}

void AppendFileHeader(std::vector<uint8_t>& image, const char* szMagic, int nMagicSize, int nVersion, int nCount)
{
    AppendFileBytes(image, szMagic, static_cast<size_t>(nMagicSize));
    AppendFileInt(image, nVersion);
    AppendFileInt(image, nCount);
}

bool ReadAlarmFileHeader(IFileStream* pStream, stAlarmFileHeader& header)
{
    char szMagic[32] = {};
    if (pStream->Read(szMagic, kMagicSize) != kMagicSize || std::strcmp(szMagic, kMagic) != 0)
        return false;
    // A version outside 1 to 4 is rejected before any other field is read.
    if (!ReadFileInt(pStream, header.nVersion) || header.nVersion < 1 || header.nVersion > kWrittenVersion)
        return false;
    // Version 1 holds only the count; version 2 adds the switch before the count; version 3 adds
    // the max index after it. A field an older file lacks keeps the value the caller's header
    // already held.
    header.bHasSwitch = header.nVersion >= 2;
    header.bHasMaxIndex = header.nVersion >= 3;
    if (header.bHasSwitch && !ReadFileInt(pStream, header.nSwitch))
        return false;
    if (!ReadFileInt(pStream, header.nCount))
        return false;
    return !header.bHasMaxIndex || ReadFileInt(pStream, header.nMaxIndex);
}

bool ReadAlarmRecord(IFileStream* pStream, int nVersion, stAlarmUnit& unit)
{
    // The buffer fits the larger record. An old record reads only 88 bytes, and the reader is
    // bounded to that size, so the version-4 fields of the unit stay as they were.
    uint8_t bytes[kRecordSize] = {};
    const int nSize = nVersion >= 4 ? kRecordSize : kOldRecordSize;
    if (pStream->Read(bytes, nSize) != nSize)
        return false;
    const BodyReader record(bytes, static_cast<size_t>(nSize));
    unit.nWeekday = record.I32(0);
    unit.nTime = record.I32(4);
    record.CopyText(8, kAlarmTextSize, unit.szText, kAlarmTextSize);
    unit.nRepeat = record.I32(72);
    unit.nInterval = record.I32(76);
    unit.nMinLevel = record.I32(80);
    unit.nAckDate = record.I32(84);
    if (nVersion >= 4) {
        unit.nScheduleId = record.I32(88);
        record.CopyText(92, kAlarmTextSize, unit.szText2, kAlarmTextSize);
    }
    return true;
}

void AppendAlarmFileHeader(std::vector<uint8_t>& image, int nSwitch, int nCount, int nMaxIndex)
{
    // The order matches the version-4 reading path: magic, version, switch, count, max index.
    AppendFileBytes(image, kMagic, kMagicSize);
    AppendFileInt(image, kWrittenVersion);
    AppendFileInt(image, nSwitch);
    AppendFileInt(image, nCount);
    AppendFileInt(image, nMaxIndex);
}

void AppendAlarmRecord(std::vector<uint8_t>& image, const stAlarmUnit& unit)
{
    // The field order gives the offsets that ReadAlarmRecord reads for version 4: 0, 4, the text
    // at 8, then 72, 76, 80, 84, 88 and the second text at 92.
    AppendFileInt(image, unit.nWeekday);
    AppendFileInt(image, unit.nTime);
    AppendText(image, unit.szText);
    AppendFileInt(image, unit.nRepeat);
    AppendFileInt(image, unit.nInterval);
    AppendFileInt(image, unit.nMinLevel);
    AppendFileInt(image, unit.nAckDate);
    AppendFileInt(image, unit.nScheduleId);
    AppendText(image, unit.szText2);
}

bool WriteFileReplacing(IFileSystem* pFileSystem, const char* szPath, const std::vector<uint8_t>& image)
{
    if (pFileSystem == nullptr)
        return false;
    // The temporary file sits beside the target, named by the target's path plus ".new".
    const std::string strNewPath = std::string(szPath) + ".new";
    IFileStream* pStream = pFileSystem->Open(strNewPath.c_str(), 2);
    if (pStream == nullptr)
        return false;
    const int nSize = static_cast<int>(image.size());
    // A short write counts as failure. The stream is closed either way, and Replace runs only
    // after a whole write.
    const bool bWhole = pStream->Write(image.data(), nSize) == nSize;
    pStream->Close();
    return bWhole && pFileSystem->Replace(strNewPath.c_str(), szPath);
}
