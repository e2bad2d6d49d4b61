#pragma once

#include "core/common/result.hpp"
#include "core/replay/trace_reader.hpp"
#include "core/survey/bus_survey.hpp"

#include <QFile>
#include <QString>

#include <memory>

namespace kt::survey {

// A trace file surveyed in steps, so that a window can show its progress
// and keep answering while a long trace is read.
class Survey_Job {
public:
    enum class Step { More, Done, Failed };

    explicit Survey_Job(const QString& trace_path, replay::Trace_Reader_Options options = {});
    Survey_Job(const Survey_Job&) = delete;
    Survey_Job& operator=(const Survey_Job&) = delete;

    // Reads up to max_frames more frames. Failed when the trace cannot be
    // opened or read, or has a malformed line; error() says why.
    Step Load_Step(int max_frames);
    // Bytes read of the trace's size, 0..1.
    double Fraction() const;

    const Bus_Survey& Survey() const { return survey_; }
    const replay::Trace_Counts& Counts() const;
    const Error& error() const { return error_; }

private:
    QFile file_;
    std::unique_ptr<replay::Trace_Reader> reader_;
    Bus_Survey survey_;
    Error error_;
    replay::Trace_Counts no_counts_;
    bool done_ = false;
};

}  // namespace kt::survey
