#pragma once

#include <QString>

// libmavrenlib.so, loaded with dlopen from the host's own folder, and its entry points
// resolved by name.
class LibraryLoader {
public:
    using DBSyncProc = void (*)(void*, void*, void*);
    using LibExitProc = void (*)();

    LibraryLoader() = default;
    ~LibraryLoader(); // unloads
    LibraryLoader(const LibraryLoader&) = delete;
    LibraryLoader& operator=(const LibraryLoader&) = delete;

    // Loads the library; std::runtime_error, with dlerror()'s text, when it cannot.
    void load(const QString& path);
    void unload();
    // The address of an export; std::runtime_error when the library has none of that name.
    void* resolve(const char* name) const;
    // The same, or null.
    void* find(const char* name) const;

    DBSyncProc DBSync = nullptr;
    LibExitProc LibExit = nullptr;

    // "libmavrenlib.so" beside the running executable.
    static QString defaultPath();

private:
    void* m_handle = nullptr;
};
