/*
 * Opens the library with dlopen and looks up its exports by name. load() first lets go of any
 * library already held, then refuses a path that does not exist and requires both DBSync and
 * LibExit, throwing std::runtime_error when either is absent. unload() clears both pointers before
 * closing the handle.
 */
#include "host/library_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!QFileInfo::exists(path))
        throw std::runtime_error(
            QStringLiteral("não foi possível carregar %1: o arquivo não existe").arg(path).toStdString());
    // RTLD_NOW binds every undefined symbol at load time, so a library that cannot be fully linked
    // fails here with dlerror's text instead of later inside a call.
    m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* error = ::dlerror();
        throw std::runtime_error(QStringLiteral("não foi possível carregar %1: %2")
                                     .arg(path, QString::fromLocal8Bit(error ? error : "?"))
                                     .toStdString());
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

void* LibraryLoader::find(const char* name) const
{
    ::dlerror();
    // dlerror() is cleared first so that a stale message does not linger; with no library loaded,
    // find() answers null.
    return m_handle ? ::dlsym(m_handle, name) : nullptr;
}

void* LibraryLoader::resolve(const char* name) const
{
    void* address = find(name);
    if (!address)
        throw std::runtime_error(std::string("libmavrenlib.so não tem o ponto de entrada ") + name);
    return address;
}
