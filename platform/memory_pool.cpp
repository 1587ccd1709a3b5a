#include "platform/memory_pool.h"

#include <sched.h>

#include <cstdlib>
#include <new>

// Named on every link line (platform/build.cmake), so this file is always
// part of the program.
extern "C" {
int zvn_memory_pool_anchor = 0;
}

namespace {

constinit CSmallBlockPool g_Pool;

}  // namespace

void CSmallBlockPool::Lock() {
  while (m_Lock.test_and_set(std::memory_order_acquire)) sched_yield();
}

void CSmallBlockPool::Build() {
  Lock();
  if (!m_Built.load(std::memory_order_relaxed)) {
    for (std::size_t i = 0; i < kBlockCount; ++i) m_Free[i] = static_cast<std::uint16_t>(i);
    m_FreeCount = kBlockCount;
    m_Built.store(true, std::memory_order_release);
  }
  Unlock();
}

void* CSmallBlockPool::Allocate(std::size_t size) {
  if (size > kBlockSize) return nullptr;
  if (!m_Built.load(std::memory_order_acquire)) Build();
  void* p = nullptr;
  Lock();
  if (m_FreeCount > 0) p = m_Area + kBlockSize * m_Free[--m_FreeCount];
  Unlock();
  return p;
}

bool CSmallBlockPool::Owns(const void* p) const {
  auto a = reinterpret_cast<std::uintptr_t>(p);
  auto start = reinterpret_cast<std::uintptr_t>(m_Area);
  return a >= start && a < start + sizeof m_Area;
}

bool CSmallBlockPool::Release(void* p) {
  if (!Owns(p)) return false;
  auto offset = static_cast<std::size_t>(static_cast<unsigned char*>(p) - m_Area);
  Lock();
  m_Free[m_FreeCount++] = static_cast<std::uint16_t>(offset / kBlockSize);
  Unlock();
  return true;
}

std::size_t CSmallBlockPool::FreeCount() {
  if (!m_Built.load(std::memory_order_acquire)) Build();
  Lock();
  std::size_t n = m_FreeCount;
  Unlock();
  return n;
}

CSmallBlockPool& SmallBlockPool() { return g_Pool; }

#ifndef ZVN_SANITIZE

bool GlobalNewUsesPool() { return true; }

namespace {

void* HeapAllocate(std::size_t size) {
  // A size-0 request still gets a pointer of its own.
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* Allocate(std::size_t size) {
  if (void* p = g_Pool.Allocate(size)) return p;
  return HeapAllocate(size);
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}

// Over-aligned requests never take a pool block.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  auto a = static_cast<std::size_t>(align);
  if (a < sizeof(void*)) a = sizeof(void*);
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    if (posix_memalign(&p, a, size) == 0) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAlignedNoThrow(std::size_t size, std::align_val_t align) noexcept {
  try {
    return AllocateAligned(size, align);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* p) noexcept {
  if (!g_Pool.Release(p)) std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, align);
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#else

bool GlobalNewUsesPool() { return false; }

#endif
