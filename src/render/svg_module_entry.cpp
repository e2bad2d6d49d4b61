// The entry point of kt_svg_module.so: the module's only exported symbol.
#include "render/svg_module.hpp"

#include <QRect>
#include <QSvgGenerator>
#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT QPaintDevice* kt_svg_module_create_v1(const QString& path, const QSize& size,
                                                               const QString& title);

extern "C" Q_DECL_EXPORT QPaintDevice* kt_svg_module_create_v1(const QString& path, const QSize& size,
                                                               const QString& title) {
    auto* svg = new QSvgGenerator;
    svg->setFileName(path);
    svg->setSize(size);
    svg->setViewBox(QRect(QPoint(0, 0), size));
    svg->setTitle(title);
    return svg;
}

static_assert(std::is_same_v<decltype(&kt_svg_module_create_v1), kt::Svg_Module_Create>);
