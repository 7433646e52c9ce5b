#include <pthread.h>

// The serial workers name their threads for debuggers and profilers. The browser build's C
// library has no pthread_setname_np (a web worker's name is fixed when the page makes it), so
// the name is accepted and goes nowhere; the workers run the same.
extern "C" int pthread_setname_np(pthread_t, const char*) { return 0; }
