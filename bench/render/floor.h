// The floor a frame is measured against: every pel store of one drawing of
// the frame, recorded through the rasteriser's store trace, then replayed as
// plain stores: a run of one colour with FillPels (the rasteriser's own
// store loop), anything else (pattern rows, box copies) with memcpy. No clipping, no rasterising,
// no dirty tracking: what the frame would cost if it cost only its pels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gpi/store_trace.h"

class StoreFloor : public pm::gpi::StoreTrace {
  public:
    // Records what `draw` stores. The buffers it draws into must outlive
    // the replays (copies read their source again).
    void Record(const std::function<void()>& draw);
    void Replay() const;
    long Pels() const { return cPels_; }
    long Runs() const { return static_cast<long>(aop_.size()); }

    void Stored(std::uint32_t* dst, int n) override;
    void Copied(std::uint32_t* dst, const std::uint32_t* src, int n) override;

  private:
    struct OP {
        std::uint32_t* dst;
        const std::uint32_t* src; // null: fill with pel
        std::uint32_t pel;
        int n;
        long iSaved; // >= 0: src is in saved_ at this index (fixed after recording)
    };
    std::vector<OP> aop_;
    std::vector<std::uint32_t> saved_;
    long cPels_ = 0;
};
