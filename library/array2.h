#pragma once
// Array2<T>: a small two-dimensional array with the first index fastest, the
// layout the binary files store (samples by traces, shots by geophones).
//
// Access is 1-based, as the records and files count: a(i, j) with
// 1 <= i <= rows() and 1 <= j <= cols(). at0(i, j) is the 0-based form for
// loops inside a routine. column(j) points at the contiguous column j.

#include <cassert>
#include <cstddef>
#include <vector>

template <typename T>
class Array2 {
public:
    Array2() = default;
    Array2(int rows, int cols, const T& value = T()) { resize(rows, cols, value); }

    // Sizes the array to rows x cols; every element becomes value.
    void resize(int rows, int cols, const T& value = T()) {
        rows_ = rows > 0 ? rows : 0;
        cols_ = cols > 0 ? cols : 0;
        data_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), value);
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
    std::vector<T>& storage() { return data_; }
    const std::vector<T>& storage() const { return data_; }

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
    std::vector<T> data_;
};
