// The main loop's pacing and input rules, run against a scripted clock and
// event queue: this executable links its own SDL_GetTicks, SDL_PollEvent and
// SDL_Flip, which take the place of the library's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/app.h"
#include "display/video.h"
#include "world/level.h"

namespace {

struct Script {
    std::deque<Uint32> clock;                   // one reading per SDL_GetTicks call
    std::deque<std::vector<SDL_Event>> queues;  // what each drain of the queue finds
    std::vector<SDL_Event> pending;
    int clock_reads = 0;
    int flips = 0;
} script;

}  // namespace

extern "C" Uint32 SDL_GetTicks(void) {
    if (script.clock.empty()) {
        ADD_FAILURE() << "the clock was read more often than the script says";
        brevane::RequestQuit();
        return 0;
    }
    ++script.clock_reads;
    const Uint32 reading = script.clock.front();
    script.clock.pop_front();
    return reading;
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
    if (script.pending.empty()) {
        // The queue is empty: this drain ends, and the next one finds the next batch.
        if (!script.queues.empty()) {
            script.pending = script.queues.front();
            script.queues.pop_front();
        }
        return 0;
    }
    *event = script.pending.front();
    script.pending.erase(script.pending.begin());
    return 1;
}

extern "C" int SDL_Flip(SDL_Surface*) {
    ++script.flips;
    return 0;
}

namespace brevane {
namespace {

class CountingObject : public Object {
public:
    void Update() override { ++updates; }
    void Draw() override { ++draws; }
    int updates = 0;
    int draws = 0;
};

SDL_Event Key(Uint8 type, SDLKey sym) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event Plain(Uint8 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

const SDL_Event kEscapeDown = Key(SDL_KEYDOWN, SDLK_ESCAPE);

struct LoopCase {
    const char* name;
    std::vector<Uint32> clock;
    std::vector<std::vector<SDL_Event>> queues;  // queue 0 is what the first pass finds
    int ticks;
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class MainLoopTest : public testing::TestWithParam<LoopCase> {};

// Runs loop over the case's script with a level whose one object counts its
// updates and draws, and checks what the case says.
void RunCase(const LoopCase& c, const std::function<void()>& loop) {
    script = Script{};
    script.clock.assign(c.clock.begin(), c.clock.end());
    script.pending = c.queues.front();
    script.queues.assign(c.queues.begin() + 1, c.queues.end());

    Level tested("no-such-level.dat");
    tested.landscape = std::make_unique<Landscape>();
    tested.landscape->Create(0);
    CountingObject counter;
    tested.landscape->AddObject(&counter);
    level = &tested;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    screen = surface;

    loop();

    screen = nullptr;
    level = nullptr;
    SDL_FreeSurface(surface);
    EXPECT_EQ(counter.updates, c.ticks) << "ticks";
    EXPECT_EQ(counter.draws, c.ticks) << "frames drawn";
    EXPECT_EQ(script.flips, c.ticks) << "frames presented";
    EXPECT_TRUE(script.clock.empty()) << script.clock.size() << " clock readings were never taken";
    EXPECT_TRUE(script.pending.empty() && script.queues.empty()) << "events were left on the queue";
}

TEST_P(MainLoopTest, RunsTheTicksTheClockCallsFor) { RunCase(GetParam(), MainLoop); }

// A host that owns the loop (the browser) calls one pass at a time: the same
// script gives the same ticks, and each pass says whether it drew a frame.
TEST_P(MainLoopTest, OnePassAtATimeRunsTheSameTicksAndSaysWhichDrew) {
    int said_drawn = 0;
    RunCase(GetParam(), [&said_drawn] {
        std::uint32_t tick_time = SDL_GetTicks();
        quit = false;
        while (!quit) {
            const int flips = script.flips;
            const bool drawn = MainLoopPass(tick_time);
            EXPECT_EQ(drawn, script.flips == flips + 1);
            said_drawn += drawn ? 1 : 0;
        }
    });
    EXPECT_EQ(said_drawn, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, MainLoopTest,
    testing::Values(
        // 70 ms after the tick time is not enough, 71 is. The tick time is then
        // the fresh reading 200, so 250 starts no second tick.
        LoopCase{"StrictlyMoreThan70AndAFreshReading", {0, 70, 71, 200, 250}, {{}, {}, {kEscapeDown}}, 1},
        // The first tick took until 500: the next starts at once, and only one;
        // the missed intervals are not caught up.
        LoopCase{"NoCatchUpAfterASlowTick", {0, 71, 71, 500, 500, 510, 520}, {{}, {}, {}, {kEscapeDown}}, 2},
        // Escape is taken in a pass whose tick is due: that tick still runs.
        LoopCase{"QuitInAPassWithATickDue", {0, 100, 100}, {{kEscapeDown}}, 1},
        // The tick time plus 70 wraps past 2^32 - 1: every pass ticks until the
        // clock itself wraps.
        LoopCase{"WrappingSum",
                 {0xFFFFFFD0u, 0xFFFFFFD1u, 0xFFFFFFE0u, 0xFFFFFFE1u, 0xFFFFFFF0u, 5},
                 {{}, {}, {kEscapeDown}},
                 2}),
    [](const testing::TestParamInfo<LoopCase>& test_info) { return std::string(test_info.param.name); });

INSTANTIATE_TEST_SUITE_P(Input, MainLoopTest,
                         testing::Values(
                             // One drain takes every queued event, those behind the Escape included.
                             LoopCase{"DrainsTheWholeQueue",
                                      {0, 10},
                                      {{Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_a), kEscapeDown,
                                        Plain(SDL_MOUSEMOTION), Key(SDL_KEYDOWN, SDLK_b)}},
                                      0},
                             // An Escape release and other keys go on; the close request ends the run.
                             LoopCase{"OnlyEscapePressAndCloseEnd",
                                      {0, 10, 20, 30},
                                      {{Key(SDL_KEYUP, SDLK_ESCAPE)},
                                       {Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYDOWN, SDLK_SPACE)},
                                       {Plain(SDL_QUIT)}},
                                      0}),
                         [](const testing::TestParamInfo<LoopCase>& test_info) {
                             return std::string(test_info.param.name);
                         });

}  // namespace
}  // namespace brevane
