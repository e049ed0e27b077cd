// Text tables: lines split into fields with where each stands, and the
// messages that name file, line and column.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/format_error.h"
#include "exchange/text_table.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

// Each row as its line number and its fields, "text@column" each.
std::vector<std::string> Shown(const std::vector<TextRow>& rows) {
    std::vector<std::string> shown;
    for (const TextRow& row : rows) {
        std::string line = std::to_string(row.line) + ":";
        for (const TextField& field : row.fields) {
            line += " [" + field.text + "]@" + std::to_string(field.column);
            EXPECT_EQ(field.line, row.line);
        }
        shown.push_back(line);
    }
    return shown;
}

TEST(SplitTable, SplitsLinesIntoFieldsAndSaysWhereEachStands) {
    const struct {
        const char* name;
        std::string text;
        char separator;
        std::size_t most_rows, most_fields;
        std::vector<std::string> rows;
    } cases[] = {
        {"commas", "a,b,c\n1,22,333\n", ',', 10, 10, {"1: [a]@1 [b]@3 [c]@5", "2: [1]@1 [22]@3 [333]@6"}},
        {"blanks around a field are not part of it", " a , b\t,c \n", ',', 10, 10, {"1: [a]@2 [b]@6 [c]@9"}},
        {"empty fields between commas", "a,,c,\n", ',', 10, 10, {"1: [a]@1 []@3 [c]@4 []@6"}},
        {"blank lines are left out, and counted", "\n  \na\n\t\nb", ',', 10, 10, {"3: [a]@1", "5: [b]@1"}},
        {"runs of spaces and tabs part fields", "0  1\t2 \t 3\n", ' ', 10, 10, {"1: [0]@1 [1]@4 [2]@6 [3]@10"}},
        {"spaces before the first field", "   7 8\n", ' ', 10, 10, {"1: [7]@4 [8]@6"}},
        {"a line without its newline", "x,y", ',', 10, 10, {"1: [x]@1 [y]@3"}},
        {"CRLF ends a line as LF does", "a,b\r\n1,2\r\n", ',', 10, 10, {"1: [a]@1 [b]@3", "2: [1]@1 [2]@3"}},
        {"CRLF after spaces and at the last line", "0 1\r\n2 3\r", ' ', 10, 10, {"1: [0]@1 [1]@3", "2: [2]@1 [3]@3"}},
        {"CRLF after the rest of a line", "a,b,c\r\n", ',', 10, 2, {"1: [a]@1 [b,c]@3"}},
        {"a line of CR alone is blank", "\r\nx\r\n", ',', 10, 10, {"2: [x]@1"}},
        {"the rows stop at most_rows", "1\n2\n3\n4\n", ',', 2, 10, {"1: [1]@1", "2: [2]@1"}},
        {"the last field holds the rest of the line", "a,b,c,d\n", ',', 10, 3, {"1: [a]@1 [b]@3 [c,d]@5"}},
        {"the rest, split by spaces", "1 2 3 4 5\n", ' ', 10, 3, {"1: [1]@1 [2]@3 [3 4 5]@5"}},
        {"nothing at all", "", ',', 10, 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(SplitTable(c.text, c.separator, c.most_rows, c.most_fields)), c.rows) << c.name;
    }
}

TEST(FieldNumber, TakesAWholeNumberInItsRangeAndNamesTheFieldOtherwise) {
    const auto field = [](std::string text) { return TextField{std::move(text), 4, 9}; };
    EXPECT_EQ(FieldNumber("t.csv", field("0"), "owner", 0, 255), 0);
    EXPECT_EQ(FieldNumber("t.csv", field("255"), "owner", 0, 255), 255);
    EXPECT_EQ(FieldNumber("t.csv", field("-128"), "model", -128, 127), -128);
    const struct {
        std::string text;
        std::string fault;
    } refused[] = {
        {"256", "t.csv:4:9: owner 256 is outside 0..255"},
        {"-1", "t.csv:4:9: owner -1 is outside 0..255"},
        {"99999999999999999999", "t.csv:4:9: owner 99999999999999999999 is outside 0..255"},
        {"", "t.csv:4:9: owner must be a whole number, not \"\""},
        {"12x", "t.csv:4:9: owner must be a whole number, not \"12x\""},
        {"+5", "t.csv:4:9: owner must be a whole number, not \"+5\""},
        {"north", "t.csv:4:9: owner must be a whole number, not \"north\""},
        {"1.5", "t.csv:4:9: owner must be a whole number, not \"1.5\""},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(FaultOf([&] { FieldNumber("t.csv", field(r.text), "owner", 0, 255); }), r.fault) << r.text;
    }
}

TEST(ExpectFields, NamesTooManyAtTheFirstExtraAndTooFewAtTheLine) {
    const TextRow row = SplitTable("1, 2, 3, 4\n", ',', 1, 10).front();
    EXPECT_EQ(FaultOf([&] { ExpectFields("f.txt", row, 4, "a,b,c,d"); }), "no fault");
    EXPECT_EQ(FaultOf([&] { ExpectFields("f.txt", row, 3, "a,b,c"); }),
              "f.txt:1:10: more than the 3 fields of a line (a,b,c)");
    EXPECT_EQ(FaultOf([&] { ExpectFields("f.txt", row, 5, "a,b,c,d,e"); }),
              "f.txt:1:1: 4 fields where 5 belong (a,b,c,d,e)");
    EXPECT_EQ(TextFault("x.csv", 6, 7, "owner 300 is outside 0..255"), "x.csv:6:7: owner 300 is outside 0..255");
}

}  // namespace
}  // namespace brevane
