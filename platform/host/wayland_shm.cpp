/*
 * Makes a buffer from an anonymous memory file that is mapped here and handed to the compositor
 * through a pool. Make starts with Free, so a failed Make leaves the object empty, and the release
 * listener clears busy when the compositor is done with the pels.
 */
#include "platform/host/wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>

namespace pm::host {

namespace {

const wl_buffer_listener kReleased = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy = false; }};

} // namespace

bool ShmBuffer::Make(wl_shm* shm, int width, int height) {
    Free();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    const int fd = memfd_create("pmzelk-wallpaper", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int r;
    // A signal may interrupt ftruncate; only that error is tried again.
    do {
        r = ftruncate(fd, static_cast<off_t>(bytes));
    } while (r != 0 && errno == EINTR);
    void* mem =
        r == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (mem == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so the pool can go at once.
    wl_shm_pool_destroy(pool);
    close(fd); // the compositor holds its own
    // The listener keeps this object's address, so the object must stay where it is while the
    // buffer lives.
    wl_buffer_add_listener(buffer_, &kReleased, this);
    pels_ = static_cast<std::uint32_t*>(mem);
    bytes_ = bytes;
    width_ = width;
    height_ = height;
    busy = false;
    drawn = false;
    return true;
}

void ShmBuffer::Free() {
    if (buffer_) {
        wl_buffer_destroy(buffer_);
        buffer_ = nullptr;
    }
    if (pels_) {
        munmap(pels_, bytes_);
        pels_ = nullptr;
    }
    width_ = height_ = 0;
    busy = drawn = false;
}

} // namespace pm::host
