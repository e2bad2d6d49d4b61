#pragma once

#include <QString>

class QWidget;

namespace kt::test {

// Saves a picture of `widget` as <build>/screenshots/<name>.png, so the
// look of each window can be reviewed after a test run. Returns false when
// the file could not be written.
bool Save_Screenshot(QWidget* widget, const QString& name);

}  // namespace kt::test
