/*
 * Finds out cheaply which results of a week's free games leave the team able to reach or miss a
 * goal. BranchOutcomes numbers those outcomes in base 3, walks the ones a partly decided
 * completion allows, and tries each by putting its week in front of the later games of a
 * completion kept in RecentLater. What an outcome has shown, and which completions it has met,
 * stays marked between calls, so a repeated question pays only for new completions. RecentLater is
 * held by reference, shared and reordered here, and must outlive the object.
 */
#include "clinching/branch_outcomes.h"

#include <algorithm>
#include <utility>

namespace gridstat::clinching {

void RecentLater::learn(const Completion& completion, bool reach, std::size_t week) {
  std::vector<Entry>& kept = sides_[reach ? 0 : 1];
  const auto later = static_cast<std::ptrdiff_t>(week);
  // Only the games from `week` on are compared, since shown() overwrites the leading ones anyway.
  const auto same = std::find_if(kept.begin(), kept.end(), [&](const Entry& e) {
    return std::equal(e.completion.begin() + later, e.completion.end(), completion.begin() + later,
                      completion.end());
  });
  if (same != kept.end()) {
    // The entry keeps its number, so outcomes that already tried it do not try it again.
    std::rotate(kept.begin(), same, same + 1);
    return;
  }
  kept.insert(kept.begin(), {next_++, completion});
  if (kept.size() > kKept) kept.pop_back();
}

void RecentLater::served(bool reach, std::size_t index) {
  std::vector<Entry>& kept = sides_[reach ? 0 : 1];
  const auto at = kept.begin() + static_cast<std::ptrdiff_t>(index);
  std::rotate(kept.begin(), at, at + 1);
}

bool BranchOutcomes::Marks::has(std::uint32_t number) const {
  // Only the first `count` slots are in use. The unused ones hold 0, which is also the number of
  // the first completion learnt, so the search must stop there.
  return std::find(tried.begin(), tried.begin() + count, number) != tried.begin() + count;
}

// Past kTried numbers the oldest is forgotten: at worst tried again.
void BranchOutcomes::Marks::add(std::uint32_t number) {
  if (count == kTried) {
    std::copy(tried.begin() + 1, tried.end(), tried.begin());
    --count;
  }
  tried[count++] = number;
}

BranchOutcomes::BranchOutcomes(const Completion& branch, RecentLater& recent, Shows shows)
    : branch_(branch), recent_(recent), shows_(std::move(shows)) {
  std::size_t count = 1;
  for (std::size_t i = 0; i < branch.size(); ++i) {
    if (branch[i] != kFree) continue;
    free_.push_back(i);
    // Ends as 3 to the power of the free games: five give 243 outcomes per side, none gives a
    // single one.
    count *= 3;
  }
  for (auto& side : marks_) side.assign(count, Marks{});
}

// Each outcome of the part `decided` fixes, by its number: the results of
// the free games as digits base 3, the first game lowest, until `each`
// returns false.
template <typename Visit>
bool BranchOutcomes::visit(const Completion& decided, Visit&& each) {
  std::size_t fixed = 0;
  std::size_t step = 1;
  std::vector<std::size_t> steps;
  // With three free games the steps are 1, 3 and 9. If only the second is decided, as 2, `fixed`
  // is 6 and the walk visits 6, 7, 8, 15, 16, 17, 24, 25, 26.
  for (std::size_t game : free_) {
    if (decided[game] == kFree) {
      steps.push_back(step);
    } else {
      fixed += step * static_cast<std::size_t>(decided[game]);
    }
    step *= 3;
  }
  std::vector<int> digit(steps.size(), 0);
  for (std::size_t outcome = fixed;;) {
    if (!each(outcome)) return false;
    std::size_t j = 0;
    // Carries like an odometer: digits at 2 fall back to 0 and the next one rises. With no
    // undecided game the loop ends after one outcome.
    for (; j < digit.size() && digit[j] == 2; ++j) {
      digit[j] = 0;
      outcome -= 2 * steps[j];
    }
    if (j == digit.size()) return true;
    ++digit[j];
    outcome += steps[j];
  }
}

bool BranchOutcomes::shown(std::size_t outcome, bool reach, std::size_t tries) {
  Marks& marks = marks_[reach ? 0 : 1][outcome];
  if (marks.shown) return true;
  const auto& entries = recent_.side(reach);
  // `tries` limits the positions looked at from the front, not the new attempts: entries already
  // tried use it up too.
  for (std::size_t k = 0; k < entries.size() && k < tries; ++k) {
    if (marks.has(entries[k].number)) continue;
    marks.add(entries[k].number);
    probe_ = entries[k].completion;
    // The branch replaces the week's games of the kept completion; its free ones are then filled
    // from the outcome's base 3 digits.
    std::copy(branch_.begin(), branch_.end(), probe_.begin());
    std::size_t digits = outcome;
    for (std::size_t game : free_) {
      probe_[game] = static_cast<signed char>(digits % 3);
      digits /= 3;
    }
    if (shows_(reach, probe_)) {
      marks.shown = true;
      // This reorders the list `entries` refers to, so the loop must not go on after it.
      recent_.served(reach, k);
      return true;
    }
  }
  return false;
}

BranchOutcomes::Tally BranchOutcomes::tally(const Completion& decided, bool reach, bool miss,
                                            std::size_t tries) {
  Tally t;
  visit(decided, [&](std::size_t outcome) {
    ++t.outcomes;
    // A side not asked for keeps a count of 0, which then says nothing about its outcomes.
    if (reach && shown(outcome, true, tries)) ++t.reached;
    if (miss && shown(outcome, false, tries)) ++t.missed;
    return true;
  });
  return t;
}

bool BranchOutcomes::all_shown(const Completion& decided, bool reach, bool miss,
                               std::size_t tries) {
  return visit(decided, [&](std::size_t outcome) {
    return (!reach || shown(outcome, true, tries)) && (!miss || shown(outcome, false, tries));
  });
}

std::array<BranchOutcomes::Tally, 3> BranchOutcomes::split(const Completion& decided, int game,
                                                           bool reach, bool miss,
                                                           std::size_t tries) {
  std::array<Tally, 3> out;
  Completion part = decided;
  for (signed char result = 0; result <= 2; ++result) {
    // `game` must be one of the branch's free games, as visit() reads no others.
    part[game] = result;
    out[result] = tally(part, reach, miss, tries);
  }
  return out;
}

}  // namespace gridstat::clinching
