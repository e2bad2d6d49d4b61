/*
 * Tests Read_Byte_Limit, which reads one integer key from a ParGen document or falls back to 496.
 * A $ marks hex ($10 gives 16) and values are not clamped. A missing file, text that is not a
 * number, a malformed document or a comment before the root each give 496. Only the first element
 * of a name counts, whatever the root is called.
 */
#include "core/documents/byte_limit.hpp"

#include "doc_test_support.hpp"

using kt::test::Doc_Folder;

TEST(ByteLimit, ReadsTheKeyOrFallsBackTo496) {
    const struct {
        const char* name;
        QByteArray file;  // empty: no file
        int in;
        int out;
    } cases[] = {
        {"no file", "", 496, 496},
        {"both keys",
         "<Par_Gen><Eth_NumByte_IN>400</Eth_NumByte_IN><Eth_NumByte_OUT>$10</Eth_NumByte_OUT></Par_Gen>", 400,
         16},
        {"values outside the window's range are taken as they are",
         "<Par_Gen><Eth_NumByte_IN>-5</Eth_NumByte_IN><Eth_NumByte_OUT>100000</Eth_NumByte_OUT></Par_Gen>", -5,
         100000},
        {"not numbers", "<Par_Gen><Eth_NumByte_IN>4 </Eth_NumByte_IN><Eth_NumByte_OUT/></Par_Gen>", 496, 496},
        {"first element wins", "<X><Eth_NumByte_IN>10</Eth_NumByte_IN><Eth_NumByte_IN>20</Eth_NumByte_IN></X>",
         10, 496},
        {"comment first", "<!--c--><Par_Gen><Eth_NumByte_IN>10</Eth_NumByte_IN></Par_Gen>", 496, 496},
        {"malformed", "<Par_Gen><Eth_NumByte_IN>10</Eth_NumByte_IN>", 496, 496},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Doc_Folder dir;
        // An empty case writes nothing, so the path names an absent file.
        const QString path = c.file.isEmpty() ? dir.Path("ParGen.xml") : dir.Write("ParGen.xml", c.file);
        EXPECT_EQ(kt::Read_Byte_Limit(path, "Eth_NumByte_IN"), c.in);
        EXPECT_EQ(kt::Read_Byte_Limit(path, "Eth_NumByte_OUT"), c.out);
    }
}
