// Text tables: lines split into fields with where each stands, and the
// messages that name file, line and column.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/text_table.h"
#include "exchange_test_util.h"

namespace brevane {
namespace {

using test::FaultOf;

// Each row as its line number and its fields, "text@column" each.
std::vector<std::string> Shown(const std::vector<TextRow>& rows) {
    // The text goes between brackets unchanged, so a blank wrongly kept or dropped at a field's
    // edge shows in the comparison.
    std::vector<std::string> shown;
    for (const TextRow& row : rows) {
        std::string line = std::to_string(row.line) + ":";
        for (const TextField& field : row.fields) {
            line += " [" + field.text + "]@" + std::to_string(field.column);
            // The shown form has no place for a field's own line, so it is checked here. Rows with
            // a line end inside quotes cannot go through this function and are checked field by
            // field.
            EXPECT_EQ(field.line, row.line) << "the rows here hold no line end inside quotes";
        }
        shown.push_back(line);
    }
    return shown;
}

TEST(SplitTable, SplitsLinesIntoFieldsAndSaysWhereEachStands) {
    const struct {
        const char* name;
        std::string text;
        // A comma parts fields each time it occurs, so "a,,c," has four fields, two of them empty.
        // With a space, a whole run of spaces and tabs is one break: in "0  1" the second field is
        // at column 4 and nothing empty lies between.
        char separator;
        // Rows past most_rows are left out without a fault, while fields past most_fields stay in
        // the last one with their separators: "a,b,c,d" with 3 gives a, b and "c,d".
        std::size_t most_rows, most_fields;
        // In the form that Shown writes. Blank lines give no row but still count, so a row's
        // number is its line in the text. A byte-order mark takes up no column: the first field
        // after it is at 1.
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
        {"CR alone ends a line too", "a,b\rc\r\r d\r\n", ',', 10, 10, {"1: [a]@1 [b]@3", "2: [c]@1", "4: [d]@2"}},
        {"after a byte-order mark", "\xEF\xBB\xBFrecord,kind\n", ',', 10, 10, {"1: [record]@1 [kind]@8"}},
        {"UTF-16 after its mark",
         std::string("\xFF\xFE"
                     "a\0,\0\xE9\0\r\0\n\0",
                     12),
         ',',
         10,
         10,
         {"1: [a]@1 [\xC3\xA9]@3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(test::Must(SplitTable("t.csv", c.text, c.separator, c.most_rows, c.most_fields))), c.rows)
            << c.name;
    }
}

TEST(SplitTable, ReadsQuotedFieldsAsRfc4180Has) {
    const struct {
        const char* name;
        std::string text;
        char separator;
        // A quoted field's column is that of its opening quote, not of its text. Columns count the
        // characters as written: the doubled quotes in the "say" case take two columns each, which
        // puts the 2 after them at column 14.
        std::vector<std::string> rows;
    } cases[] = {
        {"every field quoted, as QUOTE_ALL writes",
         "\"record\",\"kind\"\r\n\"0\",\"1\"\r\n",
         ',',
         {"1: [record]@1 [kind]@10", "2: [0]@1 [1]@5"}},
        {"text quoted, numbers not, as QUOTE_NONNUMERIC writes", "\"x\",5,\"y\"\n", ',', {"1: [x]@1 [5]@5 [y]@7"}},
        {"a doubled quote is one quote", "\"say \"\"hi\"\"\",2\n", ',', {"1: [say \"hi\"]@1 [2]@14"}},
        {"separators inside are text", "\"a,b\",c\n", ',', {"1: [a,b]@1 [c]@7"}},
        {"an empty quoted field", "\"\",\"\"\n", ',', {"1: []@1 []@4"}},
        {"blanks around the quotes are not part of it, blanks inside are",
         "  \" a \" ,b\n",
         ',',
         {"1: [ a ]@3 [b]@10"}},
        {"a quote inside an unquoted field is text", "5\"x,1\n", ',', {"1: [5\"x]@1 [1]@5"}},
        {"quoted fields apart by spaces", "\"0\" \"1 2\"\t3\n", ' ', {"1: [0]@1 [1 2]@5 [3]@11"}},
    };
    for (const auto& c : cases) {
        // Both limits are 10, more than any case here has, so neither cuts a row or a field short.
        EXPECT_EQ(Shown(test::Must(SplitTable("t.csv", c.text, c.separator, 10, 10))), c.rows) << c.name;
    }
    // A line end inside quotes is text: the row goes on, the lines are counted.
    const std::vector<TextRow> rows = test::Must(SplitTable("t.csv", "\"a\r\nb\",c\n\"\nd\",e\n", ',', 10, 10));
    // Stops the test here if the count is wrong, since the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    // A row has the line it begins on, and each field the line where it begins itself.
    EXPECT_EQ(rows[0].line, 1);
    // The line end inside the quotes is kept as it was written, CR and LF both.
    EXPECT_EQ(rows[0].fields[0].text, "a\r\nb");
    EXPECT_EQ(rows[0].fields[1].line, 2);
    EXPECT_EQ(rows[0].fields[1].column, 4);
    EXPECT_EQ(rows[1].line, 3);
    EXPECT_EQ(rows[1].fields[0].text, "\nd");
    EXPECT_EQ(rows[1].fields[1].line, 4);
    EXPECT_EQ(rows[1].fields[1].column, 4);
}

TEST(SplitTable, NamesAQuotedFieldThatDoesNotEndAndTextThatIsNoText) {
    const struct {
        const char* name;
        // The UTF-16 case holds zero bytes, so its length, 8, is given: the mark FE FF, then "a",
        // a line end and D800, high byte first.
        std::string text;
        char separator;
        // A missing closing quote is named where the field opens, at 2:3, not at the end of the
        // text where it is found missing. Text after a closing quote is named at its first
        // character and quoted up to the next separator, so the same kind of fault shows "x y"
        // between commas but only "1" between spaces.
        std::string fault;
    } cases[] = {
        {"no closing quote", "a,b\n1,\"2,3\n4\n", ',',
         "t.csv:2:3: the quoted field that begins here has no closing quote"},
        {"text after the closing quote", "1,\"2\"x y,3\n", ',',
         "t.csv:1:6: a quoted field ends at its closing quote, and \"x y\" follows it (a quote inside a quoted "
         "field is written \"\")"},
        {"no space after the closing quote", "\"0\"1 2\n", ' ',
         "t.csv:1:4: a quoted field ends at its closing quote, and \"1\" follows it (a quote inside a quoted field "
         "is written \"\")"},
        {"half a surrogate pair in UTF-16", std::string("\xFE\xFF\0a\0\n\xD8\0", 8), ',',
         "t.csv:2:1: the UTF-16 code unit D800 is half of a surrogate pair, and its other half is missing"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FaultOf(SplitTable("t.csv", c.text, c.separator, 10, 10)), c.fault) << c.name;
    }
}

TEST(FieldNumber, TakesAWholeNumberInItsRangeAndNamesTheFieldOtherwise) {
    const auto field = [](std::string text) { return TextField{std::move(text), 4, 9}; };
    // Both ends of the range belong to it: 0 and 255 are taken, and so is -128 as the lowest of
    // -128..127.
    EXPECT_EQ(test::Must(FieldNumber("t.csv", field("0"), "owner", 0, 255)), 0);
    EXPECT_EQ(test::Must(FieldNumber("t.csv", field("255"), "owner", 0, 255)), 255);
    EXPECT_EQ(test::Must(FieldNumber("t.csv", field("-128"), "model", -128, 127)), -128);
    const struct {
        std::string text;
        // There are two kinds of refusal. A whole number outside the range is named with its
        // digits as written, even one too long for 64 bits. Anything else is no whole number:
        // empty text, trailing letters, a fraction, and a leading plus, though a minus is read.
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
        EXPECT_EQ(FaultOf(FieldNumber("t.csv", field(r.text), "owner", 0, 255)), r.fault) << r.text;
    }
}

TEST(ExpectFields, NamesTooManyAtTheFirstExtraAndTooFewAtTheLine) {
    // The limit of 10 fields leaves all four apart. With a limit of 3 the last two would be one
    // field, "3, 4", and there would be no extra one to name.
    const std::vector<TextRow> rows = test::Must(SplitTable("f.txt", "1, 2, 3, 4\n", ',', 1, 10));
    // front() below needs a row to be there.
    ASSERT_EQ(rows.size(), 1u);
    const TextRow& row = rows.front();
    EXPECT_EQ(FaultOf(ExpectFields("f.txt", row, 4, "a,b,c,d")), "no fault");
    // The fourth field is the first one too many, and its text begins at column 10, after the
    // blank.
    EXPECT_EQ(FaultOf(ExpectFields("f.txt", row, 3, "a,b,c")), "f.txt:1:10: more than the 3 fields of a line (a,b,c)");
    // With too few there is no field to point at, so the fault gives the row's line and column 1.
    EXPECT_EQ(FaultOf(ExpectFields("f.txt", row, 5, "a,b,c,d,e")), "f.txt:1:1: 4 fields where 5 belong (a,b,c,d,e)");
    // The same file, line and column prefix as the faults above, built directly from its parts.
    EXPECT_EQ(TextFault("x.csv", 6, 7, "owner 300 is outside 0..255"), "x.csv:6:7: owner 300 is outside 0..255");
}

}  // namespace
}  // namespace brevane
