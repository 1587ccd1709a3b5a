// Which kernel set the blits use: detected once, forceable by tests.
#include "graphics/blit_kernels.h"

namespace zvn {

namespace {

bool g_Forced = false;
BlitBackend g_ForcedBackend = BlitBackend::Scalar;

BlitBackend DetectBackend() {
  if (BlitBackendSupported(BlitBackend::Avx2)) return BlitBackend::Avx2;
  if (BlitBackendSupported(BlitBackend::Sse2)) return BlitBackend::Sse2;
  return BlitBackend::Scalar;
}

}  // namespace

bool BlitBackendSupported(BlitBackend backend) {
  if (backend == BlitBackend::Scalar) return true;
  return GetBlitKernels(BlitSemantics::Plain, backend) != nullptr;
}

const BlitKernels* GetBlitKernels(BlitSemantics semantics, BlitBackend backend) {
  switch (backend) {
    case BlitBackend::Scalar:
      return GetScalarBlitKernels(semantics);
    case BlitBackend::Sse2:
      return GetSse2BlitKernels(semantics);
    case BlitBackend::Avx2:
#if defined(__x86_64__)
      // The processor and the system both have to keep the wide registers.
      if (!__builtin_cpu_supports("avx2")) return nullptr;
#endif
      return GetAvx2BlitKernels(semantics);
  }
  return nullptr;
}

BlitBackend ActiveBlitBackend() {
  static const BlitBackend detected = DetectBackend();
  return g_Forced ? g_ForcedBackend : detected;
}

void ForceBlitBackend(BlitBackend backend) {
  g_Forced = true;
  g_ForcedBackend = backend;
}

void ResetBlitBackend() { g_Forced = false; }

}  // namespace zvn
