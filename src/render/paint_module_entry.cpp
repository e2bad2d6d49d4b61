// The entry point of kt_paint_module.so: the module's only exported symbol.
#include "render/map_picture.hpp"
#include "render/paint_module.hpp"
#include "render/report_pdf.hpp"

#include <QGuiApplication>
#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT const kt::Paint_Module* kt_paint_module_table_v1();

namespace {

QCoreApplication* Create_Application(int& argc, char** argv) {
    // Fonts without a display, unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return new QGuiApplication(argc, argv);
}

kt::Status Write_Svg(const kt::j1939::Data_Map& map, const kt::Text_Table& texts, const QString& path) {
    return kt::Write_Map_Svg(map, texts, path);
}

}  // namespace

extern "C" Q_DECL_EXPORT const kt::Paint_Module* kt_paint_module_table_v1() {
    static const kt::Paint_Module table{Create_Application, Write_Svg, kt::Write_Mapping_Report};
    return &table;
}

static_assert(std::is_same_v<decltype(&kt_paint_module_table_v1), kt::Paint_Module_Get>);
