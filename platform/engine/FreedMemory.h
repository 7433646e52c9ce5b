#pragma once

namespace engine {

// Hands the heap's freed pages back to the system, where the C library keeps them mapped for
// later allocations (glibc does, and its resident memory then stays at its highest). Elsewhere
// it does nothing. It takes a little while on a large heap: call it after a burst of work that
// allocated and freed much (a list of pictures loaded), off the frame where possible.
void returnFreedMemory();

}  // namespace engine
