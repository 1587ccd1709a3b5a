// A picture surface of its own: zeroed pixel memory of a given depth with
// rows top-down. Planes in plain memory mode load other formats through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CDIBSection {
 public:
  CDIBSection() = default;
  virtual ~CDIBSection() = default;
  CDIBSection(const CDIBSection&) = delete;
  CDIBSection& operator=(const CDIBSection&) = delete;

  // Zeroed rows of width x bitDepth bits padded to 4 bytes; depth 24 or 32.
  // 0, or 1 for a side <= 0 or above the largest plane side, another depth,
  // or no memory.
  int Create(int width, int height, int bitDepth);
  int Release();
  // 1 without pixels, else 0 with the size.
  int GetSize(int* width, int* height) const;
  // Reads and decodes a picture file into a new section: 0; 1 the file is
  // missing or not a picture; 2 it gives no size; 3 no section of that size
  // can be made; 4 it cannot be drawn (any depth but 32).
  int Load(const std::string& fileName, int bitDepth);

  std::uint8_t* GetBits() const { return m_Bits.get(); }
  int GetBitDepth() const { return m_BitDepth; }
  int GetPitch() const { return m_Pitch; }

 private:
  std::unique_ptr<std::uint8_t[]> m_Bits;
  int m_Width = 0;
  int m_Height = 0;
  int m_BitDepth = 0;
  int m_Pitch = 0;
};
