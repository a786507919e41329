// Under the sanitizers, programs that open a GL context load the system's GL libraries themselves,
// never to be unloaded. The GL loaders unload their drivers before the leak report, and LeakSanitizer
// then cannot name the module of the drivers' own one-off allocations, so tests/sanitizers/lsan.supp
// could not tell them from ours.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool glLibrariesPinned = [] {
    for (const char* library : {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libEGL.so.1", "libEGL_mesa.so.0",
                                "libGLdispatch.so.0", "libglapi.so.0", "libgbm.so.1",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE); // a library this machine lacks is not used either
    return true;
}();

} // namespace
#endif
