#include "core/survey/row_match.hpp"

#include "core/j1939/identifier.hpp"

#include <algorithm>

namespace kt::survey {

namespace {

bool Source_Matches(const replay::Receive_Rule& r, std::uint8_t sa) {
    return r.any_sa || r.sa == sa;
}

bool Destination_Accepted(int device_address, const Survey_Group& g) {
    return !g.Addressed() || g.da == j1939::Global_Address || g.da == device_address;
}

bool Transport_Accepted(const replay::Receive_Rule& r, const Survey_Group& g) {
    return (g.transports & Single_Frame) != 0 || r.tp;
}

void Add(std::vector<std::uint8_t>& list, std::uint8_t a) {
    if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
}

}  // namespace

std::vector<int> Rows_Taking(std::span<const replay::Receive_Rule> rules, int device_address,
                             const Survey_Group& group) {
    std::vector<int> rows;
    for (const replay::Receive_Rule& r : rules) {
        if (r.pgn == group.pgn && Source_Matches(r, group.sa) && Destination_Accepted(device_address, group) &&
            Transport_Accepted(r, group))
            rows.push_back(r.row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<Unfilled_Row> Unfilled_Rows(std::span<const replay::Receive_Rule> rules, int device_address,
                                        std::span<const Survey_Group* const> groups,
                                        std::span<const Survey_Request> requests) {
    std::vector<Unfilled_Row> out;
    for (const replay::Receive_Rule& r : rules) {
        bool taken = false;
        std::vector<std::uint8_t> destinations, sources, askers;
        bool needs_tp = false;
        for (const Survey_Group* g : groups) {
            if (g->pgn != r.pgn) continue;
            if (!Source_Matches(r, g->sa)) {
                Add(sources, g->sa);
            } else if (!Destination_Accepted(device_address, *g)) {
                Add(destinations, g->da);
            } else if (!Transport_Accepted(r, *g)) {
                needs_tp = true;
            } else {
                taken = true;
                break;
            }
        }
        if (taken) continue;
        for (const Survey_Request& q : requests) {
            if (q.pgn == r.pgn) Add(askers, q.sa);
        }
        Unfilled_Row u{r.row, r.pgn, Unfilled_Reason::Not_Seen, {}};
        if (!destinations.empty()) {
            u.reason = Unfilled_Reason::Other_Destination;
            u.addresses = destinations;
        } else if (needs_tp) {
            u.reason = Unfilled_Reason::Needs_Tp;
        } else if (!sources.empty()) {
            u.reason = Unfilled_Reason::Other_Source;
            u.addresses = sources;
        } else if (!askers.empty()) {
            u.reason = Unfilled_Reason::Only_Requested;
            u.addresses = askers;
        }
        std::sort(u.addresses.begin(), u.addresses.end());
        out.push_back(std::move(u));
    }
    std::sort(out.begin(), out.end(), [](const Unfilled_Row& a, const Unfilled_Row& b) { return a.row < b.row; });
    return out;
}

}  // namespace kt::survey
