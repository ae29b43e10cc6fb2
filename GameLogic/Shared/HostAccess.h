#pragma once
#include "GameLogic/Shared/BodyReader.h"
#include "HostFace.h"
#include "IDataTable.h"
#include "host/IKernel.h"
#include "host/IModuleManager.h"

// The kernel has a module manager to look host modules up in.
inline bool HasModuleManager(IKernel* pKernel)
{
    return pKernel != nullptr && pKernel->GetModuleManager() != nullptr;
}

// The host module of that name; null without a kernel, its module manager or
// the module. The manager is asked for anew on every look-up.
inline IModule* LookUpHostModule(IKernel* pKernel, const char* szName)
{
    IModuleManager* pManager = pKernel ? pKernel->GetModuleManager() : nullptr;
    return pManager ? pManager->GetModule(szName) : nullptr;
}

// The same look-up, seen through the face the caller needs.
template <class T>
T* LookUpHost(IKernel* pKernel, const char* szName)
{
    return HostFace<T>(LookUpHostModule(pKernel, szName));
}

// Visits the records of a table in index order; missing records are skipped.
template <class Visit>
void ForEachRecord(IDataTable* pTable, Visit visit)
{
    if (pTable == nullptr)
        return;
    const int nCount = pTable->GetCount();
    for (int i = 0; i < nCount; ++i)
        if (const void* pRecord = pTable->GetByIndex(i))
            visit(pRecord);
}

// A record of a configuration table with 2-byte keys and ten ints (table 92).
constexpr size_t kTenIntsRecordSize = 2 + 4 * 10;

// The ten ints from byte 2 of a record of a configuration table with 2-byte
// keys (table 92); false, with the values untouched, when there is no such record.
inline bool ReadTenInts(IDataTable* pTable, uint16_t uKey, int (&values)[10])
{
    const uint8_t key[2] = {static_cast<uint8_t>(uKey), static_cast<uint8_t>(uKey >> 8)};
    const void* pRecord = pTable ? pTable->Find(key, 2) : nullptr;
    if (pRecord == nullptr)
        return false;
    const BodyReader record(pRecord, kTenIntsRecordSize);
    for (size_t i = 0; i < 10; ++i)
        values[i] = record.I32(2 + 4 * i);
    return true;
}
