/*
 * Hands out pixel buffers whose deleter puts them back on a mutex-guarded free list, or frees them
 * when the list is full or the pool is gone.
 */
#include "platform/render/FrameBufferPool.h"

namespace render {

FrameBufferPool::FrameBufferPool(std::size_t bytes, std::size_t kept)
    : state_(std::make_shared<State>()) {
    state_->bytes = bytes;
    state_->kept = kept;
}

std::shared_ptr<std::uint8_t[]> FrameBufferPool::acquire() {
    std::unique_ptr<std::uint8_t[]> buffer;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->free.empty()) {
            buffer = std::move(state_->free.back());
            state_->free.pop_back();
        }
    }
    // Left uninitialised, as the frame overwrites every byte (make_unique_for_overwrite, which
    // the browser build's library lacks).
    if (!buffer) buffer.reset(new std::uint8_t[state_->bytes]);
    // Weak, so a buffer still in use doesn't keep the pool's idle buffers alive.
    std::weak_ptr<State> home = state_;
    return {buffer.release(), [home](std::uint8_t* pixels) {
                std::unique_ptr<std::uint8_t[]> owned(pixels);
                if (auto state = home.lock()) {
                    std::lock_guard lock(state->mutex);
                    // The limit applies to idle buffers only; acquire never waits or fails because
                    // many are out.
                    if (state->free.size() < state->kept) state->free.push_back(std::move(owned));
                }
            }};
}

}  // namespace render
