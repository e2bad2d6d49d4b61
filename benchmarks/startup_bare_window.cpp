// The yardstick of the start-up benchmark: a bare Qt window of the main
// window's size, shown, painted and idle. Linked with Qt Widgets only.
#include "startup_probe.hpp"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 440);
    startup_probe::Probe probe(&window);
    window.show();
    return app.exec();
}
