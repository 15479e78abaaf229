/*
 * Owns one string table and answers key lookups from it; Load drops the old table before reading,
 * TryLoad only once the new one has loaded.
 */
#include "framework/StringManager.h"

#include "platform/hgeStringTable.h"

namespace CORVFramework {

CStringManager::CStringManager() : m_pTable(nullptr) {}

CStringManager::~CStringManager()
{
    delete m_pTable;
}

void CStringManager::Load(const char* path)
{
    delete m_pTable;
    m_pTable = nullptr;
    m_pTable = new hgeStringTable(path ? path : "");
}

bool CStringManager::TryLoad(const char* path)
{
    hgeStringTable* table = new hgeStringTable(path ? path : "");
    // The candidate is deleted here because m_pTable has not taken it over yet.
    if (!table->IsLoaded()) {
        delete table;
        return false;
    }
    delete m_pTable;
    m_pTable = table;
    return true;
}

const char* CStringManager::GetString(const char* key) const
{
    if (!m_pTable || !key)
        return nullptr;
    return m_pTable->GetString(key);
}

}  // namespace CORVFramework
