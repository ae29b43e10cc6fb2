#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "BodyBytes.h"
#include "CoreTest.h"
#include "GameLogic/Orvanet/Estimation.h"

// Little-endian fields written into a record or body at fixed offsets.
inline void PutLE(std::vector<uint8_t>& bytes, size_t nOffset, int64_t nValue, size_t nWidth)
{
    if (bytes.size() < nOffset + nWidth)
        bytes.resize(nOffset + nWidth, 0);
    for (size_t i = 0; i < nWidth; ++i)
        bytes[nOffset + i] = static_cast<uint8_t>(static_cast<uint64_t>(nValue) >> (8 * i));
}

// The core with its evaluation screen, on an instance map of group 4005.
class EstimationTest : public CoreTest
{
protected:
    static constexpr int kMapId = 40050001;
    static constexpr int kGroup = 4005;

    void SetUp() override
    {
        CEstimation::ResetFileState();
        host.actorMgr.nCurMapId = kMapId;
        CoreTest::SetUp();
    }
    void TearDown() override { CEstimation::ResetFileState(); }

    CEstimation& Eval() { return *CEstimation::GetSingletonPtr(); }

    // A message 43 of that type with its data from byte 3 on.
    static std::vector<uint8_t> PWorldBody(int nType, std::vector<uint8_t> data = {})
    {
        return WithHead({0, 0, static_cast<uint8_t>(nType)}, data);
    }
    // A final evaluation (type 1): completion state, level and option bits;
    // record byte n is body byte n + 3.
    static std::vector<uint8_t> EvaluationBody(int nState, int nLevel, int nBits)
    {
        std::vector<uint8_t> body = PWorldBody(1, std::vector<uint8_t>(CEstimation::kRunEvaluationSize, 0));
        body[3] = static_cast<uint8_t>(nState);
        body[12] = static_cast<uint8_t>(nLevel);
        body[13] = static_cast<uint8_t>(nBits);
        return body;
    }
    // One instance record as types 7 and 8 carry it.
    static std::vector<uint8_t> InstanceRecord(int nGroup, int nBits, int nLevel, int nLastEntry, int nProgress)
    {
        std::vector<uint8_t> record(12, 0);
        PutLE(record, 0, nGroup, 2);
        record[2] = static_cast<uint8_t>(nBits);
        record[3] = static_cast<uint8_t>(nLevel);
        PutLE(record, 4, nLastEntry, 4);
        PutLE(record, 8, nProgress, 4);
        return record;
    }
    void SendAllRecords(const std::vector<std::vector<uint8_t>>& records)
    {
        std::vector<uint8_t> data(30, 0);
        PutLE(data, 28, static_cast<int64_t>(records.size()), 2);
        for (const auto& record : records)
            data.insert(data.end(), record.begin(), record.end());
        host.Message(43, PWorldBody(7, data));
    }
    // A table-16 row: group, level, base cost and the four extras.
    std::vector<uint8_t>& AddLevelRow(int nGroup, int nLevel, int nBase, std::vector<int> extras = {0, 0, 0, 0})
    {
        std::vector<uint8_t> row(76, 0);
        PutLE(row, 0, nGroup, 2);
        PutLE(row, 2, nLevel, 2);
        PutLE(row, 4, nBase, 4);
        for (size_t i = 0; i < extras.size(); ++i)
            PutLE(row, 8 + 8 * i, extras[i], 4);
        m_levelRows.push_back(row);
        return m_levelRows.back();
    }
    // Puts the rows added so far into table 16.
    void CommitLevelRows()
    {
        SimDataTable& table = host.resourceMgr.AddTable(16, 76);
        for (const auto& row : m_levelRows)
            table.AddRecord(row);
    }
    void AddEntryRow(int nId, int nGroup, int nRequired, const char* szName = "")
    {
        std::vector<uint8_t> row(170, 0);
        PutLE(row, 0, nId, 4);
        std::memcpy(&row[4], szName, std::strlen(szName));
        PutLE(row, 132, nGroup, 2);
        PutLE(row, 166, nRequired, 4);
        host.resourceMgr.Table(15, 170).AddRecord(row);
    }
    std::vector<int> ActiveStepIds()
    {
        std::vector<int> ids;
        for (const CEstimation::stEffect& step : Eval().GetActiveSteps())
            ids.push_back(step.nStepId);
        return ids;
    }

    std::vector<std::vector<uint8_t>> m_levelRows;
};
