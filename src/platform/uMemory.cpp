#include "platform/uMemory.h"

#include <malloc.h>

void RetainFreedMemory() {
  // Fixing either threshold ends the allocator's own adjustment of both, so
  // both are set.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingSize);
  mallopt(M_TRIM_THRESHOLD, kRetainedFreeMemory);
}
