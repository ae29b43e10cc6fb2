#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>
#include "IDataTable.h"

// A table of fixed-size records, each its own allocation of exactly the
// record size, so a read past a record's end is caught.
class SimDataTable final : public IDataTable
{
public:
    explicit SimDataTable(size_t nRecordSize) : m_nRecordSize(nRecordSize) {}

    const void* Find(const void* pKey, int nKeySize) override;
    const void* GetByIndex(int nIndex) override;
    int GetCount() override { return static_cast<int>(m_records.size()); }
    int GetRecordSize() override { return static_cast<int>(m_nRecordSize); }
    size_t RecordSize() const { return m_nRecordSize; }

    // Appends a record, zero-padded or cut to the record size; its address.
    uint8_t* AddRecord(const void* pBytes, size_t nLen);
    uint8_t* AddRecord(const std::vector<uint8_t>& bytes = {}) { return AddRecord(bytes.data(), bytes.size()); }
    // A text that lives as long as the table, for records that point at their texts
    // (a table-72 question holds five 8-byte text pointers from offset 16).
    const char* KeepText(const std::string& strText) { return m_texts.emplace_back(strText).c_str(); }
    // A copy whose records are cut to nRecordSize bytes when that is shorter
    // (a data file of shorter records than the modules expect), each again
    // its own allocation of exactly that size; kept texts stay with this table.
    SimDataTable CutTo(size_t nRecordSize) const;

private:
    size_t m_nRecordSize;
    std::vector<std::vector<uint8_t>> m_records;
    std::deque<std::string> m_texts;
};
