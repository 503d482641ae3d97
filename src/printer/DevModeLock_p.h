// SPDX-License-Identifier: MIT
// A device-mode block locked for the length of one step, unlocked however the step ends.
#pragma once

#include "platform/spool/DevMode.h"
#include "platform/spool/GlobalMemory.h"

#include <cstddef>
#include <span>
#include <utility>

namespace qvprinter {

class DevModeLock {
public:
    DevModeLock() = default;
    // Locks the block of `handle`; a handle that is 0, freed or replaced gives an empty lock.
    explicit DevModeLock(HGLOBAL handle) : handle_(handle), data_(static_cast<Byte*>(GlobalLock(handle)))
    {
        if (data_)
            size_ = GlobalSize(handle);
    }
    DevModeLock(DevModeLock&& other) noexcept { *this = std::move(other); }
    DevModeLock& operator=(DevModeLock&& other) noexcept
    {
        if (this != &other) {
            Unlock();
            handle_ = std::exchange(other.handle_, 0);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    DevModeLock(const DevModeLock&) = delete;
    DevModeLock& operator=(const DevModeLock&) = delete;
    ~DevModeLock() { Unlock(); }

    void Unlock()
    {
        if (data_)
            GlobalUnlock(handle_);
        data_ = nullptr;
        size_ = 0;
    }

    explicit operator bool() const { return data_ != nullptr; }
    std::span<Byte> Bytes() const { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    // The record, when the block holds at least its public part.
    DEVMODEW* Record() const
    {
        return size_ >= sizeof(DEVMODEW) ? reinterpret_cast<DEVMODEW*>(data_) : nullptr;
    }

private:
    HGLOBAL handle_ = 0;
    Byte* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace qvprinter
