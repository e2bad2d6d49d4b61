#include "core/compiler/compile.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/path_name.hpp"
#include "core/common/product.hpp"
#include "core/compiler/frame_image.hpp"
#include "core/compiler/parameter_image.hpp"

#include <QDir>
#include <QFileInfo>

namespace kt {

Document_Paths Paths_In(const QString& conf_dir) {
    return {Join_Path(conf_dir, QString::fromLatin1(product::ParGen_File_Name)),
            Join_Path(conf_dir, QString::fromLatin1(product::Receive_Frame_File_Name)),
            Join_Path(conf_dir, QString::fromLatin1(product::Send_Frame_File_Name))};
}

Result<Compiled_Images> Compile_Configuration(const Document_Paths& paths) {
    // Everything of one run is local, so nothing of an earlier compile
    // (the time-out of a previous configuration included) leaks into this one.
    Parameter_Record parameters;
    Frame_Records frames;
    std::uint32_t can_timeout_ms = 0;

    Set_Parameter_Defaults(parameters);
    Init_Frame_Records(frames);
    if (Status s = Read_Parameter_Document(paths.ParGen, parameters, can_timeout_ms); !s) {
        return s.error();
    }
    const Frame_Inputs inputs{can_timeout_ms, (parameters.Can_Flags & Can_Flag_Peer) != 0};
    Result<Frame_Counts> counts = Read_Frame_Documents(paths.Receive_Frame, paths.Send_Frame, inputs, frames);
    if (!counts) {
        return counts.error();
    }
    parameters.Rows_Received = counts->Rows_Received;
    parameters.Rows_Sent = counts->Rows_Sent;

    Compiled_Images images;
    images.bank2 = Build_Frame_Image(frames);
    images.bank1 = Build_Parameter_Image(parameters);
    return images;
}

Status Write_Images(const QString& conf_dir, const Compiled_Images& images) {
    const QString bin = Join_Path(conf_dir, QStringLiteral("bin"));
    const QString bank1 = Join_Path(bin, QStringLiteral("bank1.bin"));
    if (!QFileInfo(bin).isDir()) {
        return Error{QStringLiteral("Cannot write %1: the folder %2 does not exist")
                         .arg(QDir::toNativeSeparators(bank1), QDir::toNativeSeparators(bin))};
    }
    if (Status s = Save_File_Atomic(bank1, images.bank1); !s) {
        return s;
    }
    return Save_File_Atomic(Join_Path(bin, QStringLiteral("bank2.bin")), images.bank2);
}

}  // namespace kt
