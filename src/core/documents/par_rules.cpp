/*
 * Checks a communication parameter record against fixed inclusive ranges and returns the message
 * of the first rule that fails. Rule tables pair a member pointer with a range and a text slot.
 * First_Problem walks the address and subnet octets, then the gateway octets, then the port, the
 * byte counts, the time-out and the device id, in that order. Text that is not an integer reads as
 * -1, so it fails every range here.
 */
#include "core/documents/par_rules.hpp"

#include "core/texts/text_slots.hpp"
#include "core/common/int_text.hpp"

namespace kt {

namespace rules_slot = text_slot::parameter_rules;

namespace {

struct Rule {
    QString ParGen_Parameters::*field;
    int low;
    int high;
    // Slot in the Text_Table whose message reports this rule.
    int text;
};

using P = ParGen_Parameters;

const Rule Address_Rules[] = {
    {&P::Eth_IP1, 0, 255, rules_slot::IP_Octet_1},     {&P::Eth_IP2, 0, 255, rules_slot::IP_Octet_2},
    {&P::Eth_IP3, 0, 255, rules_slot::IP_Octet_3},     {&P::Eth_IP4, 0, 255, rules_slot::IP_Octet_4},
    {&P::Eth_SM1, 0, 255, rules_slot::Subnet_Octet_1}, {&P::Eth_SM2, 0, 255, rules_slot::Subnet_Octet_2},
    {&P::Eth_SM3, 0, 255, rules_slot::Subnet_Octet_3}, {&P::Eth_SM4, 0, 255, rules_slot::Subnet_Octet_4},
};

const Rule Gateway_Rules[] = {
    {&P::Eth_GAT1, 0, 255, rules_slot::Gateway_Octet_1},
    {&P::Eth_GAT2, 0, 255, rules_slot::Gateway_Octet_2},
    {&P::Eth_GAT3, 0, 255, rules_slot::Gateway_Octet_3},
    {&P::Eth_GAT4, 0, 255, rules_slot::Gateway_Octet_4},
};

// The limits are also appended to their messages, so the text names the bound that was checked.
constexpr int Max_Bytes_In = 500;
constexpr int Max_Bytes_Out = 496;

// Unreadable text becomes -1, below every low bound used here.
bool In_Range(const QString& text, int low, int high) {
    const int value = Str_To_Int(text, -1);
    return value >= low && value <= high;
}

}  // namespace

Check_Outcome First_Problem(const ParGen_Parameters& p, const Text_Table& texts) {
    for (const Rule& r : Address_Rules) {
        if (!In_Range(p.*r.field, r.low, r.high)) {
            return texts.Text(r.text);
        }
    }
    // The gateway octets are checked only when the gateway is enabled; a disabled gateway may hold
    // any text.
    if (p.Eth_EN_GAT) {
        for (const Rule& r : Gateway_Rules) {
            if (!In_Range(p.*r.field, r.low, r.high)) {
                return texts.Text(r.text);
            }
        }
    }
    // The range is a single value: only 44818 passes, and 44819 fails.
    if (!In_Range(p.Eth_PORT, 44818, 44818)) {
        return texts.Text(rules_slot::Port_Fixed);
    }
    if (!In_Range(p.Eth_NumByte_IN, 0, Max_Bytes_In)) {
        return texts.Text(rules_slot::Bytes_In_Range) + QString::number(Max_Bytes_In);
    }
    if (!In_Range(p.Eth_NumByte_OUT, 0, Max_Bytes_Out)) {
        return texts.Text(rules_slot::Bytes_Out_Range) + QString::number(Max_Bytes_Out);
    }
    if (!In_Range(p.Can_TimeOut, 0, 255)) {
        return texts.Text(rules_slot::Time_Out_Range);
    }
    if (!In_Range(p.J1939_ID, 0, 255)) {
        return texts.Text(rules_slot::Device_Id_Range);
    }
    return std::nullopt;
}

}  // namespace kt
