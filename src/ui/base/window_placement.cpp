#include "ui/base/window_placement.hpp"

#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QSize>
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
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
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

QMargins Frame_Margins(const QWidget* window) {
    // A window that has not been shown yet has no frame of its own: its
    // opener's is the one it will get.
    const QWidget* opener = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    for (const QWidget* w : {window, opener}) {
        if (w == nullptr || !w->isVisible()) continue;
        const QRect frame = w->frameGeometry();
        const QRect client = w->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }
    return {};
}

// The size of the window's frame as it will be once shown.
QSize Frame_Size(const QWidget* window) {
    const QMargins margins = Frame_Margins(window);
    return {window->width() + margins.left() + margins.right(),
            window->height() + margins.top() + margins.bottom()};
}

}  // namespace

int Available_Client_Height(const QWidget* window) {
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return 0;
    const QMargins frame = Frame_Margins(window);
    return area.height() - frame.top() - frame.bottom();
}

void Fit_Into_Screen(QWidget* window) {
    // A window sized by its layout has its size once the layout has run.
    if (QLayout* layout = window->layout()) layout->activate();
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
    const QMargins frame = Frame_Margins(window);
    const int width = std::min(window->width(), area.width() - frame.left() - frame.right());
    const int height = std::min(window->height(), area.height() - frame.top() - frame.bottom());
    if (width == window->width() && height == window->height()) return;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(width, height);
    else
        window->resize(width, height);
}

void Place_Beside_Opener(QWidget* window) {
    const QWidget* opener = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    const QRect area = Available_Area(window);
    if (opener == nullptr || !opener->isVisible() || area.isEmpty()) {
        Center_On_Screen(window);
        return;
    }
    const QSize frame = Frame_Size(window);
    const int frame_width = frame.width();
    const int frame_height = frame.height();
    const QRect beside = opener->frameGeometry();
    constexpr int Gap = 8;
    // Right of the opener, else left of it, level with its top as far as
    // the screen allows.
    int left = 0;
    if (beside.right() + 1 + Gap + frame_width <= area.right() + 1) {
        left = beside.right() + 1 + Gap;
    } else if (beside.left() - Gap - frame_width >= area.left()) {
        left = beside.left() - Gap - frame_width;
    } else {
        Center_On_Screen(window);
        return;
    }
    int top = std::min(beside.top(), area.bottom() + 1 - frame_height);
    top = std::max(top, area.top());
    window->move(left, top);
}

void Fit_And_Place_Beside_Opener(QWidget* window) {
    Fit_Into_Screen(window);
    Place_Beside_Opener(window);
}

void Center_On_Screen(QWidget* window) {
    const QRect area = Available_Area(window);
    if (area.isEmpty()) return;
    // The frame as it will be once shown (a window not shown yet has none).
    const QSize frame = Frame_Size(window);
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
