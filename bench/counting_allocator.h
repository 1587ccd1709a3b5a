// The counting allocator of the benchmarks that report allocations per
// call: the C heap itself is replaced by a counting front over glibc's own
// allocator, and the engine's small-block pool (which serves the small
// requests of operator new) is filled up before measuring, so every
// allocation of the code under test reaches the counter. Include it from
// exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/memory_pool.h"

namespace zvn::bench {
inline std::atomic<long long> g_Allocations{0};

inline long long AllocationCount() { return g_Allocations.load(); }

// Takes every free block of the small-block pool for the life of the program.
inline void FillSmallBlockPool() {
  static std::vector<void*> held;
  held.reserve(CSmallBlockPool::kBlockCount + 1);
  while (SmallBlockPool().FreeCount() > 0) held.push_back(::operator new(8));
}
}  // namespace zvn::bench

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  zvn::bench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  zvn::bench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  zvn::bench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  zvn::bench::g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  void* p = memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
