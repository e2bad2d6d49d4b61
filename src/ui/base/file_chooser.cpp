#include "ui/base/file_chooser.hpp"

#include <QFileDialog>

namespace kt {

QString File_Dialog_Chooser::Open_File(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

}  // namespace kt
