#include "core/large_blocks.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace velmora {

void release_large_blocks_when_freed() {
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // Setting the threshold also keeps glibc from raising it as large blocks are freed.
    constexpr int kLargeBlock = 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

} // namespace velmora
