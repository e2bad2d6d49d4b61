#include "support/screenshot.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace kt::test {

bool Save_Screenshot(QWidget* widget, const QString& name) {
    const QString folder = QStringLiteral(KT_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return false;
    widget->ensurePolished();
    QCoreApplication::processEvents();
    return widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

}  // namespace kt::test
