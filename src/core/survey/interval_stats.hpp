#pragma once

#include <cstdint>
#include <vector>

namespace kt::survey {

// The intervals between the messages of one group: their count, smallest,
// largest and median, in a fixed amount of memory. The intervals are kept
// as a histogram of up to Max_Bins bins, each with its count and the sum of
// its intervals. The bins start one microsecond wide, so the median is exact
// while the intervals take no more than Max_Bins distinct values; beyond
// that the bins are merged two by two (and twice as wide) as often as
// needed, and the median is the mean of the bin it falls in.
class Interval_Stats {
public:
    static constexpr std::size_t Max_Bins = 1024;

    void Add(std::int64_t us);  // a negative interval counts as 0

    std::uint64_t Count() const { return count_; }
    std::int64_t Min_Us() const { return min_; }
    std::int64_t Max_Us() const { return max_; }
    // The median (the mean of the two middle intervals for an even count);
    // 0 without intervals.
    double Median_Us() const;
    // The largest distance of an interval from the median.
    double Jitter_Us() const;
    std::int64_t Bin_Width_Us() const { return width_; }

private:
    struct Bin {
        std::int64_t key = 0;  // interval / width_
        std::uint64_t count = 0;
        std::int64_t sum = 0;
    };
    double Value_At(std::uint64_t rank) const;
    void Widen();

    std::vector<Bin> bins_;  // by key
    std::int64_t width_ = 1;
    std::uint64_t count_ = 0;
    std::int64_t min_ = 0;
    std::int64_t max_ = 0;
};

}  // namespace kt::survey
