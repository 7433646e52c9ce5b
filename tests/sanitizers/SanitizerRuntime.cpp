// Linked into the sanitizer builds only (the asan and tsan presets; see CMakeLists.txt), into
// the game and the tests alike, so that a run by hand reports the same as CTest does.

#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <link.h>

// The sanitizers' options, read before main(). Every report fails the run: AddressSanitizer and
// UndefinedBehaviorSanitizer stop at the first, ThreadSanitizer and LeakSanitizer exit non-zero.
// intercept_tls_get_addr=0: LeakSanitizer's scan of dynamic TLS trips over the block that LLVM
// (under Mesa's llvmpipe) keeps, and crashes at exit ("Tracer caught signal 11"); our own code
// is linked statically and keeps its thread-locals in static TLS, which is still scanned.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" DRESSUP_SANITIZER_DIR "/lsan.supp:print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
extern "C" const char* __tsan_default_options() {
    return "suppressions=" DRESSUP_SANITIZER_DIR "/tsan.supp:second_deadlock_stack=1";
}

// The GL stack loads its driver (swrast_dri.so, and LLVM under it) with dlopen and unloads it
// when the last renderer goes. Reports about a module that is gone by the time a sanitizer
// prints them (leaks at exit above all) show "<unknown module>" frames, which no suppression
// can name. A dlclose defined in the executable takes the place of the C library's for every
// library: this one marks the module as never to be unloaded before closing it the normal way,
// so each module keeps its name until exit and the suppression files can name the library.
extern "C" int dlclose(void* handle) {
    using Close = int (*)(void*);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module && module->l_name &&
        module->l_name[0] != '\0')
        dlopen(module->l_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    return next(handle);
}
