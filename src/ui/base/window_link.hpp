#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace kt {

// How one window reaches another that it opens: either a window that exists
// already, or one made the first time it is needed and kept from then on.
// A link made from a null pointer is a window this build does not have.
template <class Window>
class Window_Link {
public:
    Window_Link() = default;
    // An existing window (or none).
    Window_Link(Window* window) : window_(window) {}  // NOLINT: implicit on purpose
    // A window made by `make` on first use; `make` returns the same window
    // every time it is called.
    explicit Window_Link(std::function<Window*()> make) : make_(std::move(make)) {}

    // The window, made now if it does not exist yet; null when there is none.
    Window* Get() const {
        if (window_ == nullptr && make_) {
            window_ = make_();
            if (window_ != nullptr && on_made_) on_made_(*window_);
        }
        return window_;
    }
    Window* operator->() const { return Get(); }

    // The window if it has been made, without making it.
    Window* Made() const { return window_; }

    // Runs `hook` on the window once it exists (now, if it already does).
    void On_Made(std::function<void(Window&)> hook) {
        on_made_ = std::move(hook);
        if (window_ != nullptr && on_made_) on_made_(*window_);
    }

    // Whether there is a window, made or still to be made.
    friend bool operator==(const Window_Link& link, std::nullptr_t) {
        return link.window_ == nullptr && !link.make_;
    }

private:
    mutable Window* window_ = nullptr;
    std::function<Window*()> make_;
    std::function<void(Window&)> on_made_;
};

}  // namespace kt
