/*
 * Builds the data map of a configuration: it reads the ParGen parameters and both frame tables,
 * checks them, places their rows in the input and output arrays and derives the hints. Failures
 * are kept as texts inside the map instead of being returned. First_Document_Problem later picks
 * the first of them in a fixed order. Row_Label and Pgn_Label_With turn a row's PGN into a display
 * name, drawn from the catalogue, the row's mnemonic or the extra name function.
 */
#include "core/j1939/data_map.hpp"

#include "core/common/configuration_paths.hpp"
#include "core/common/int_text.hpp"
#include "core/common/product.hpp"
#include "core/common/xml_keys.hpp"
#include "core/documents/byte_limit.hpp"
#include "core/documents/par_gen.hpp"
#include "core/documents/par_rules.hpp"
#include "core/j1939/identifier.hpp"
#include "core/j1939/pgn_catalogue.hpp"

#include <QFileInfo>

#include <algorithm>

namespace kt::j1939 {

namespace {

// A negative PGN cell gives no PGN. A negative data page is still passed on to Row_Pgn, which
// wraps it in unsigned arithmetic.
std::optional<std::uint32_t> Pgn_Of(const QString& data_page, const QString& pgn) {
    const std::optional<std::int32_t> dp = Try_Str_To_Int(data_page);
    const std::optional<std::int32_t> number = Try_Str_To_Int(pgn);
    if (!dp || !number || *number < 0) {
        return std::nullopt;
    }
    return Row_Pgn(*dp, *number);
}

}  // namespace

// Rows that take no byte are skipped, so a zero-byte row at a high offset doesn't stretch the
// result. With no byte-taking row the result is 0.
std::uint32_t Array_Map::Bytes_Reached() const {
    std::uint32_t reached = 0;
    for (const Row_Place& p : places) {
        if (p.bytes.num_byte > 0) {
            reached = std::max(reached, p.first + p.bytes.num_byte);
        }
    }
    return reached;
}

Data_Map Load_Data_Map(const Configuration_Paths& paths, const Text_Table& texts,
                       const Tables_In_Memory& in_memory) {
    Data_Map map;
    const QString& par_gen_path = paths.ParGen;

    const Result<ParGen_Parameters> par_gen = Load_ParGen(par_gen_path);
    if (!par_gen) {
        map.par_gen_problem = par_gen.error().message;
    } else {
        // A document that loads can still be refused by its check; either way the text ends up in
        // par_gen_problem.
        if (const Check_Outcome refused = First_Problem(*par_gen, texts)) {
            map.par_gen_problem = *refused;
        }
        // Hint inputs are set only when ParGen loads. Otherwise they keep their defaults
        // (peer-to-peer off, no time-out), so no Cancel_Without_Time_Out hint can appear.
        map.hint_inputs.peer_to_peer = par_gen->Can_Peer;
        // Without the document the compiler sends a time-out of 0; a key
        // that isn't a number is left without a hint.
        map.hint_inputs.time_out_s = QFileInfo::exists(par_gen_path) ? Try_Str_To_Int(par_gen->Can_TimeOut)
                                                                     : std::optional<std::int32_t>(0);
    }

    map.input.table = Table::Receive;
    map.input.document = QString::fromLatin1(product::Receive_Frame_File_Name);
    // The array size is read from the ParGen path even when Load_ParGen failed above.
    map.input.array_size = Read_Byte_Limit(par_gen_path, keys::Eth_NumByte_IN);
    const Result<Receive_Table> receive =
        in_memory.receive ? Result<Receive_Table>(*in_memory.receive) : Load_Receive_Table(paths.Receive_Frame);
    if (!receive) {
        map.input.load_error = receive.error().message;
    } else {
        // The rows are kept in the map for Row_Label and Find_Hints. On a load error, receive and
        // places stay empty.
        map.receive.assign(receive->begin(), receive->end());
        map.input.check = First_Problem(*receive, map.input.array_size, texts);
        map.input.places = Place_Receive_Rows(map.receive, map.input.array_size);
    }

    map.output.table = Table::Transmit;
    map.output.document = QString::fromLatin1(product::Send_Frame_File_Name);
    map.output.array_size = Read_Byte_Limit(par_gen_path, keys::Eth_NumByte_OUT);
    const Result<Transmit_Table> transmit =
        in_memory.transmit ? Result<Transmit_Table>(*in_memory.transmit) : Load_Transmit_Table(paths.Send_Frame);
    if (!transmit) {
        map.output.load_error = transmit.error().message;
    } else {
        map.transmit.assign(transmit->begin(), transmit->end());
        map.output.check = First_Problem(*transmit, map.output.array_size, texts);
        map.output.places = Place_Transmit_Rows(map.transmit, map.output.array_size);
    }

    // Hints are found even when a document failed, from whatever rows did load.
    map.hints = Find_Hints(map.receive, map.transmit, map.hint_inputs);
    return map;
}

std::optional<QString> First_Document_Problem(const Data_Map& map) {
    // The array order sets the priority: parameters, then receive load and check, then transmit
    // load and check. The pointers refer into map, which outlives the loop.
    const std::pair<const char*, const std::optional<QString>*> parts[] = {
        {product::ParGen_File_Name, &map.par_gen_problem},
        {product::Receive_Frame_File_Name, &map.input.load_error},
        {product::Receive_Frame_File_Name, &map.input.check},
        {product::Send_Frame_File_Name, &map.output.load_error},
        {product::Send_Frame_File_Name, &map.output.check},
    };
    for (const auto& [document, problem] : parts) {
        // Returns the document's file name, ": " and the reason, for the first problem present.
        if (*problem) return QLatin1String(document) + QStringLiteral(": ") + **problem;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> Receive_Row_Pgn(const Receive_Row& row) {
    return Pgn_Of(row.DataPage, row.PGN);
}

std::optional<std::uint32_t> Transmit_Row_Pgn(const Transmit_Row& row) {
    return Pgn_Of(row.DataPage, row.PGN);
}

QString Row_Label(const Data_Map& map, Table table, int row) {
    // row is 1-based. Row 0 or a negative row casts to a huge index, fails both bound checks and
    // yields an empty label.
    const std::size_t index = static_cast<std::size_t>(row - 1);
    std::optional<std::uint32_t> pgn;
    QString mnemonic;
    if (table == Table::Receive && index < map.receive.size()) {
        pgn = Receive_Row_Pgn(map.receive[index]);
        mnemonic = map.receive[index].Mnemonic;
    } else if (table == Table::Transmit && index < map.transmit.size()) {
        pgn = Transmit_Row_Pgn(map.transmit[index]);
        mnemonic = map.transmit[index].Mnemonic;
    }
    if (pgn) {
        const Pgn_Entry* entry = Find_Pgn(*pgn);
        // A proprietary group says nothing about its content: the mnemonic
        // says more, when there is one.
        const bool proprietary = entry != nullptr && QByteArray(entry->acronym).startsWith("Prop");
        // A known, non-proprietary group always wins. After that, a non-empty mnemonic wins over
        // the extra names and the proprietary acronym, because those are consulted only when the
        // mnemonic is empty.
        if (entry != nullptr && !proprietary) return QString::fromLatin1(entry->acronym);
        if (mnemonic.isEmpty()) {
            const QString more = map.more_pgn_names ? map.more_pgn_names(*pgn) : QString();
            if (!more.isEmpty()) return more;
            if (entry != nullptr) return QString::fromLatin1(entry->acronym);
        }
    }
    return mnemonic;
}

QString Pgn_Label_With(std::uint32_t pgn, const Pgn_Names& more) {
    const QString name = Pgn_Label(pgn);
    const QString extra = more ? more(pgn) : QString();
    // The extra name is dropped when it is empty or already part of the catalogue label. With
    // "EEC1 Electronic Engine Controller 1", an extra "EEC1" leaves the label unchanged, while
    // "ENG_SPD" gives "ENG_SPD (EEC1 Electronic Engine Controller 1)".
    if (extra.isEmpty() || name.contains(extra)) return name;
    return name.isEmpty() ? extra : extra + QStringLiteral(" (") + name + QLatin1Char(')');
}

}  // namespace kt::j1939
