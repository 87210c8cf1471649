// An array of plain values in memory mapped from the system for it alone: it grows
// without copying (the pages are moved), and what it held goes back to the system
// the moment it is freed. For the large arrays of a directory listing, which
// should neither stay with the allocator nor exist twice while they grow.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace fileopen {

// Between calls, data_ is null exactly when capacity_ is 0, and size_ never exceeds capacity_. Any
// call that may grow the array can move its pages, so pointers, references and iterators taken
// before it must not be used after it.
template <typename T>
class BigArray {
    static_assert(std::is_trivially_copyable_v<T>, "a BigArray holds plain values");

  public:
    BigArray() = default;
    BigArray(const BigArray&) = delete;
    BigArray& operator=(const BigArray&) = delete;
    // Leaves the source empty with a null pointer, so that its destructor does not unmap the pages
    // that now belong here.
    BigArray(BigArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    BigArray& operator=(BigArray&& other) noexcept {
        // Without this test a self-assignment would unmap the very pages it is about to take over.
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~BigArray() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    void pushBack(const T& value) {
        if (size_ == capacity_) {
            reserve(capacity_ == 0 ? initialCapacity() : capacity_ * 2);
        }
        data_[size_++] = value;
    }
    // Appends `count` values from `values`.
    void append(const T* values, std::size_t count) {
        if (size_ + count > capacity_) {
            // Doubles until the values fit: with 8-byte values, 512 held and room for 512,
            // appending 600 goes from 512 to 1024 to 2048.
            std::size_t wanted = capacity_ == 0 ? initialCapacity() : capacity_;
            while (wanted < size_ + count) {
                wanted *= 2;
            }
            reserve(wanted);
        }
        std::memcpy(data_ + size_, values, count * sizeof(T));
        size_ += count;
    }
    void resize(std::size_t count) {
        reserve(count);
        // Values added are zeroed here because pages kept from a longer past may still hold old
        // ones. A smaller count only lowers size_ and keeps the pages.
        if (count > size_) {
            std::memset(static_cast<void*>(data_ + size_), 0, (count - size_) * sizeof(T));
        }
        size_ = count;
    }
    void reserve(std::size_t count) {
        if (count <= capacity_) {
            return;
        }
        const std::size_t bytes = roundedToPages(count * sizeof(T));
        void* memory = data_ == nullptr ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                               MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                        : mremap(data_, capacityBytes(), bytes, MREMAP_MAYMOVE);
        // The members are still untouched here, so the array keeps its pages and values when the
        // system refuses.
        if (memory == MAP_FAILED) {
            throw std::bad_alloc();
        }
        data_ = static_cast<T*>(memory);
        capacity_ = bytes / sizeof(T);
    }
    // Gives back the pages past what the array holds.
    void shrinkToFit() {
        if (size_ == 0) {
            release();
            return;
        }
        const std::size_t bytes = roundedToPages(size_ * sizeof(T));
        if (bytes < capacityBytes()) {
            // With no flags the mapping shrinks where it stands. A failure is harmless, as the old
            // pages and capacity_ stay in force.
            void* memory = mremap(data_, capacityBytes(), bytes, 0);
            if (memory != MAP_FAILED) {
                capacity_ = bytes / sizeof(T);
            }
        }
    }

  private:
    static constexpr std::size_t pageBytes = 4096;

    static std::size_t roundedToPages(std::size_t bytes) {
        return (bytes + pageBytes - 1) / pageBytes * pageBytes;
    }
    static std::size_t initialCapacity() {
        // At least 1, since a value larger than a page would give 0 and the doubling in append
        // would never end.
        return pageBytes / sizeof(T) > 0 ? pageBytes / sizeof(T) : 1;
    }
    // Gets back the length mapped from the whole values that fit: 24-byte values give 170 to a
    // page, and their 4080 bytes round up to 4096 again.
    std::size_t capacityBytes() const { return roundedToPages(capacity_ * sizeof(T)); }
    void release() {
        if (data_ != nullptr) {
            munmap(data_, capacityBytes());
        }
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace fileopen
