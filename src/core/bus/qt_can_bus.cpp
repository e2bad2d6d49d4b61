#include "core/bus/qt_can_bus.hpp"

#include <QCanBus>
#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace kt::bus {

namespace {

std::int64_t Now_us() {
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

bool Open(QCanBusDevice::CanBusDeviceState s) {
    return s == QCanBusDevice::ConnectedState || s == QCanBusDevice::ConnectingState;
}

Bus_Frame To_Bus_Frame(const QCanBusFrame& f) {
    Bus_Frame out;
    const QCanBusFrame::TimeStamp stamp = f.timeStamp();
    const std::int64_t device_us = stamp.seconds() * 1'000'000 + stamp.microSeconds();
    out.time_us = device_us > 0 ? device_us : Now_us();
    out.id = f.frameId();
    switch (f.frameType()) {
        case QCanBusFrame::RemoteRequestFrame:
            out.kind = Bus_Frame::Kind::Remote;
            break;
        case QCanBusFrame::ErrorFrame:
            out.kind = Bus_Frame::Kind::Error;
            out.id = static_cast<std::uint32_t>(f.error().toInt());
            break;
        default:
            out.kind = Bus_Frame::Kind::Data;
            break;
    }
    out.extended = f.hasExtendedFrameFormat();
    out.fd = f.hasFlexibleDataRateFormat();
    out.bitrate_switch = f.hasBitrateSwitch();
    out.error_state = f.hasErrorStateIndicator();
    const QByteArray payload = f.payload();
    out.len = static_cast<std::uint8_t>(std::min<qsizetype>(payload.size(), qsizetype{out.data.size()}));
    std::copy_n(payload.constData(), out.len, out.data.begin());
    return out;
}

// One QCanBusDevice, listened to. Nothing here ever calls writeFrame.
class Qt_Can_Bus final : public Can_Bus {
public:
    Qt_Can_Bus(QCanBusDevice* device, QString name) : device_(device), name_(std::move(name)) {
        QObject::connect(device_, &QCanBusDevice::framesReceived, device_, [this] {
            if (handlers_.frames_ready) handlers_.frames_ready();
        });
        QObject::connect(device_, &QCanBusDevice::stateChanged, device_,
                         [this](QCanBusDevice::CanBusDeviceState s) { Device_State(s); });
        QObject::connect(device_, &QCanBusDevice::errorOccurred, device_,
                         [this](QCanBusDevice::CanBusError e) { Device_Error(e); });
    }

    ~Qt_Can_Bus() override {
        if (device_) {
            QObject::disconnect(device_, nullptr, device_, nullptr);
            if (Open(device_->state())) device_->disconnectDevice();
            // Later: the bus may be dropped from inside one of the device's signals.
            device_->deleteLater();
        }
    }

    bool Start(QString& why) {
        if (!device_->connectDevice()) {
            why = device_->errorString();
            if (why.isEmpty()) why = QStringLiteral("the device does not connect");
            return false;
        }
        return true;
    }

    void Set_Handlers(Handlers handlers) override { handlers_ = std::move(handlers); }

    std::size_t Take_Frames(std::vector<Bus_Frame>& out, std::size_t max) override {
        std::size_t n = 0;
        while (n < max && device_ && device_->framesAvailable() > 0) {
            const QCanBusFrame frame = device_->readFrame();
            if (!frame.isValid()) continue;
            out.push_back(To_Bus_Frame(frame));
            ++n;
            // A controller that went bus-off hears nothing more.
            if (frame.frameType() == QCanBusFrame::ErrorFrame && (frame.error() & QCanBusFrame::BusOffError))
                Set_State(State::Lost, QStringLiteral("the controller went bus-off"));
        }
        return n;
    }

    State Current_State() const override { return state_; }

    void Close() override {
        if (state_ == State::Closed) return;
        closing_ = true;
        Set_State(State::Closed, QString());
        if (device_ && Open(device_->state())) device_->disconnectDevice();
    }

private:
    void Device_State(QCanBusDevice::CanBusDeviceState s) {
        if (s == QCanBusDevice::ConnectedState) {
            Set_State(State::Connected, QString());
        } else if (s == QCanBusDevice::UnconnectedState && !closing_) {
            QString why = device_->errorString();
            if (why.isEmpty())
                why = state_ == State::Connecting ? QStringLiteral("the connection was refused")
                                                  : QStringLiteral("the connection was closed");
            Set_State(State::Lost, why);
        }
    }

    void Device_Error(QCanBusDevice::CanBusError e) {
        if (closing_) return;
        // Read and connection errors end the listening; a refused
        // configuration value or a failed write (none is made) does not.
        if (e == QCanBusDevice::ConnectionError || e == QCanBusDevice::ReadError) {
            Set_State(State::Lost, device_->errorString());
        }
    }

    void Set_State(State s, const QString& why) {
        if (state_ == s || state_ == State::Closed || (state_ == State::Lost && s != State::Closed)) return;
        state_ = s;
        if (handlers_.state_changed) handlers_.state_changed(s, why);
    }

    QPointer<QCanBusDevice> device_;
    QString name_;
    Handlers handlers_;
    State state_ = State::Connecting;
    bool closing_ = false;
};

}  // namespace

std::vector<Bus_Plugin> Qt_Can_Bus_Backend::Plugins() {
    std::vector<Bus_Plugin> out;
    QCanBus* const bus = QCanBus::instance();
    QStringList names = bus->plugins();
    names.sort();
    for (const QString& name : names) {
        Bus_Plugin plugin;
        plugin.name = name;
        QString error;
        const QList<QCanBusDeviceInfo> infos = bus->availableDevices(name, &error);
        plugin.error = error;
        for (const QCanBusDeviceInfo& info : infos) {
            plugin.interfaces.push_back({name, info.name(), info.description()});
        }
        out.push_back(std::move(plugin));
    }
    return out;
}

Result<std::unique_ptr<Can_Bus>> Qt_Can_Bus_Backend::Open(const QString& plugin, const QString& interface) {
    QString error;
    QCanBusDevice* const device = QCanBus::instance()->createDevice(plugin, interface, &error);
    if (device == nullptr) {
        if (error.isEmpty()) error = QStringLiteral("no such plugin");
        return Error(error, Error_Kind::Not_Found);
    }
    if (device->error() != QCanBusDevice::NoError) {
        error = device->errorString();
        delete device;
        return Error(error);
    }
    auto bus = std::make_unique<Qt_Can_Bus>(device, plugin + ':' + interface);
    if (!bus->Start(error)) return Error(error);
    return std::unique_ptr<Can_Bus>(std::move(bus));
}

}  // namespace kt::bus
