// Language file loading in every encoding: the first byte of the input picks
// the byte-order mark put before the rest (none = Windows-1252, UTF-8,
// UTF-16 little or big endian).
#include "fuzz_support.hpp"

#include "core/texts/text_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const QByteArray Marks[] = {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE"),
                                       QByteArray("\xFE\xFF")};
    const QByteArray bytes = Marks[data[0] % 4] + kt::fuzz::Bytes(data + 1, size - 1);
    kt::Text_Table table;
    table.Load_Default_Texts();
    (void)table.Load_Lng_File(kt::fuzz::Write("Fuzz.lng", bytes));
    for (int n = 0; n < table.size(); ++n) (void)table.Text(n).size();
    return 0;
}
