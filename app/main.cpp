#include "app/App.h"

#include <cstdlib>  // names the C library (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Blocks of 128 KiB and more (mesh arrays, pictures, triangle trees) get pages of their own,
    // which go back to the system when freed. By default the allocator raises that threshold to
    // the largest block freed so far, and the arrays of models freed once they are uploaded, or
    // dropped from a cache, then stay in the heap as free space: 15 to 20 MiB of the resident
    // set over a long session.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    return Shinebox::RunApp(argc, argv);
}
