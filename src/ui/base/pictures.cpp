#include "ui/base/pictures.hpp"

#include <QGuiApplication>
#include <QHash>
#include <QResource>
#include <QSysInfo>

#include <cstddef>

#include <png.h>

// Registers the icons compiled into this library; must sit outside any
// namespace.
static void Register_Icons() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(start_pictures);
    Q_INIT_RESOURCE(button_pictures);
}

namespace kt {

QIcon Svg_Icon(const QString& name) {
    static const bool registered = (Register_Icons(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QIcon Svg_Icon(const QString& name, const QSize& size) {
    // Made once per name, size and pixel ratio; the buttons of every
    // window share the result.
    static QHash<QString, QIcon> drawn;
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("%1/%2x%3@%4").arg(name).arg(size.width()).arg(size.height()).arg(ratio);
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd()) return *found;
    QIcon icon;
    // The sizes the buttons use are drawn at build time (at ratios 1 and
    // 2); only another size or ratio draws the SVG here.
    QPixmap pixmap;
    if (size.width() == size.height() && (ratio == 1.0 || ratio == 2.0)) {
        const QImage built = Built_Picture(name, size.width(), ratio == 2.0);
        if (!built.isNull()) {
            pixmap = QPixmap::fromImage(built);
            pixmap.setDevicePixelRatio(ratio);
        }
    }
    if (pixmap.isNull()) pixmap = Svg_Icon(name).pixmap(size, ratio);
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
    drawn.insert(key, icon);
    return icon;
}

QImage Built_Picture(const QString& name, int size, bool doubled) {
    static const bool registered = (Register_Icons(), true);
    (void)registered;
    const QByteArray png = QResource(QStringLiteral(":/icons/png/%1-%2%3.png")
                                         .arg(name)
                                         .arg(size)
                                         .arg(doubled ? QStringLiteral("@2x") : QString()))
                               .uncompressedData();
    if (png.isEmpty()) return {};
    // Read with libpng's own reader: Qt's image reader first looks through
    // the folder of image-format plugins, which costs start-up time for
    // pictures that are always PNG.
    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&picture, png.constData(), static_cast<std::size_t>(png.size())) == 0)
        return {};
    const auto pixels = static_cast<png_uint_32>(doubled ? 2 * size : size);
    if (picture.width != pixels || picture.height != pixels) {
        png_image_free(&picture);
        return {};
    }
    // QImage::Format_ARGB32 keeps each pixel as one 0xAARRGGBB word.
    picture.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(pixels), static_cast<int>(pixels), QImage::Format_ARGB32);
    // Frees what begin_read allocated, whatever the outcome.
    if (png_image_finish_read(&picture, nullptr, image.bits(), static_cast<png_int_32>(image.bytesPerLine()),
                              nullptr) == 0)
        return {};
    return image;
}

QPixmap Svg_Pixmap(const QString& name, const QSize& size) {
    return Svg_Icon(name, size).pixmap(size);
}

}  // namespace kt
