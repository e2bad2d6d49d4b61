// Feeds arbitrary bytes to the trace reader (candump or Vector ASC, as the
// content says) and the frames it yields to the survey and the address
// claim watch, then formats every line ktconf survey would print. Checks
// what must hold whatever the input: every group has messages, a length
// within what a frame or a transport session can carry, one interval fewer
// than messages, and times in order.
#include "core/replay/trace_reader.hpp"
#include "core/replay/tp_reassembly.hpp"
#include "core/survey/address_claims.hpp"
#include "core/survey/bus_survey.hpp"
#include "core/survey/row_match.hpp"
#include "core/survey/survey_text.hpp"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kt;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    replay::Trace_Reader reader(buffer, {true, 256});
    survey::Bus_Survey bus;
    survey::Claim_Watch claims;
    replay::Can_Frame frame;
    survey::Claim claim;
    while (reader.Next(frame) == replay::Trace_Reader::Status::Frame) {
        bus.Feed(frame);
        if (claims.Feed(frame, claim)) (void)survey::Format_Claim_Line(claim);
    }
    const std::vector<const survey::Survey_Group*> groups = bus.Groups();
    if (groups.size() > bus.Frames()) std::abort();
    replay::Receive_Rule rule;
    rule.row = 1;
    rule.pgn = 0xFEF1;
    rule.tp = true;
    const std::vector<replay::Receive_Rule> rules = {rule};
    for (const survey::Survey_Group* g : groups) {
        if (g->count == 0 || g->intervals.Count() != g->count - 1) std::abort();
        if (g->min_length < 0 || g->min_length > g->max_length || g->max_length > replay::Tp_Max_Size)
            std::abort();
        if (g->first_us > g->last_us || g->first_us < 0) std::abort();
        (void)survey::Format_Group_Line(*g, survey::Rows_Taking(rules, 5, *g));
    }
    const std::vector<survey::Survey_Request> requests = bus.Requests();
    for (const survey::Unfilled_Row& u : survey::Unfilled_Rows(rules, 5, groups, requests))
        (void)survey::Format_Unfilled_Line(u);
    for (const survey::Survey_Request& q : requests) (void)survey::Format_Request_Line(q);
    (void)claims.Conflicts();
    return 0;
}
