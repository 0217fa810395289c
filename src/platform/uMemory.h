#pragma once
// How the programs treat memory they have freed.

/// Memory the programs keep after freeing it, for their next large document.
inline constexpr int kRetainedFreeMemory = 64 << 20;  // bytes
/// Blocks from this size up are mapped from the system on their own and go
/// back to it when freed (the largest size the allocator accepts here).
inline constexpr int kOwnMappingSize = 32 << 20;  // bytes

/// Keeps up to kRetainedFreeMemory of freed memory in the process instead of
/// giving it back to the system at once, and serves blocks below
/// kOwnMappingSize (a quote's file text and serialisation) from that memory.
/// Closing a quote frees its whole document; without this, opening the next
/// one takes every page fresh (and zeroed) from the system again, which costs
/// more than reading the file. Call once at program start.
void RetainFreedMemory();
