#include "engine/base/Libraries.h"

#include <dlfcn.h>
#include <link.h>

namespace tarnwick {

void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The program itself has no name here; RTLD_NOLOAD loads nothing new.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace tarnwick
