#pragma once
// Array2<T>: a small two-dimensional array with the first index fastest, the
// layout the binary files store (samples by traces, shots by geophones).
//
// Access is 1-based, as the records and files count: a(i, j) with
// 1 <= i <= rows() and 1 <= j <= cols(). at0(i, j) is the 0-based form for
// loops inside a routine. column(j) points at the contiguous column j.

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace tv {

// An allocator for an Array2 that a reader fills: std::allocator, except
// that an element made without a value (a vector's resize(n)) is
// default-initialised, so that a number is left as the memory holds it
// instead of being zeroed. Every element made with a value (resize(n, v),
// assign, copies) gets it.
template <typename T>
struct UnfilledAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() = default;
    template <typename U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
};

}  // namespace tv

// Alloc is the elements' allocator: std::allocator, or tv::UnfilledAllocator
// for an array that resize_for_overwrite may leave without values.
template <typename T, typename Alloc = std::allocator<T>>
class Array2 {
public:
    Array2() = default;
    Array2(int rows, int cols, const T& value = T()) { resize(rows, cols, value); }
    // A copy of an array of the other allocator (a record's samples).
    template <typename OtherAlloc>
    Array2(const Array2<T, OtherAlloc>& o)
        : rows_(o.rows()), cols_(o.cols()), data_(o.storage().begin(), o.storage().end()) {}

    // Sizes the array to rows x cols; every element becomes value.
    void resize(int rows, int cols, const T& value = T()) {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        data_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), value);
    }
    // Sizes the array to rows x cols for a caller that writes every element
    // next (a reader's record): with tv::UnfilledAllocator the elements get
    // no value, so a number holds whatever the memory held until it is
    // written and no element is written twice; with std::allocator they are
    // value-initialised as resize does.
    void resize_for_overwrite(int rows, int cols) {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        data_.clear();
        data_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_));
    }
    void clear() {
        rows_ = cols_ = 0;
        data_.clear();
        data_.shrink_to_fit();
    }
    void fill(const T& value) { data_.assign(data_.size(), value); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

    T& operator()(int i, int j) { return data_[index(i - 1, j - 1)]; }
    const T& operator()(int i, int j) const { return data_[index(i - 1, j - 1)]; }
    T& at0(int i, int j) { return data_[index(i, j)]; }
    const T& at0(int i, int j) const { return data_[index(i, j)]; }

    T* column(int j) { return data_.data() + static_cast<std::size_t>(j - 1) * rows_; }
    const T* column(int j) const { return data_.data() + static_cast<std::size_t>(j - 1) * rows_; }

    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    using Storage = std::vector<T, Alloc>;
    Storage& storage() { return data_; }
    const Storage& storage() const { return data_; }

    bool operator==(const Array2& o) const {
        return rows_ == o.rows_ && cols_ == o.cols_ && data_ == o.data_;
    }

private:
    std::size_t index(int i0, int j0) const {
        assert(i0 >= 0 && i0 < rows_ && j0 >= 0 && j0 < cols_);
        return static_cast<std::size_t>(j0) * static_cast<std::size_t>(rows_) +
               static_cast<std::size_t>(i0);
    }
    int rows_ = 0;
    int cols_ = 0;
    Storage data_;
};
