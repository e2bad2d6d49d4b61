#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"
#include "core/exchange/frame_columns.hpp"
#include "core/exchange/image_diff.hpp"

#include <QString>

#include <vector>

namespace kt {

struct ParGen_Parameters;

// A communication parameter that differs, in words.
struct Parameter_Change {
    QString name;  // "IP address"
    QString keys;  // the document's keys ("Eth_IP1..Eth_IP4")
    QString before;
    QString after;
};

// The communication parameters in words, in the order of the Set
// Communication window: {"IP address", "192.168.0.5"}, ...
struct Parameter_Words {
    QString name;
    QString value;
};
std::vector<Parameter_Words> Describe_Parameters(const ParGen_Parameters& p);

// A cell of a frame-table row that differs.
struct Cell_Change {
    int column = 0;  // index into Frame_Columns
    QString before;
    QString after;
};

// A row of a frame table that differs. Rows are matched by position, as the
// device places them: a row inserted in the middle changes every row after.
struct Row_Change {
    enum Kind { Added, Removed, Changed };
    Kind kind = Changed;
    int row = 0;                     // from 1
    std::vector<Cell_Change> cells;  // Changed: the cells that differ; Added/Removed: every cell
};

// Cells are compared by meaning, not spelling: tick boxes by ticked or
// not ("N" and "" are the same unticked box), numbers by value, other text
// as written.
std::vector<Row_Change> Diff_Frame_Rows(Frame_Side side, const Frame_Rows& a, const Frame_Rows& b);

// A compiled image of the two configurations (bin/bank1.bin, bin/bank2.bin).
struct Image_Comparison {
    enum Presence { Neither, Only_A, Only_B, Both };
    QString file;  // "bank1.bin"
    Presence presence = Neither;
    std::vector<Image_Change> changes;  // when both have it
};

struct Configuration_Diff {
    std::vector<Parameter_Change> parameters;
    std::vector<Row_Change> receive;
    std::vector<Row_Change> transmit;
    std::vector<Image_Comparison> images;  // bank1.bin, then bank2.bin

    // True when the documents are the same and so are the images both
    // configurations have. An image only one of them has is not compared.
    bool Same() const;
};

// Compares the documents of two configurations, and their images where
// both have them. A missing document counts as the one a window would
// start from (defaults, empty table). Fails when a folder does not exist,
// a document cannot be read, or an image is not an image.
Result<Configuration_Diff> Diff_Configurations(const Configuration_Paths& a, const Configuration_Paths& b);

}  // namespace kt
