#include "core/survey/survey_job.hpp"

#include <algorithm>

namespace kt::survey {

Survey_Job::Survey_Job(const QString& trace_path, replay::Trace_Reader_Options options) {
    if (!replay::Open_Trace_File(trace_path, file_)) {
        error_ = Error{QStringLiteral("cannot read %1").arg(trace_path)};
        return;
    }
    reader_ = std::make_unique<replay::Trace_Reader>(file_, options);
}

Survey_Job::Step Survey_Job::Load_Step(int max_frames) {
    if (!reader_) return Step::Failed;
    if (done_) return Step::Done;
    replay::Can_Frame frame;
    for (int k = 0; k < max_frames; ++k) {
        switch (reader_->Next(frame)) {
            case replay::Trace_Reader::Status::Frame:
                survey_.Feed(frame);
                break;
            case replay::Trace_Reader::Status::End:
                done_ = true;
                return Step::Done;
            case replay::Trace_Reader::Status::Failed:
                error_ = reader_->error();
                reader_.reset();
                return Step::Failed;
        }
    }
    return Step::More;
}

double Survey_Job::Fraction() const {
    if (done_) return 1;
    const qint64 size = file_.size();
    if (!reader_ || size <= 0) return 0;
    return std::min(1.0, static_cast<double>(reader_->Bytes_Read()) / static_cast<double>(size));
}

const replay::Trace_Counts& Survey_Job::Counts() const {
    return reader_ ? reader_->Counts() : no_counts_;
}

}  // namespace kt::survey
