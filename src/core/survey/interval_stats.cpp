#include "core/survey/interval_stats.hpp"

#include <algorithm>

namespace kt::survey {

void Interval_Stats::Add(std::int64_t us) {
    us = std::max<std::int64_t>(us, 0);
    if (count_ == 0) {
        min_ = max_ = us;
    } else {
        min_ = std::min(min_, us);
        max_ = std::max(max_, us);
    }
    ++count_;
    const std::int64_t key = us / width_;
    const auto it =
        std::lower_bound(bins_.begin(), bins_.end(), key, [](const Bin& b, std::int64_t k) { return b.key < k; });
    if (it != bins_.end() && it->key == key) {
        ++it->count;
        it->sum += us;
        return;
    }
    bins_.insert(it, Bin{key, 1, us});
    if (bins_.size() > Max_Bins) Widen();
}

void Interval_Stats::Widen() {
    while (bins_.size() > Max_Bins) {
        width_ *= 2;
        std::size_t out = 0;
        for (std::size_t i = 0; i < bins_.size(); ++i) {
            const std::int64_t key = bins_[i].key / 2;
            if (out > 0 && bins_[out - 1].key == key) {
                bins_[out - 1].count += bins_[i].count;
                bins_[out - 1].sum += bins_[i].sum;
            } else {
                bins_[out++] = Bin{key, bins_[i].count, bins_[i].sum};
            }
        }
        bins_.resize(out);
    }
}

double Interval_Stats::Value_At(std::uint64_t rank) const {
    std::uint64_t seen = 0;
    for (const Bin& b : bins_) {
        seen += b.count;
        if (rank < seen) return static_cast<double>(b.sum) / static_cast<double>(b.count);
    }
    return 0;
}

double Interval_Stats::Median_Us() const {
    if (count_ == 0) return 0;
    return (Value_At((count_ - 1) / 2) + Value_At(count_ / 2)) / 2;
}

double Interval_Stats::Jitter_Us() const {
    if (count_ == 0) return 0;
    const double m = Median_Us();
    return std::max(static_cast<double>(max_) - m, m - static_cast<double>(min_));
}

}  // namespace kt::survey
