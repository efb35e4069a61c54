#pragma once
// Storage for shapes: small blocks carved from large slabs by size class, so a
// shape costs its own size and no allocator header. Freed blocks are reused by
// later shapes of the same size; slabs live until the process ends. Under
// AddressSanitizer shapes use the ordinary heap, so the sanitizer still sees
// every shape's lifetime.
#include <cstddef>

void* AllocateShapeBlock(std::size_t size);
void FreeShapeBlock(void* block, std::size_t size) noexcept;
