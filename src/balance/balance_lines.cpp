/*
 * Turns a finished balance analysis into lines of text: one per owner, one per pair of owners,
 * then verdicts on paths, land, room and height. A verdict compares the largest value with the
 * smallest as a ratio, or gives the reason why no fair ratio exists and sets the caller's flag.
 * BalanceLines clears that flag once and the helpers only set it, so a single unfair measure
 * leaves it true. The helpers need at least two owners, and so at least one pair, which
 * BalanceLines makes sure of before it calls them.
 */
#include <cstdio>
#include <functional>

#include "balance/analysis.h"

namespace brevane {

namespace {

std::string Cell(int x, int z) { return std::to_string(x) + "," + std::to_string(z); }

std::string Cost(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// largest / smallest to two places, rounded, in whole numbers alone (smallest > 0).
std::uint64_t Hundredths(std::uint64_t largest, std::uint64_t smallest) {
    // Both sides are doubled so that the half added for rounding stays whole: 7 against 3 gives
    // 1403 / 6 = 233, read as 2.33. A smallest of 0 would divide by zero, so callers rule it out
    // first.
    return (200 * largest + smallest) / (2 * smallest);
}

// Puts the point back into a count of hundredths. The cents are padded to two digits, as 205 would
// otherwise read 2.5 and not 2.05.
std::string RatioText(std::uint64_t hundredths) {
    const std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::string OwnerLine(const OwnerPart& o, int room) {
    const std::string owner = "owner " + std::to_string(o.owner) + ": ";
    // Tested before the start, since an owner without units has no start either and would get the
    // wrong reason.
    if (o.units == 0) {
        return owner + "no units, so no start";
    }
    const std::string units = std::to_string(o.units) + (o.units == 1 ? " unit" : " units");
    if (!o.starts) {
        return owner + units + ", no land to start on";
    }
    return owner + units + ", starts on cell " + Cell(o.start_x, o.start_z) + "; land " + std::to_string(o.land) +
           " cells, mean height " + std::to_string(o.MeanHeight()) + "; room " + std::to_string(o.room) +
           " cells within cost " + std::to_string(room);
}

std::string PairName(const BalanceAnalysis& a, const OwnerPath& p) {
    return std::to_string(a.owners[p.a].owner) + "-" + std::to_string(a.owners[p.b].owner);
}

std::string PathLine(const BalanceAnalysis& a, const OwnerPath& p) {
    const std::string line = "path " + PairName(a, p) + ": ";
    if (p.found) {
        return line + "cost " + Cost(CostValue(p.cost)) + ", " + std::to_string(p.steps) + " steps";
    }
    // Names the first of the two owners that lacks a start. When both have one, the plain "no
    // path" below means that no land path joins them.
    for (const std::size_t i : {p.a, p.b}) {
        if (!a.owners[i].starts) {
            return line + "no path: owner " + std::to_string(a.owners[i].owner) + " has no start";
        }
    }
    return line + "no path";
}

std::string PathsVerdict(const BalanceAnalysis& a, bool& unfair) {
    const OwnerPath* longest = nullptr;
    const OwnerPath* shortest = nullptr;
    // The first pair without a path settles the verdict. Strict comparisons keep the earlier pair
    // when costs are equal.
    for (const OwnerPath& p : a.paths) {
        if (!p.found) {
            unfair = true;
            return "unfair: no path between owners " + std::to_string(a.owners[p.a].owner) + " and " +
                   std::to_string(a.owners[p.b].owner);
        }
        longest = longest == nullptr || p.cost > longest->cost ? &p : longest;
        shortest = shortest == nullptr || p.cost < shortest->cost ? &p : shortest;
    }
    // Starts on one cell cost 0 to join, which cannot serve as the divisor of the ratio. The
    // pointer is set here because two or more owners give at least one pair.
    if (shortest->cost == 0) {
        unfair = true;
        return "unfair: owners " + std::to_string(a.owners[shortest->a].owner) + " and " +
               std::to_string(a.owners[shortest->b].owner) + " start on the same cell";
    }
    // Costs are below 2^54: 200 times one stays below 2^64.
    const std::uint64_t hundredths = Hundredths(longest->cost, shortest->cost);
    // Compares the exact costs, not the rounded ratio: costs that differ slightly can still round
    // to 1.00, and then the longest and shortest are named with 0%.
    if (longest->cost == shortest->cost) {
        return RatioText(hundredths) + ", every path costs " + Cost(CostValue(shortest->cost));
    }
    // The excess over 100 hundredths is the percentage: costs in the ratio 1.25 give 125, so 25%
    // longer. It cannot wrap below zero, as the longest is at least the shortest.
    return RatioText(hundredths) + ", the longest, " + PairName(a, *longest) + " at cost " +
           Cost(CostValue(longest->cost)) + ", is " + std::to_string(hundredths - 100) +
           "% longer than the shortest, " + PairName(a, *shortest) + " at cost " + Cost(CostValue(shortest->cost));
}

// The verdict of one measure of the owners: value gives it, zero says why
// an owner whose value is 0 makes it unfair, more and every word the ratio.
std::string MeasureVerdict(const BalanceAnalysis& a, const std::function<std::uint64_t(const OwnerPart&)>& value,
                           const std::function<std::string(const OwnerPart&)>& zero,
                           const std::function<std::string(const OwnerPart&, const OwnerPart&, std::uint64_t)>& more,
                           const std::function<std::string(const OwnerPart&)>& every, bool& unfair) {
    const OwnerPart* most = nullptr;
    const OwnerPart* least = nullptr;
    for (const OwnerPart& o : a.owners) {
        // Stops at the first owner with 0, in the analysis's order, so the divisor below is above
        // zero.
        if (value(o) == 0) {
            unfair = true;
            return "unfair: " + zero(o);
        }
        most = most == nullptr || value(o) > value(*most) ? &o : most;
        least = least == nullptr || value(o) < value(*least) ? &o : least;
    }
    const std::uint64_t hundredths = Hundredths(value(*most), value(*least));
    return RatioText(hundredths) + ", " +
           (value(*most) == value(*least) ? every(*least) : more(*most, *least, hundredths - 100));
}

std::string Owner(const OwnerPart& o) { return "owner " + std::to_string(o.owner); }

}  // namespace

std::vector<std::string> BalanceLines(const BalanceAnalysis& a, bool& unfair) {
    std::vector<std::string> lines;
    for (const OwnerPart& o : a.owners) {
        lines.push_back(OwnerLine(o, a.room));
    }
    for (const OwnerPath& p : a.paths) {
        lines.push_back(PathLine(a, p));
    }
    // Cleared here whatever the caller passed in, before any verdict can set it.
    unfair = false;
    if (a.owners.size() < 2) {
        unfair = true;
        const std::string why = a.owners.empty() ? "no owner plays" : Owner(a.owners[0]) + " plays alone";
        // Each measure still gets its line, so the output has the same four verdicts however few
        // owners play.
        for (const char* measure : {"paths", "land", "room", "height"}) {
            lines.push_back(std::string("verdict ") + measure + ": unfair: " + why);
        }
        return lines;
    }
    const std::string room = " within cost " + std::to_string(a.room);
    lines.push_back("verdict paths: " + PathsVerdict(a, unfair));
    // An owner with a start can still have no land, because cells tied between starts are counted
    // for nobody. The reason given for 0 therefore depends on whether it starts.
    lines.push_back(
        "verdict land: " +
        MeasureVerdict(
            a, [](const OwnerPart& o) { return std::uint64_t{o.land}; },
            [](const OwnerPart& o) { return Owner(o) + (o.starts ? " reaches no land first" : " has no start"); },
            [](const OwnerPart& m, const OwnerPart& l, std::uint64_t percent) {
                return Owner(m) + " has " + std::to_string(percent) + "% more than " + Owner(l) + " (" +
                       std::to_string(m.land) + " cells against " + std::to_string(l.land) + ")";
            },
            [](const OwnerPart& o) { return "every owner has " + std::to_string(o.land) + " cells"; }, unfair));
    // The lambdas hold the room text by reference, which is sound because MeasureVerdict calls
    // them before it returns.
    lines.push_back(
        "verdict room: " +
        MeasureVerdict(
            a, [](const OwnerPart& o) { return std::uint64_t{o.room}; },
            [&room](const OwnerPart& o) { return Owner(o) + (o.starts ? " has no land" + room : " has no start"); },
            [&room](const OwnerPart& m, const OwnerPart& l, std::uint64_t percent) {
                return Owner(m) + " has " + std::to_string(percent) + "% more than " + Owner(l) + " (" +
                       std::to_string(m.room) + " cells against " + std::to_string(l.room) + room + ")";
            },
            [&room](const OwnerPart& o) { return "every owner has " + std::to_string(o.room) + " cells" + room; },
            unfair));
    // The ratio is taken from the rounded means, the same whole numbers the line shows. A mean of
    // 0 is what MeanHeight gives an owner without land, hence the same reasons as for land.
    lines.push_back(
        "verdict height: " +
        MeasureVerdict(
            a, [](const OwnerPart& o) { return std::uint64_t{o.MeanHeight()}; },
            [](const OwnerPart& o) { return Owner(o) + (o.starts ? " reaches no land first" : " has no start"); },
            [](const OwnerPart& m, const OwnerPart& l, std::uint64_t percent) {
                return Owner(m) + "'s land lies " + std::to_string(percent) + "% higher than " + Owner(l) +
                       "'s (mean " + std::to_string(m.MeanHeight()) + " against " + std::to_string(l.MeanHeight()) +
                       ")";
            },
            [](const OwnerPart& o) { return "every owner's land has mean height " + std::to_string(o.MeanHeight()); },
            unfair));
    return lines;
}

}  // namespace brevane
