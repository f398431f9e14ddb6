// SPDX-License-Identifier: MIT
// Monkey runs, the guard against the faults nobody thought of: random user actions for a
// set time, from a seed that is printed so that a failing run can be repeated, and the
// check of the store afterwards. Nothing here knows a screen; the terminal, the scripted
// and the desktop monkeys each bring their own way to act.
//
//   TOLVEX_MONKEY_SEED     the seed (a number); a random one when unset
//   TOLVEX_MONKEY_SECONDS  how long the run acts (default 30)
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

class MonkeyRun {
public:
    // Takes the seed and the time from the environment and prints "monkey seed: N" to
    // standard output (and as the test's property "monkey_seed").
    MonkeyRun();

    std::uint64_t Seed() const { return seed_; }
    std::chrono::seconds Duration() const { return duration_; }
    // Whether the run's time is not yet up.
    bool TimeLeft() const;

    // A number from 0 to `count` - 1 (count > 0).
    std::size_t Below(std::size_t count);
    // A number from `low` to `high`, both included.
    int Between(int low, int high);
    // True with the probability `p`.
    bool Chance(double p);
    template <typename T> const T& Pick(const std::vector<T>& choices) {
        return choices[Below(choices.size())];
    }
    // A text a user might enter, or one nobody would: a number, a number with blanks,
    // signs and digit-group symbols, letters, accented, wide and combining characters,
    // quotes and backslashes, control characters; mostly short, now and then thousands of
    // characters long, rarely `longest`.
    std::string Text(std::size_t longest = 100000);
    // Such texts on a few lines, as a paste from another program brings them: parted by
    // line breaks, now and then a carriage return and a line break; at most `longest`
    // bytes in all.
    std::string Lines(std::size_t longest = 100000);

    // The run's events (keys, clicks, scripts...), counted for its report.
    void Count(std::size_t events = 1) { events_ += events; }
    std::size_t Events() const { return events_; }

private:
    std::uint64_t seed_ = 0;
    std::chrono::seconds duration_{30};
    std::chrono::steady_clock::time_point end_;
    std::mt19937_64 engine_;
    std::size_t events_ = 0;
};

// An object of the store whose design criteria a run may change.
struct MonkeyObject {
    std::string name;
    std::string scope = "Design Criteria";
    unsigned long user = 1;
};

// What the objects of a store hold of their own at one point of a run, and the check of
// them at a later one: the store is sound (`tolvex-host store check`), and each object's
// own criteria of each kind are as they were, or none at all (as Reset leaves them), or
// as a stored OK left them: the table the dialog then loads passes the dialog's own checks
// (`criteria set --check`), never a part of one save beside a part of another. Since an
// object's table inherits from its ancestors' tables, a run takes the point before each
// dialog, for the objects that dialog may store.
class MonkeyStoreOutcome {
public:
    MonkeyStoreOutcome(std::string store, std::vector<MonkeyObject> objects);

    // Fails the test with each object that is not as it may be, and the reason; `when`
    // says at which point of the run ("after script 12"). Returns how many tables changed.
    std::size_t Check(const std::string& when) const;
    // Whether every object's own attributes are as they were before the run.
    bool Unchanged() const;

private:
    // Each object's own attributes, from `store show --format tsv`: name to the rest.
    std::map<std::string, std::string> OwnOf(const MonkeyObject& object) const;

    std::string store_;
    std::vector<MonkeyObject> objects_;
    std::vector<std::map<std::string, std::string>> before_;
};
