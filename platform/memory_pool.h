// The small-block pool behind the program's global operator new: requests of
// 16 bytes or less take one of 4,096 blocks of 16 bytes while one is free;
// everything else, and everything once the pool is exhausted, goes to the
// general heap. Blocks are reused last in, first out.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class CSmallBlockPool {
 public:
  static constexpr std::size_t kBlockSize = 16;
  static constexpr std::size_t kBlockCount = 4096;

  // Constant-initialised, so the global pool is usable by static constructors.
  constexpr CSmallBlockPool() = default;
  CSmallBlockPool(const CSmallBlockPool&) = delete;
  CSmallBlockPool& operator=(const CSmallBlockPool&) = delete;

  // A block for a request of at most 16 bytes (0 included); nullptr when the
  // request is larger or no block is free.
  void* Allocate(std::size_t size);
  // Gives back a block of this pool; false (and nothing done) for any other
  // pointer, null included.
  bool Release(void* p);
  bool Owns(const void* p) const;
  std::size_t FreeCount();

 private:
  void Build();
  void Lock();
  void Unlock() { m_Lock.clear(std::memory_order_release); }

  alignas(16) unsigned char m_Area[kBlockSize * kBlockCount] = {};
  std::uint16_t m_Free[kBlockCount] = {};
  std::size_t m_FreeCount = 0;
  std::atomic<bool> m_Built{false};
  std::atomic_flag m_Lock;
};

// The pool the global operator new draws from.
CSmallBlockPool& SmallBlockPool();
// False in the sanitizer builds, which leave global operator new alone.
bool GlobalNewUsesPool();
