#pragma once

#include "core/bus/bus_frame.hpp"
#include "core/common/result.hpp"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace kt::bus {

// Port: one CAN interface, opened to listen. It has no way to send a frame:
// the program only ever listens to a bus. The real one wraps a
// QCanBusDevice (kt_bus_module.so); tests use Qt's virtual bus.
class Can_Bus {
public:
    enum class State { Connecting, Connected, Lost, Closed };

    struct Handlers {
        // New frames can be taken. Called from the event loop.
        std::function<void()> frames_ready;
        // The state changed; `why` says why a connection failed or was lost.
        std::function<void(State state, const QString& why)> state_changed;
    };

    virtual ~Can_Bus() = default;

    virtual void Set_Handlers(Handlers handlers) = 0;
    // Appends up to `max` of the frames received so far to `out`, oldest
    // first; returns how many.
    virtual std::size_t Take_Frames(std::vector<Bus_Frame>& out, std::size_t max) = 0;
    virtual State Current_State() const = 0;
    // Disconnects; the state becomes Closed. Frames not yet taken are kept.
    virtual void Close() = 0;
};

// What lists the interfaces and opens them: Qt SerialBus behind the module.
class Can_Bus_Backend {
public:
    virtual ~Can_Bus_Backend() = default;

    // Every plugin Qt SerialBus has, with the interfaces each reports.
    virtual std::vector<Bus_Plugin> Plugins() = 0;
    // Starts connecting to `interface` of `plugin`. Fails at once when the
    // plugin is unknown or refuses the interface, with Qt's reason; a
    // connection that fails later shows as the state Lost.
    virtual Result<std::unique_ptr<Can_Bus>> Open(const QString& plugin, const QString& interface) = 0;
};

}  // namespace kt::bus
