#include "ui/base/window_placement.hpp"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace kt {

void Set_Fixed_Client_Size(QWidget* window, int width, int height) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(width, height);
}

void Set_Resizable_Client_Size(QWidget* window, int width, int height) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->resize(width, height);
}

namespace {

// The part of the window's screen (else the primary one) that windows may
// use; empty when there is no screen at all.
QRect Available_Area(const QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

}  // namespace

void Center_On_Screen(QWidget* window) {
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
    const QRect frame = window->frameGeometry();
    int left = area.left() + (area.width() - frame.width()) / 2;
    int top = area.top() + (area.height() - frame.height()) / 2;
    if (top < area.top()) top = area.top();
    if (left < area.left()) left = area.left();
    window->move(left, top);
}

void Keep_On_Screen(QWidget* window) {
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
    // The frame as it will be at the window's current size: a size set just
    // now may not have reached the frame geometry yet.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frame_width = window->width() + (frame.width() - client.width());
    const int frame_height = window->height() + (frame.height() - client.height());
    int left = frame.left();
    int top = frame.top();
    if (left + frame_width > area.right() + 1) left = area.right() + 1 - frame_width;
    if (top + frame_height > area.bottom() + 1) top = area.bottom() + 1 - frame_height;
    left = std::max(left, area.left());
    top = std::max(top, area.top());
    if (left != frame.left() || top != frame.top()) window->move(left, top);
}

}  // namespace kt
