/*
 * Logs each pel run reported while a frame is drawn, in order, so that Replay can repeat the
 * stores without the drawing logic.
 */
#include "bench/render/floor.h"

#include <algorithm>
#include <cstring>

#include "platform/gpi/fillpels.h"

void StoreFloor::Record(const std::function<void()>& draw) {
    aop_.clear();
    saved_.clear();
    cPels_ = 0;
    pm::gpi::g_storeTrace = this;
    draw();
    pm::gpi::g_storeTrace = nullptr;
    // saved_ may have moved while it grew: point the copies at it now.
    for (OP& op : aop_) {
        if (op.iSaved >= 0) {
            op.src = saved_.data() + op.iSaved;
        }
    }
}

// Reads the run back from dst, so the pels must already be written: 5 5 5 becomes a fill, 5 7 5 is
// saved.
void StoreFloor::Stored(std::uint32_t* dst, int n) {
    if (n <= 0) {
        return;
    }
    cPels_ += n;
    if (std::all_of(dst, dst + n, [p = dst[0]](std::uint32_t q) { return q == p; })) {
        aop_.push_back({dst, nullptr, dst[0], n, -1});
        return;
    }
    // With 8 pels saved, a run of 3 gets index 8; src stays null until Record ends.
    const long i = static_cast<long>(saved_.size());
    saved_.insert(saved_.end(), dst, dst + n);
    aop_.push_back({dst, nullptr, 0, n, i});
}

void StoreFloor::Copied(std::uint32_t* dst, const std::uint32_t* src, int n) {
    if (n <= 0) {
        return;
    }
    cPels_ += n;
    // Index -1 makes Record keep this live source.
    aop_.push_back({dst, src, 0, n, -1});
}

void StoreFloor::Replay() const {
    for (const OP& op : aop_) {
        if (op.src == nullptr) {
            pm::gpi::FillPels(op.dst, op.n, op.pel);
        } else {
            std::memcpy(op.dst, op.src, static_cast<std::size_t>(op.n) * sizeof(std::uint32_t));
        }
    }
}
