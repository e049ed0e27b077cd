/*
 * Checks that Expected holds either a value or a reason, how each side is read, and how copying,
 * moving and assigning carry or change the side. Half supplies results of both kinds to the first
 * two tests, and the later ones build theirs directly from a value or through Unexpected. The void
 * form is covered as well: there a success carries nothing, and a default-made object is already a
 * success.
 */
#include "data/expected.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brevane {
namespace {

struct Point {
    int x = 0;
    int z = 0;
};

Expected<int, std::string> Half(int n) {
    // The remainder of a negative odd number is -1 (-3 % 2 is -1), so the comparison is with 0.
    // Comparing with 1 would let -3 through as -1.
    if (n % 2 != 0) {
        return Unexpected(std::to_string(n) + " is odd");
    }
    return n / 2;
}

TEST(Expected, HoldsTheValueOrTheReasonAndSaysWhich) {
    struct Case {
        int n;
        bool holds;
        int value;
        std::string reason;
    };
    for (const Case& c :
         {Case{8, true, 4, ""}, Case{0, true, 0, ""}, Case{7, false, 0, "7 is odd"}, Case{-3, false, 0, "-3 is odd"}}) {
        const Expected<int, std::string> half = Half(c.n);
        EXPECT_EQ(half.has_value(), c.holds) << c.n;
        // The row for 0 matters here: a held 0 must still convert to true, since the conversion
        // tells whether there is a value and not what it is.
        EXPECT_EQ(static_cast<bool>(half), c.holds) << c.n;
        if (c.holds) {
            EXPECT_EQ(*half, c.value);
            EXPECT_EQ(half.value(), c.value);
            // The fallback -1 is none of the expected values, so it shows which side the answer
            // came from.
            EXPECT_EQ(half.value_or(-1), c.value);
        } else {
            EXPECT_EQ(half.error(), c.reason);
            EXPECT_EQ(half.value_or(-1), -1);
        }
    }
}

TEST(Expected, ValueWithoutOneThrowsTheReason) {
    const Expected<int, std::string> odd = Half(5);
    try {
        (void)odd.value();
        // Reached only when value() returns. FAIL also leaves the test at once.
        FAIL() << "value() of a failure returned";
    } catch (const BadExpectedAccess<std::string>& error) {
        EXPECT_EQ(error.error(), "5 is odd");
    }
    const Expected<void, std::string> failed = Unexpected(std::string("no room"));
    EXPECT_THROW(failed.value(), BadExpectedAccess<std::string>);
    // The same exception must be catchable as the void form too, so that a handler need not know
    // the type of the reason.
    EXPECT_THROW(failed.value(), BadExpectedAccess<void>);
    const Expected<void, std::string> done;
    EXPECT_NO_THROW(done.value());
    EXPECT_NO_THROW(Half(6).value());
}

// The reason and the value may be of one type: which one a constructor
// makes is told by Unexpected alone.
TEST(Expected, ValueAndReasonOfOneTypeAreToldApart) {
    const Expected<std::string, std::string> value = std::string("words");
    const Expected<std::string, std::string> reason = Unexpected(std::string("words"));
    const Expected<std::string, std::string> from_text = Unexpected("a literal");  // const char* into a string
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, "words");
    EXPECT_EQ(value->size(), 5u);
    ASSERT_FALSE(reason.has_value());
    EXPECT_EQ(reason.error(), "words");
    ASSERT_FALSE(from_text.has_value());
    EXPECT_EQ(from_text.error(), "a literal");
}

TEST(Expected, CopiesMovesAndAssignsEitherSide) {
    Expected<std::vector<int>, std::string> held = std::vector<int>{1, 2, 3};
    // Taken before held changes sides: the copy must keep its own three elements when held becomes
    // a failure.
    Expected<std::vector<int>, std::string> copy = held;
    held = Unexpected(std::string("gone"));
    EXPECT_FALSE(held.has_value());
    EXPECT_EQ(held.error(), "gone");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->size(), 3u);
    // Assigning a failure over a value must end the vector and begin the string; the assignment to
    // held below goes the other way.
    copy = held;
    EXPECT_FALSE(copy.has_value());
    EXPECT_EQ(copy.error(), "gone");
    held = std::vector<int>{4};
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ((*held)[0], 4);

    // A value that only moves comes out whole.
    Expected<std::unique_ptr<Point>, std::string> owned = std::make_unique<Point>(Point{2, 5});
    EXPECT_EQ(owned->get()->z, 5);
    // The move is needed: dereferencing an lvalue would ask for a copy of the unique_ptr, which
    // does not compile.
    std::unique_ptr<Point> taken = *std::move(owned);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->x, 2);
    Expected<std::unique_ptr<Point>, std::string> none = Unexpected(std::string("not made"));
    const std::string why = std::move(none).error();
    EXPECT_EQ(why, "not made");
}

TEST(Expected, VoidIsDoneOrItsReason) {
    const Expected<void, std::string> done;
    EXPECT_TRUE(done.has_value());
    EXPECT_TRUE(static_cast<bool>(done));
    Expected<void, std::string> failed = Unexpected(std::string("is read-only"));
    EXPECT_FALSE(failed.has_value());
    EXPECT_FALSE(static_cast<bool>(failed));
    EXPECT_EQ(failed.error(), "is read-only");
    // A success assigned over a failure must drop the old reason.
    failed = Expected<void, std::string>();
    EXPECT_TRUE(failed.has_value());
    // A reason of another type than the struct's: a place and its words.
    struct Fault {
        int line = 0;
        std::string what;
    };
    const Expected<void, Fault> at = Unexpected(Fault{3, "no room"});
    ASSERT_FALSE(at.has_value());
    EXPECT_EQ(at.error().line, 3);
    EXPECT_EQ(at.error().what, "no room");
}

}  // namespace
}  // namespace brevane
