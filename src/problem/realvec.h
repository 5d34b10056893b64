// SOLVA - regularized solution of Fredholm integral equations of the first kind.
#ifndef SOLVA_PROBLEM_REALVEC_H_
#define SOLVA_PROBLEM_REALVEC_H_

#include <cstddef>
#include <cstdint>
#include <memory>

namespace solva {

// A view of extended reals addressed from 1: v[1] is the first element.
// A view owns nothing; v.tail(k) is the view whose first element is v[k], so
// a routine can be handed the tail of a longer vector as a vector of its own.
class RealView {
 public:
  RealView() = default;
  explicit RealView(long double* first) : first_(first) {}

  long double& operator[](std::int64_t i) const { return first_[i - 1]; }
  RealView tail(std::int64_t k) const { return RealView(first_ + (k - 1)); }
  long double* data() const { return first_; }

 private:
  long double* first_ = nullptr;
};

// Storage of RealVector: uninitialised room for n > 0 extended reals, or
// nullptr for n <= 0; throws std::bad_alloc when the memory is not there.
// Large blocks (kLargeRealBlock bytes and more) start on a 2 MB boundary and
// are marked for transparent huge pages: the first write to a 4 KB page costs
// a page fault, and a matrix of a million elements has four thousand of them.
long double* AllocateReals(std::int64_t n);
void FreeReals(long double* p);
inline constexpr std::size_t kLargeRealBlock = std::size_t{4} << 20;

struct RealsDeleter {
  void operator()(long double* p) const { FreeReals(p); }
};

// An owned vector of extended reals, 1-based. Its contents are undefined
// until filled: allocation does not initialise the elements, as in the
// calculation every element is written before it is read.
class RealVector {
 public:
  RealVector() = default;
  explicit RealVector(std::int64_t n) : data_(AllocateReals(n)), size_(n > 0 ? n : 0) {}

  long double& operator[](std::int64_t i) { return data_[i - 1]; }
  const long double& operator[](std::int64_t i) const { return data_[i - 1]; }

  RealView view() const { return RealView(data_.get()); }
  RealView tail(std::int64_t k) const { return view().tail(k); }
  operator RealView() const { return view(); }  // NOLINT: a vector is passed as its view

  std::int64_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  std::unique_ptr<long double[], RealsDeleter> data_;
  std::int64_t size_ = 0;
};

}  // namespace solva

#endif  // SOLVA_PROBLEM_REALVEC_H_
