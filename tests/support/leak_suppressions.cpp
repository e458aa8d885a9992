// How the sanitizer build's leak checker runs in the tests. Leaks that it must not blame on
// Prismhollow: allocations that Mesa's software renderer and the display libraries keep for the
// life of the process.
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

// The leak checker follows each thread's dynamic TLS through the C library's __tls_get_addr. With
// Mesa's driver loaded, its record of a thread's blocks can end up holding a bogus range, and its
// tracer then crashes at exit ("Tracer caught signal 11"), failing a test that has passed; which
// test binaries it hits depends on their layout. Without the interception the checker sees those
// blocks as ordinary heap blocks, still reachable from the threads, and finds the same leaks.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
