// Shared by the fuzz targets of the three documents: the round trip every
// document must survive, and a load followed by the document's checks.
#pragma once

#include "fuzz_support.hpp"

#include "core/texts/text_table.hpp"

namespace kt::fuzz {

// The document `name` loaded from the input, saved, loaded again and saved
// again: both saves must be the same bytes, so nothing changes on the way.
// An input the loader refuses ends the round trip.
template <typename Load, typename Save>
void Round_Trip(const char* name, const QByteArray& input, Load load, Save save) {
    const auto first = load(Write(name, input));
    if (!first) return;
    const QString saved = Path("Saved_") + QLatin1String(name);
    if (!save(saved, *first).ok()) std::abort();
    const QByteArray once = Read(saved);
    const auto second = load(saved);
    if (!second) Differs(name, once, second.error().message.toUtf8());
    const QString again = Path("Again_") + QLatin1String(name);
    if (!save(again, *second).ok()) std::abort();
    const QByteArray twice = Read(again);
    if (once != twice) Differs(name, once, twice);
}

// The default texts, loaded once, for the checks.
inline const Text_Table& Default_Texts() {
    static const Text_Table texts = [] {
        Text_Table t;
        t.Load_Default_Texts();
        return t;
    }();
    return texts;
}

// The document `name` loaded from the input and, when it loads, checked.
template <typename Load, typename Check>
void Load_And_Check(const char* name, const QByteArray& input, Load load, Check check) {
    const auto loaded = load(Write(name, input));
    if (loaded) check(*loaded, Default_Texts());
}

// A frame table loaded from the input and, when it loads, checked against
// a limit of 496 bytes and summed.
template <typename Load, typename Bytes_Used>
void Load_And_Check_Table(const char* name, const QByteArray& input, Load load, Bytes_Used bytes_used) {
    Load_And_Check(name, input, load, [&bytes_used](const auto& rows, const Text_Table& texts) {
        (void)First_Problem(rows, 496, texts);
        (void)bytes_used(rows);
    });
}

}  // namespace kt::fuzz
