#include "boundary/library_main.h"

#include "boundary/units_loader.h"
#include "framework/C_FiltroGlobal.h"
#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_PesquisaGlobal5Report.h"
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Erro.h"
#include "framework/U_Listagem5.h"
#include "platform/ui/library_application.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QPointer<mavren::ui::LibraryApplication> g_application;

// One module-wide instance: how LibraryMain creates it, and how LibExit frees it.
struct ModuleInstance {
    const char* globalReference;
    std::function<void(mavren::ui::LibraryApplication*)> create;
    std::function<void()> free;
    int libExitOrder; // place in LibExit's free order; 0: left to the application object
};

template <class T> ModuleInstance instance(const char* globalReference, QPointer<T>& reference, int libExitOrder)
{
    return {
        globalReference,
        [&reference](mavren::ui::LibraryApplication* owner) { reference = owner->adopt(new T(owner)); },
        [&reference] {
            T* object = reference.data();
            reference = nullptr;
            delete object;
        },
        libExitOrder,
    };
}

// The module-wide instances in their order of creation, all owned by the application object,
// each with its place in LibExit's free order (0: the application object frees it at unload).
const std::vector<ModuleInstance>& moduleInstances()
{
    static const std::vector<ModuleInstance> instances = {
        instance("F_PesquisaGlobal", F_PesquisaGlobal, 1),
        instance("F_PesquisaGlobal2", F_PesquisaGlobal2, 2),
        instance("F_PesquisaGlobal5", F_PesquisaGlobal5, 3),
        instance("F_PesquisaGlobal5Report", F_PesquisaGlobal5Report, 0),
        instance("F_Erro", F_Erro, 4),
        instance("DataModule_Library", DataModule_Library, 5),
    };
    return instances;
}

} // namespace

void LibraryMain()
{
    dxUnitsLoader().initialize();
    g_application = new mavren::ui::LibraryApplication();
    g_application->setObjectName(QStringLiteral("LibraryApplication"));
    for (const ModuleInstance& module : moduleInstances())
        module.create(g_application.data());
    installFiltroGlobal();
    installListagem5();
    // The short date format is the platform's fixed "dd/mm/yyyy" (platform/format): the
    // library uses no other.
}

mavren::ui::LibraryApplication* libraryApplication()
{
    return g_application.data();
}

void freeModuleInstances()
{
    std::vector<const ModuleInstance*> due;
    for (const ModuleInstance& module : moduleInstances())
        if (module.libExitOrder > 0)
            due.push_back(&module);
    std::sort(due.begin(), due.end(),
              [](const ModuleInstance* a, const ModuleInstance* b) { return a->libExitOrder < b->libExitOrder; });
    for (const ModuleInstance* module : due)
        module->free();
}

void installLibraryExceptionHandler()
{
    // Without the error dialog (after LibExit) the error's text is shown in the error box.
    g_application->setExceptionHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
        else
            mavren::ui::LibraryApplication::showException(error);
    });
}

void LibraryUnload()
{
    if (!QCoreApplication::instance())
        return;
    delete g_application.data();
}
