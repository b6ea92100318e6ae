#include "platform/host/headless.h"

#include <mutex>

namespace pm::host {

namespace {

class MemoryClipboard final : public win::Clipboard {
  public:
    bool SetText(std::string_view text) override {
        std::lock_guard guard(mutex_);
        text_ = std::string(text);
        return true;
    }
    std::optional<std::string> Text() override {
        std::lock_guard guard(mutex_);
        return text_;
    }

  private:
    std::mutex mutex_;
    std::optional<std::string> text_;
};

} // namespace

Headless::Headless(win::Screen& screen)
    : Operations(screen), script_(*this), clipboard_(std::make_shared<MemoryClipboard>()) {
    win::SetClipboard(clipboard_);
}

void Headless::Stop() {
    script_.Stop();
    Operations::Stop();
    if (clipboard_) {
        win::SetClipboard(nullptr);
        clipboard_ = nullptr;
    }
}

std::unique_ptr<Headless> StartHeadless(win::Screen& screen) {
    return std::make_unique<Headless>(screen);
}

} // namespace pm::host
