#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kt {

// One of the program's SVG icons by base name ("new", "open", ...).
QIcon Svg_Icon(const QString& name);
// The icon drawn once at `size` (and the screen's pixel ratio) and kept:
// every later use of the same name and size takes the same pixmap.
QIcon Svg_Icon(const QString& name, const QSize& size);
QPixmap Svg_Pixmap(const QString& name, const QSize& size);
// The picture of `name` drawn at build time for `size` x `size` at pixel
// ratio 1 (or, `doubled`, at ratio 2: twice as many pixels each way); null
// when the build drew none of that size.
QImage Built_Picture(const QString& name, int size, bool doubled);

}  // namespace kt
