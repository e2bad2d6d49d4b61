// The start-up benchmark's floor for a window with text: the bare window
// showing one label, so it pays what drawing any text at all costs (the
// system's font configuration, the font database, one face and its first
// shaped line). Linked with Qt Widgets only.
#include "startup_probe.hpp"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(694, 440);
    QLabel label(QStringLiteral("Configurations"), &window);
    label.move(20, 20);
    startup_probe::Probe probe(&window);
    window.show();
    return app.exec();
}
