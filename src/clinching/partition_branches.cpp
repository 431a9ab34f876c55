#include "clinching/partition_branches.h"

#include <memory>
#include <set>
#include <vector>

#include "season/team_mask.h"
#include "tieproof/assumption.h"

namespace gridstat {
namespace {

using clinching::kFree;

constexpr std::size_t kNoGame = static_cast<std::size_t>(-1);

class PartitionBranches {
 public:
  PartitionBranches(TeamStatus& status, const clinching::Check& check, Goal goal, bool reach,
                    unsigned above, unsigned level, unsigned below, int& nodes)
      : status_(status),
        check_(check),
        season_(*check.season),
        goal_(goal),
        reach_(reach),
        above_(above),
        level_(level),
        below_(below),
        expected_(reach ? kNever : kAlways),
        nodes_(nodes),
        data_(std::make_unique<SeasonData>()) {}

  Answer run() {
    Completion fixed(season_.remaining.size(), kFree);
    return settle(fixed);
  }

 private:
  Answer settle(Completion& fixed);
  int outcome_with(const Completion& fixed);
  std::size_t branch_game(const Completion& fixed) const;
  unsigned tie_opponents() const;

  TeamStatus& status_;
  const clinching::Check& check_;
  const clinching::Season& season_;
  Goal goal_;
  bool reach_;
  unsigned above_;
  unsigned level_;
  unsigned below_;
  int expected_;  // the outcome that proves the answer impossible
  int& nodes_;
  // The season with the games fixed so far counted as played: its games
  // and the records of them that the tie proof reads.
  std::vector<Game> played_;
  std::vector<Game> open_;
  std::unique_ptr<SeasonData> data_;
  // The flows of many branches fill to the same completion.
  std::set<Completion> tried_;
};

Answer PartitionBranches::settle(Completion& fixed) {
  const Answer proved{Answer::kImpossible, std::nullopt, false};
  if (nodes_-- <= 0) return {};
  Completion s;
  if (!check_.exact(above_, level_, below_, status_.flow(), &s, &fixed)) return proved;
  const int o = outcome_with(fixed);
  if (o == kNoCase || o == expected_) return proved;
  for (const signed char fill : {2, 0}) {
    Completion completion = filled(s, fill);
    // A witness ends the search, so a completion tried before showed none.
    if (!tried_.insert(completion).second) continue;
    Answer a = status_.try_scenario(goal_, completion, reach_);
    if (a.kind == Answer::kWitness) return a;
  }
  const std::size_t i = branch_game(fixed);
  if (i == kNoGame) return {};
  bool open = false;
  for (const signed char value : {2, 0, 1}) {
    fixed[i] = value;
    Answer a = settle(fixed);
    fixed[i] = kFree;
    if (a.kind == Answer::kWitness) return a;
    open = open || a.kind == Answer::kOpen;
  }
  return open ? Answer{} : proved;
}

// The tie proof reads the meetings and half-wins between teams and each
// team's games and half-wins from the season's records, so the fixed games
// are counted into those tables alone rather than rebuilding every record.
int PartitionBranches::outcome_with(const Completion& fixed) {
  played_.assign(season_.played.begin(), season_.played.end());
  open_.clear();
  data_->games = season_.data.games;
  data_->half_wins = season_.data.half_wins;
  data_->games_vs = season_.data.games_vs;
  data_->half_wins_vs = season_.data.half_wins_vs;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    Game game = season_.remaining[i];
    if (fixed[i] == kFree) {
      open_.push_back(game);
      continue;
    }
    game.result = fixed[i] - 1;
    played_.push_back(game);
    ++data_->games[game.home];
    ++data_->games[game.away];
    data_->half_wins[game.home] += fixed[i];
    data_->half_wins[game.away] += 2 - fixed[i];
    ++data_->games_vs[game.home][game.away];
    ++data_->games_vs[game.away][game.home];
    data_->half_wins_vs[game.home][game.away] += fixed[i];
    data_->half_wins_vs[game.away][game.home] += 2 - fixed[i];
  }
  const Assumption assumption = Assumption::of(*data_, open_, check_.team, check_.wins_out);
  auto proof = std::make_unique<TieProof>(*data_, played_, open_, *season_.league, assumption);
  proof->set_context(above_, level_, below_);
  return goal_outcome(*proof, goal_, above_, level_, season_.wild_cards);
}

// X and the level rivals, and every team that meets one of them: the teams
// whose games can move a record or a strength of the tie.
unsigned PartitionBranches::tie_opponents() const {
  unsigned faced = 0;
  for_each_team(level_ | team_bit(check_.team), [&](int r) {
    for (int t = 0; t < kTeams; ++t) {
      if (season_.data.games_vs[r][t] + season_.remaining_vs[r][t] > 0) faced |= team_bit(t);
    }
  });
  return faced;
}

// The open game to fix next: games of the level rivals first, then games of
// the other teams whose side is fixed, then games of their opponents; none
// when no open game can change the tie.
std::size_t PartitionBranches::branch_game(const Completion& fixed) const {
  const unsigned rivals = level_ & ~team_bit(check_.team);
  const unsigned group = above_ | level_ | below_;
  const unsigned faced = tie_opponents();
  std::size_t best = kNoGame;
  int best_score = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const Game& game = season_.remaining[i];
    if (fixed[i] != kFree || game.away == check_.team || game.home == check_.team) continue;
    int score = 0;
    for (const int t : {game.away, game.home}) {
      score += 4 * int{has_team(rivals, t)} + 2 * int{has_team(group, t)} + int{has_team(faced, t)};
    }
    if (score > best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

}  // namespace

int goal_outcome(TieProof& proof, Goal goal, unsigned above, unsigned level, int places) {
  switch (goal) {
    case Goal::kDivisionTitle:
      return proof.division_outcome(above, level);
    case Goal::kPlayoffBerth:
      return proof.playoff_outcome(above, level, places);
    case Goal::kFirstSeed:
      return proof.first_seed_outcome(above, level);
  }
  return kEither;
}

Answer branch_partition(TeamStatus& status, const clinching::Check& check, Goal goal, bool reach,
                        unsigned above, unsigned level, unsigned below, int& nodes) {
  return PartitionBranches(status, check, goal, reach, above, level, below, nodes).run();
}

}  // namespace gridstat
