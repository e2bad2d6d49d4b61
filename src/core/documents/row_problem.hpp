#pragma once

#include "core/documents/check_outcome.hpp"

#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace kt {

// One rule of a frame-table check that one row breaks.
struct Row_Problem {
    int row;            // 0-based table row
    const char* field;  // document attribute of the cell at fault ("PGN", ...)
    QString message;    // the check's message, as First_Problem shows it
};

// A row either fails one rule (the text number and the attribute of the
// cell at fault) or takes a number of bytes.
struct Row_Failure {
    int text;
    const char* field;
};
using Row_Verdict = std::variant<Row_Failure, std::int64_t>;

// The byte sum of the rows a check passes, against the table's limit.
class Byte_Sum {
public:
    explicit Byte_Sum(std::int64_t limit) : limit_(limit) {}
    // Adds a row's bytes; true only for the row where the sum first exceeds
    // the limit, so that the limit is named once.
    bool Add(std::int64_t bytes) {
        sum_ += bytes;
        if (sum_ > limit_ && !over_) {
            over_ = true;
            return true;
        }
        return false;
    }
    std::int64_t Sum() const { return sum_; }

private:
    std::int64_t limit_;
    std::int64_t sum_ = 0;
    bool over_ = false;
};

// What First_Problem reports: the first problem's message, if any.
inline Check_Outcome First_Message(const std::vector<Row_Problem>& problems) {
    if (problems.empty()) {
        return std::nullopt;
    }
    return problems.front().message;
}

// Index of the first row whose `field` is empty, or the row count.
template <typename Row>
int First_Empty(const std::vector<Row>& rows, QString Row::*field) {
    const int count = static_cast<int>(rows.size());
    for (int r = 0; r < count; ++r) {
        if ((rows[static_cast<std::size_t>(r)].*field).isEmpty()) {
            return r;
        }
    }
    return count;
}

}  // namespace kt
