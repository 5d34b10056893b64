// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#include "problem/realvec.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace solva {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}  // namespace

long double* AllocateReals(std::int64_t n) {
  if (n <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(long double);
  if (bytes / sizeof(long double) != static_cast<std::size_t>(n)) throw std::bad_alloc();
  void* p = nullptr;
  if (bytes >= kLargeRealBlock) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    p = std::aligned_alloc(kHugePage, rounded);
    if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);  // a hint: failure changes nothing
  } else {
    p = std::malloc(bytes);
  }
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<long double*>(p);
}

void FreeReals(long double* p) { std::free(p); }

}  // namespace solva
