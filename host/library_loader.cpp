#include "host/library_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <stdexcept>
#include <string>

LibraryLoader::~LibraryLoader()
{
    unload();
}

QString LibraryLoader::defaultPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libmavrenlib.so"));
}

void LibraryLoader::load(const QString& path)
{
    unload();
    m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        throw std::runtime_error(std::string("cannot load ") + path.toStdString() + ": " + (error ? error : "?"));
    }
    DBSync = reinterpret_cast<DBSyncProc>(resolve("DBSync"));
    LibExit = reinterpret_cast<LibExitProc>(resolve("LibExit"));
}

void LibraryLoader::unload()
{
    DBSync = nullptr;
    LibExit = nullptr;
    if (m_handle) {
        ::dlclose(m_handle);
        m_handle = nullptr;
    }
}

void* LibraryLoader::resolve(const char* name) const
{
    ::dlerror();
    void* address = m_handle ? ::dlsym(m_handle, name) : nullptr;
    if (!address)
        throw std::runtime_error(std::string("libmavrenlib.so has no entry point ") + name);
    return address;
}
