#pragma once

#include "link/LinkState.h"

#include <QByteArray>
#include <functional>
#include <new>

// While it lives, the link's tick fails to hand frames of one kind to the port
// (link/LinkState.h, PortWriteSeam): the n-th such frame (counted from 1), or
// with Every() each one from the n-th on, throws std::bad_alloc as a port write
// whose memory runs short would. Other frames go out.
class PortWriteFault {
public:
    using Kind = std::function<bool(const QByteArray& frame)>;

    explicit PortWriteFault(Kind kind, int n = 1) : kind_(std::move(kind)), n_(n) {
        PortWriteSeam = [this](const QByteArray& frame) {
            if (!kind_(frame))
                return;
            ++tried_;
            if (tried_ == n_ || (every_ && tried_ > n_)) {
                ++struck_;
                throw std::bad_alloc();
            }
        };
    }
    ~PortWriteFault() { PortWriteSeam = {}; }
    PortWriteFault(const PortWriteFault&) = delete;
    PortWriteFault& operator=(const PortWriteFault&) = delete;

    // Every frame of the kind from the n-th on fails, until the fault goes.
    PortWriteFault& Every() {
        every_ = true;
        return *this;
    }
    // How many frames of the kind failed so far.
    int struck() const { return struck_; }
    // Frames of the kind tried so far, the failed ones included.
    int tried() const { return tried_; }

private:
    Kind kind_;
    int n_;
    bool every_ = false;
    int tried_ = 0;
    int struck_ = 0;
};
