// Leaks that the leak checker of the sanitizer build must not blame on Prismhollow: allocations
// that Mesa's software renderer and the display libraries keep for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n";
}
