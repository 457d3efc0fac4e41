/*
 * Keeps a list of finalization procedures and runs them newest first on finalize, at most once per
 * initialize.
 */
#include "boundary/units_loader.h"

void UnitsLoader::initialize()
{
    m_initialized = true;
}

void UnitsLoader::registerFinalization(std::function<void()> procedure)
{
    m_finalizations.push_back(std::move(procedure));
}

void UnitsLoader::finalize()
{
    if (!m_initialized)
        return;
    m_initialized = false;
    std::vector<std::function<void()>> procedures;
    // Swapping empties the member list before any procedure runs, so nothing is run twice.
    procedures.swap(m_finalizations);
    for (auto it = procedures.rbegin(); it != procedures.rend(); ++it)
        (*it)();
}

UnitsLoader& dxUnitsLoader()
{
    static UnitsLoader loader;
    return loader;
}
