#pragma once

#include <functional>
#include <vector>

// The grid library's unit loader: a library that carries the grids must initialize it when it
// loads and finalize it on exit. Units register finalization procedures with it; finalizing
// runs them (newest first) only when the loader was initialized, and clears the list, so a
// second finalization does nothing.
class UnitsLoader {
public:
    void initialize();
    bool isInitialized() const { return m_initialized; }
    void registerFinalization(std::function<void()> procedure);
    void finalize();

private:
    bool m_initialized = false;
    std::vector<std::function<void()>> m_finalizations;
};

// The library's one loader.
UnitsLoader& dxUnitsLoader();
