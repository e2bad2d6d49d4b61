#include "ui/base/ports.hpp"

#include "core/common/product.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace kt {
namespace {

QString Box_Caption(QWidget* parent) {
    if (parent != nullptr) {
        QString caption = parent->window()->windowTitle();
        if (!caption.isEmpty()) return caption;
    }
    return QString::fromLatin1(product::SW_Code);
}

}  // namespace

void Message_Box_Dialogs::Error(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, Box_Caption(parent), text, QMessageBox::Ok, parent);
    box.exec();
}

bool Message_Box_Dialogs::Ask_Yes_No(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, Box_Caption(parent), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void Desktop_Url_Opener::Open(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

QString Qt_File_Chooser::Open_File(QWidget* parent, const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString Qt_File_Chooser::Save_File(QWidget* parent, const QString& caption, const QString& suggested,
                                   const QString& filter) {
    // The dialog asks before replacing an existing file.
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

Timer_Countdown::Timer_Countdown() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (handler_) handler_();
    });
}

void Timer_Countdown::Set_Handler(std::function<void()> handler) {
    handler_ = std::move(handler);
}

}  // namespace kt
