#include "core/common/configuration_paths.hpp"

#include "core/common/path_name.hpp"
#include "core/common/product.hpp"

namespace kt {

Configuration_Paths::Configuration_Paths(const QString& folder)
    : Folder(folder),
      ParGen(Join_Path(folder, QString::fromLatin1(product::ParGen_File_Name))),
      Receive_Frame(Join_Path(folder, QString::fromLatin1(product::Receive_Frame_File_Name))),
      Send_Frame(Join_Path(folder, QString::fromLatin1(product::Send_Frame_File_Name))),
      Bin(Join_Path(folder, QString::fromLatin1(product::Bin_Folder_Name))),
      Bank1(Join_Path(Bin, QString::fromLatin1(product::Bank1_File_Name))),
      Bank2(Join_Path(Bin, QString::fromLatin1(product::Bank2_File_Name))) {}

}  // namespace kt
