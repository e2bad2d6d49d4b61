#pragma once

#include <QString>

namespace kt {

// Every path of one configuration folder: its three documents, its bin
// folder and the two images compiled into it. This is the one place where
// the names of product.hpp are joined to a folder; the workspace, the
// compiler, the update job and every ktconf command take their paths from
// here.
struct Configuration_Paths {
    // No configuration: every path is empty, so nothing can be read from or
    // written to a folder that was never chosen.
    Configuration_Paths() = default;
    // The paths inside `folder` (which need not exist).
    explicit Configuration_Paths(const QString& folder);

    QString Folder;
    QString ParGen;
    QString Receive_Frame;
    QString Send_Frame;
    QString Bin;    // Folder/bin, where the images are written
    QString Bank1;  // Folder/bin/bank1.bin, the parameter image
    QString Bank2;  // Folder/bin/bank2.bin, the frame image

    bool Is_Empty() const { return Folder.isEmpty(); }
    bool operator==(const Configuration_Paths&) const = default;
};

}  // namespace kt
