#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"
#include "core/compiler/compile.hpp"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kt {

class Text_Table;

// The verdict of one document's check.
struct Document_Verdict {
    const char* document = "";       // file name: ParGen.xml, Receive_Frame.xml, Send_Frame.xml
    bool exists = false;             // the file is there (a missing one reads as its defaults)
    int row = 0;                     // 1-based row at fault, 0 for the document as a whole
    std::optional<QString> problem;  // empty when the document loads and passes its check
};

// The three checks that run before anything is compiled, in the order
// ParGen.xml, Receive_Frame.xml, Send_Frame.xml: each document is loaded and
// checked as its window checks it on OK, against the byte counts of the
// parameter document. A missing frame document reads as its defaults (no
// rows); a missing ParGen.xml is refused with the text that asks to save
// Set Communication first, since its defaults make a device unreachable. Beyond the window checks, a frame
// document whose rows go on past the row that ends its table is refused, since the compile would take those rows
// unchecked. Messages come from `texts`.
std::array<Document_Verdict, 3> Check_Configuration(const Configuration_Paths& paths, const Text_Table& texts);

// Why a configuration must not be compiled: one line per refused document
// ("Receive_Frame.xml, row 3: ..." in the language of `texts`). Empty when
// the configuration may be compiled.
QStringList Compile_Refusal(const Configuration_Paths& paths, const Text_Table& texts);

// What a checked compile did.
struct Checked_Compile {
    QStringList refused;  // Compile_Refusal's lines: nothing was compiled or written
    Status written;       // otherwise, whether Write_Images put both images in place
    bool ok() const { return refused.isEmpty() && written.ok(); }
};

// The one way images are written: checks the configuration and, only when
// Compile_Refusal has nothing to say, compiles it and writes both images
// into its bin folder. A refused or failed run leaves the earlier images as
// they were.
Checked_Compile Compile_And_Write(const Configuration_Paths& paths, const Text_Table& texts);

}  // namespace kt
