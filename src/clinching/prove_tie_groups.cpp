#include "clinching/prove_tie_groups.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "clinching/check.h"
#include "clinching/partition_branches.h"
#include "clinching/partition_witness.h"
#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

// The first partitions found not proved get this many branches at once:
// for a question whose answer is a witness, that is where it lies most
// often, and finding it there spares the enumeration of every other
// partition. The others wait for the final pass.
constexpr int kHuntedPartitions = 1;
constexpr int kHuntBranches = 128;
// The search counts its work in units: a flow check costs kFlowCost of them,
// a node or a partition's context-free tie proof one. A check is one flow.
constexpr int kFlowCost = 4;
// A flow check prunes little a level above the partitions, where most of the
// nodes lie: there the search goes straight on, and each partition is
// proved by its tie proof first, flow-checked only when that fails.
constexpr std::size_t kUncheckedLevels = 1;
// The first seed's node proof with the node's sides as context bounds little
// while many teams are still open, and each try starts its picks afresh: it
// costs about a flow check more than the one without a context, whose picks
// the search shares. A search that goes division by division asks it at a
// few nodes only, whatever the teams still open.
constexpr int kMostOpenInContext = 4;
// The berth's node proof walks every way each division's open teams can end,
// picks cached across the nodes: about a flow check.
constexpr int kBerthProofCost = 1;

// What the work beside the search's own flow checks and node proofs costs
// it, in units. A first try counts flows only, its count caps bounding the
// rest; a try that draws on the open answers' pool is charged for all of it,
// by the time each piece takes beside a flow check (about 3.5 us), so that
// the pool pays for an answer what it costs. Its tie proofs are charged by
// the work they ran (TieProof::work), a check for every kProofWorkPerCheck
// propagations: their time follows that closely, and neither the level
// teams nor the facts carried foretell it (a retry with facts takes from
// 10 us to several ms on as many level teams). Per piece beside them: the
// completion of a partition's flow; that completion played with both fills;
// the reserve the final pass keeps for a deferred partition, by the square
// of its level teams times the games each team has left; a leaning
// completion, by the open games it decides; a branch of a partition; the
// first seed's node proof with a context, when its work goes uncounted.
struct WorkCosts {
  int completion = 0;
  int witness = 0;
  int final_per_square_game = 0;
  int leaning_per_game = 0;
  int branch = 0;
  int node_context = 0;
};
constexpr WorkCosts kFlowsOnly{.branch = 2 * kFlowCost, .node_context = kFlowCost + 1};
constexpr WorkCosts kAllWork{.completion = 3 * kFlowCost,
                             .witness = 6 * kFlowCost,
                             .final_per_square_game = 2 * kFlowCost,
                             .leaning_per_game = 3,
                             .branch = 5 * kFlowCost};

// A partition that is neither proved nor witnessed, kept to be proved again
// at the end with full fact carrying.
struct DeferredPartition {
  unsigned above = 0;
  unsigned level = 0;
  unsigned below = 0;
  Completion scenario;
};

class TieGroupProof {
 public:
  TieGroupProof(TeamStatus& status, Goal goal, bool reach)
      : status_(status),
        goal_(goal),
        reach_(reach),
        check_(status.check(reach)),
        sides_(
            clinching::group_sides(check_, status.rivals().of_goal(goal), status.held_strictly())),
        first_(status.tie_proof(reach ? 0 : 1)),
        expected_(reach ? kNever : kAlways),
        opposite_(reach ? kAlways : kNever),
        places_(status.season().wild_cards),
        charges_all_(status.budgets().counts_all_work),
        costs_(charges_all_ ? kAllWork : kFlowsOnly),
        units_(kFlowCost *
               (status.budgets().checks + (status.budgets().pool ? *status.budgets().pool : 0))),
        granted_units_(units_),
        work_seen_(status.tie_proof_work()),
        partitions_(status.budgets().partitions),
        retries_(status.budgets().retries),
        witness_runs_(status.budgets().retries),
        branches_(status.budgets().branches) {
    // The berth's node proof settles a node once X's division is placed, so
    // its search always takes that division first.
    by_division_ = reach && (goal == Goal::kPlayoffBerth ||
                             (goal == Goal::kFirstSeed && status.budgets().by_division));
    if (by_division_) {
      clinching::order_by_division(sides_, *status.season().league, status.team());
    }
    ahead_.assign(sides_.open.size() + 1, {});
    for (std::size_t k = sides_.open.size(); k-- > 0;) {
      const clinching::Side& e = sides_.open[k];
      const unsigned b = team_bit(e.team);
      ahead_[k] = ahead_[k + 1];
      if (e.can_above) ahead_[k].above |= b;
      if (e.can_level) ahead_[k].level |= b;
      if (e.can_below) ahead_[k].below |= b;
    }
  }

  void run(Answer& out);
  // Gives back to the season's pool what the answer did not use of it and
  // counts what it used.
  void settle_pool() const;

 private:
  std::size_t first_unproved();
  Answer deferred_witness(std::size_t first);
  bool search(std::size_t depth, unsigned above, unsigned level, unsigned below);
  // kStopped: the search ends, its budget spent or a witness found.
  enum class NodeProof { kProved, kOpen, kOutOfBudget, kStopped };
  NodeProof first_seed_never(std::size_t depth, unsigned above, unsigned level, unsigned below);
  NodeProof berth_never(std::size_t depth, unsigned above, unsigned level, unsigned below);
  // Whether the open team at `depth` is the first of its division.
  bool division_starts(std::size_t depth) const {
    const auto& division = status_.season().league->team_division;
    return depth == 0 || division[sides_.open[depth - 1].team] != division[sides_.open[depth].team];
  }
  // flow_checked: the partition's flow was checked on the way to it.
  bool leaf(unsigned above, unsigned level, unsigned below, bool flow_checked = false);
  bool witnessed(const Completion& scenario);
  bool unresolved(unsigned above, unsigned level, unsigned below, int outcome, Completion scenario);
  bool spend(int units);
  // Whether a try charged for all its work has spent its budget.
  bool out_of_work() const { return charges_all_ && units_ <= 0; }
  // Charges a try that pays for all its work the tie proofs' work since
  // the last charge.
  void charge_proof_work();
  int final_cost(unsigned level) const;
  // Whether what is left of the budget still pays for the final pass over
  // the partitions deferred so far and one more with `level` teams level.
  bool final_pass_fits(unsigned level) const {
    return !charges_all_ || deferred_cost_ + final_cost(level) < units_;
  }
  static int square(unsigned level) {
    const int teams = std::max(1, team_count(level));
    return teams * teams;
  }
  Answer leaning_witness(unsigned above, unsigned level, unsigned below);
  int outcome(TieProof& proof, unsigned above, unsigned level);
  TieProof& second() { return status_.tie_proof(reach_ ? 2 : 3); }
  Answer branch(unsigned above, unsigned level, unsigned below, int most);
  Completion completion_of(unsigned above, unsigned level, unsigned below);
  void self_check(const Completion& completion);
  void self_check(unsigned above, unsigned level, unsigned below);

  TeamStatus& status_;
  Goal goal_;
  bool reach_;
  const clinching::Check& check_;
  clinching::GroupSides sides_;
  TieProof& first_;
  int expected_;  // the outcome that proves the answer impossible
  int opposite_;  // the outcome that contradicts the question outright
  int places_;
  bool charges_all_;
  const WorkCosts& costs_;
  int units_;
  int granted_units_;
  std::uint64_t work_seen_;  // the tie proofs' work charged so far
  int partitions_;
  int retries_;
  int witness_runs_;  // leaning completions left for partitions not proved
  int branches_;      // games left to fix in turn for partitions not proved
  int hunts_ = kHuntedPartitions;
  bool by_division_ = false;  // the open teams taken division by division
  // Per depth of the search, the sides the open teams from there on can
  // still end on.
  std::vector<TieProof::OpenSides> ahead_;
  bool exhausted_ = false;
  Answer answer_;
  std::vector<DeferredPartition> deferred_;
  int deferred_cost_ = 0;  // what the final pass over deferred_ costs
};

void TieGroupProof::run(Answer& out) {
  search(0, sides_.above, sides_.level, sides_.below);
  out = {};
  if (answer_.kind == Answer::kWitness) {
    out = answer_;
    return;
  }
  const std::size_t first = exhausted_ ? 0 : first_unproved();
  if (answer_.kind == Answer::kWitness) {
    out = answer_;
    return;
  }
  if (first == deferred_.size() && !exhausted_) {
    out.kind = Answer::kImpossible;
    return;
  }
  out = deferred_witness(first);
}

// The deferred partitions proved again with every fact carried, and those
// still not proved settled by fixing their games in turn with what is left
// of the budget, the partitions with the fewest level teams (the likeliest
// to hold a witness) first; the index of the first that stays unproved (a
// witness found there is the answer), or the list's size when all are proved.
std::size_t TieGroupProof::first_unproved() {
  std::stable_sort(deferred_.begin(), deferred_.end(), [](const auto& a, const auto& b) {
    return team_count(a.level) < team_count(b.level);
  });
  for (std::size_t k = 0; k < deferred_.size(); ++k) {
    const DeferredPartition& p = deferred_[k];
    if (out_of_work()) return k;
    TieProof& proof = second();
    proof.set_context(p.above, p.level, p.below);
    proof.carry_facts(true, true);
    const int o = outcome(proof, p.above, p.level);
    charge_proof_work();
    if (o != kNoCase && o != expected_) {
      Answer branched = branch(p.above, p.level, p.below, units_);
      if (branched.kind != Answer::kImpossible) {
        if (branched.kind == Answer::kWitness) answer_ = std::move(branched);
        return k;
      }
    }
    if (status_.self_check()) self_check(p.scenario);
  }
  return deferred_.size();
}

// The answer stays open unless a completion that keeps one of the partitions
// not proved shows it; the home and away fills of the flow's completion
// already failed for each, so the search leans the other games.
Answer TieGroupProof::deferred_witness(std::size_t first) {
  for (std::size_t k = first; k < deferred_.size() && witness_runs_ > 0; ++k) {
    const DeferredPartition& p = deferred_[k];
    Answer a = leaning_witness(p.above, p.level, p.below);
    if (a.kind == Answer::kWitness) return a;
  }
  return {};
}

// The partition's leaning completions, as many as the witness runs and the
// budget leave room for, each charged by the open games it decides.
Answer TieGroupProof::leaning_witness(unsigned above, unsigned level, unsigned below) {
  if (out_of_work()) return {};
  const int per_run = costs_.leaning_per_game * static_cast<int>(status_.season().remaining.size());
  int runs = per_run > 0 ? std::min(witness_runs_, units_ / per_run + 1) : witness_runs_;
  const int granted = runs;
  Answer a = partition_witness(status_, check_, goal_, reach_, above, level, below, runs);
  const int used = granted - std::max(runs, 0);
  witness_runs_ -= used;
  units_ -= per_run * used;
  return a;
}

bool TieGroupProof::search(std::size_t depth, unsigned above, unsigned level, unsigned below) {
  // No tie below this node can matter for the question.
  if (status_.rivals().settled(goal_, reach_, above, level, sides_.open_ahead[depth])) {
    return false;
  }
  const std::size_t left = sides_.open.size() - depth;
  if (left == 0) return leaf(above, level, below);
  if (reach_ && goal_ != Goal::kDivisionTitle && division_starts(depth)) {
    const NodeProof node = goal_ == Goal::kFirstSeed ? first_seed_never(depth, above, level, below)
                                                     : berth_never(depth, above, level, below);
    if (node == NodeProof::kProved) return false;
    if (node == NodeProof::kOutOfBudget || node == NodeProof::kStopped) return true;
  }
  const bool flow_check = left > kUncheckedLevels;
  if (!spend(flow_check ? kFlowCost : 1)) return true;
  if (flow_check && !check_.exact(above, level, below, status_.flow(), nullptr, nullptr)) {
    return false;
  }
  // Sides that settle the goal without a tie come first (below X to reach
  // it, above to miss it), so that the partitions with the fewest level
  // teams, the likeliest to hold a witness, are met first.
  const clinching::Side& e = sides_.open[depth];
  const unsigned b = team_bit(e.team);
  const bool first_side = reach_ ? e.can_below : e.can_above;
  const bool last_side = reach_ ? e.can_above : e.can_below;
  const unsigned first_above = reach_ ? above : above | b;
  const unsigned first_below = reach_ ? below | b : below;
  const unsigned last_above = reach_ ? above | b : above;
  const unsigned last_below = reach_ ? below : below | b;
  if (first_side && search(depth + 1, first_above, level, first_below)) return true;
  if (e.can_level && search(depth + 1, above, level | b, below)) return true;
  if (last_side) return search(depth + 1, last_above, level, last_below);
  return false;
}

// Whether no partition below the node gives X the first seed: there every
// open team ends level or below X (above it, X is not first), so the node
// stands for all of them, proved division by division, first without a
// context, then with the node's sides as the context and the open teams at
// most level. Asked where a division's open teams start, the node's proof
// covers every way of placing them together.
TieGroupProof::NodeProof TieGroupProof::first_seed_never(std::size_t depth, unsigned above,
                                                         unsigned level, unsigned below) {
  const TieProof::OpenSides& open = ahead_[depth];
  const unsigned sure = level | (open.level & ~open.below);
  const unsigned optional = open.level & open.below;
  if (!spend(1)) return NodeProof::kOutOfBudget;
  bool never = first_.first_seed_never(sure, optional);
  charge_proof_work();
  if (!never && (by_division_ || team_count(optional) <= kMostOpenInContext)) {
    if (!spend(costs_.node_context)) return NodeProof::kOutOfBudget;
    TieProof& proof = second();
    proof.set_context(above, sure, below, optional);
    proof.carry_facts(false, false);
    never = proof.first_seed_never(sure, optional);
    charge_proof_work();
  }
  if (!never) return NodeProof::kOpen;
  if (status_.self_check()) self_check(above, level, below);
  return NodeProof::kProved;
}

// The partitions below the node that may give X a playoff berth: X wins
// no division tie and, out of it, takes a wild card only in the partitions
// that TieProof::berth_partitions walks, each then settled as a partition
// of the search, the others proved at once. Asked where a division's open
// teams start; open, for the search to go on, while X may win its division.
TieGroupProof::NodeProof TieGroupProof::berth_never(std::size_t depth, unsigned above,
                                                    unsigned level, unsigned below) {
  if (!spend(kBerthProofCost)) return NodeProof::kOutOfBudget;
  std::unordered_map<std::uint64_t, bool> known;
  // The three sides are disjoint: level | above and above | below name them.
  const auto key = [](unsigned l, unsigned a, unsigned b) {
    return (std::uint64_t{l | a} << 32) | (a | b);
  };
  const auto feasible = [&](unsigned open_level, unsigned open_above, unsigned open_below) {
    const std::uint64_t k = key(open_level, open_above, open_below);
    if (const auto found = known.find(k); found != known.end()) return found->second;
    const bool fits =
        !spend(kFlowCost) || check_.exact(above | open_above, level | open_level,
                                          below | open_below, status_.flow(), nullptr, nullptr);
    known.emplace(k, fits);
    return fits;
  };
  std::unordered_set<std::uint64_t> settled;
  const auto visit = [&](unsigned open_level, unsigned open_above, unsigned open_below) {
    if (!settled.insert(key(open_level, open_above, open_below)).second) return false;
    const unsigned a = above | open_above;
    const unsigned l = level | open_level;
    if (status_.rivals().settled(goal_, reach_, a, l, 0)) return false;
    // The walk checked the partition's flow last.
    return leaf(a, l, below | open_below, true);
  };
  const TieProof::Walk walk =
      first_.berth_partitions(above, level, ahead_[depth], places_, feasible, visit);
  charge_proof_work();
  switch (walk) {
    case TieProof::Walk::kTitleOpen:
      return NodeProof::kOpen;
    case TieProof::Walk::kStopped:
      return NodeProof::kStopped;
    case TieProof::Walk::kWalked:
      break;
  }
  // Only a node whose partitions were all proved at once has a claim of its
  // own to check; the leaves checked theirs.
  if (status_.self_check() && settled.empty()) self_check(above, level, below);
  return NodeProof::kProved;
}

int TieGroupProof::outcome(TieProof& proof, unsigned above, unsigned level) {
  return goal_outcome(proof, goal_, above, level, places_);
}

// One partition: the cheap proof without context first, then the proof
// with the partition as context, witnesses on concrete completions, and a
// retry that carries facts.
bool TieGroupProof::leaf(unsigned above, unsigned level, unsigned below, bool flow_checked) {
  if (!spend(1)) return true;
  const int o1 = outcome(first_, above, level);
  charge_proof_work();
  if (o1 == kNoCase || o1 == expected_) {
    if (status_.self_check()) self_check(above, level, below);
    return false;
  }
  if (!flow_checked) {
    if (!spend(kFlowCost)) return true;
    if (!check_.exact(above, level, below, status_.flow(), nullptr, nullptr)) return false;
  }
  // Once no final pass can prove the answer and the partitions deferred hold
  // the leaning completions, a partition can only show a witness on its two
  // runs: its proofs, far dearer, would only spare those.
  if (exhausted_ && !deferred_.empty()) {
    units_ -= costs_.completion + costs_.witness;
    return witnessed(completion_of(above, level, below)) || --partitions_ <= 0;
  }
  TieProof& proof = second();
  proof.set_context(above, level, below);
  proof.carry_facts(false, false);
  int o = outcome(proof, above, level);
  charge_proof_work();
  if (o == kNoCase || o == expected_) {
    if (status_.self_check()) self_check(completion_of(above, level, below));
    return false;
  }
  Completion s = completion_of(above, level, below);
  units_ -= costs_.completion + costs_.witness;
  if (witnessed(s)) return true;
  if (retries_-- > 0) {
    proof.carry_facts(true, false);
    o = outcome(proof, above, level);
    charge_proof_work();
    if (o == kNoCase || o == expected_) {
      if (status_.self_check()) self_check(s);
      return false;
    }
  }
  if (hunts_ > 0) {
    --hunts_;
    Answer branched = branch(above, level, below, kHuntBranches);
    if (branched.kind == Answer::kWitness) {
      answer_ = std::move(branched);
      return true;
    }
    if (branched.kind == Answer::kImpossible) {
      if (status_.self_check()) self_check(s);
      return false;
    }
  }
  // Asked last, as nothing else settled the partition: the level rivals
  // that never rank ahead of X may leave too few to take its berth, and
  // those that always do may take every wild card.
  const bool dominated =
      goal_ == Goal::kPlayoffBerth &&
      (reach_ ? proof.berth_out_of_reach(places_) : proof.berth_by_dominance(places_));
  charge_proof_work();
  if (dominated) {
    if (status_.self_check()) self_check(s);
    return false;
  }
  return unresolved(above, level, below, o, std::move(s));
}

// Whether the partition's completion, its undecided games filled with home
// wins or with away wins, gives the answer asked for (then the answer).
bool TieGroupProof::witnessed(const Completion& scenario) {
  for (const signed char fill : {2, 0}) {
    answer_ = status_.try_scenario(goal_, filled(scenario, fill), reach_);
    if (answer_.kind == Answer::kWitness) return true;
  }
  return false;
}

bool TieGroupProof::unresolved(unsigned above, unsigned level, unsigned below, int outcome,
                               Completion scenario) {
  if (status_.self_check() && outcome == opposite_) {
    throw EngineError("A tie group proof failed its self-check");
  }
  if (!exhausted_ && static_cast<int>(deferred_.size()) < status_.budgets().cases &&
      final_pass_fits(level)) {
    deferred_cost_ += final_cost(level);
    deferred_.push_back({above, level, below, std::move(scenario)});
  } else {
    exhausted_ = true;
    // No final pass will prove this partition: the answer can now only be
    // shown. Without deferred partitions, which are tried first at the end,
    // its witness is looked for at once.
    if (deferred_.empty() && witness_runs_ > 0) {
      answer_ = leaning_witness(above, level, below);
      if (answer_.kind == Answer::kWitness) return true;
    }
  }
  if (--partitions_ > 0) return false;
  exhausted_ = true;
  return true;
}

// The search's budget, false (and the search exhausted) once it is spent.
bool TieGroupProof::spend(int units) {
  if (units_ <= 0) {
    exhausted_ = true;
    return false;
  }
  units_ -= units;
  return true;
}

// At most `most` branches of one partition, each costing costs_.branch units.
Answer TieGroupProof::branch(unsigned above, unsigned level, unsigned below, int most) {
  int nodes = std::min({most, branches_, units_ / costs_.branch});
  if (nodes <= 0) return {};
  const int granted = nodes;
  Answer a = branch_partition(status_, check_, goal_, reach_, above, level, below, nodes);
  const int used = granted - std::max(nodes, 0);
  branches_ -= used;
  units_ -= costs_.branch * used;
  return a;
}

// What the final pass keeps for a deferred partition: its proof grows with
// the level teams' pairs and with the games whose bounds it carries facts
// through.
int TieGroupProof::final_cost(unsigned level) const {
  const int games = static_cast<int>(status_.season().remaining.size());
  const int games_per_team = std::max(1, (2 * games + kTeams - 1) / kTeams);
  return costs_.final_per_square_game * square(level) * games_per_team;
}

void TieGroupProof::charge_proof_work() {
  if (!charges_all_) return;
  const std::uint64_t work = status_.tie_proof_work();
  constexpr std::uint64_t kPerCheck = ProofBudgets::kProofWorkPerCheck;
  // Charged on the totals, so that no remainder of a charge is lost.
  units_ -= static_cast<int>(kFlowCost * work / kPerCheck - kFlowCost * work_seen_ / kPerCheck);
  work_seen_ = work;
}

void TieGroupProof::settle_pool() const {
  status_.add_checks_spent((granted_units_ - std::max(units_, 0)) / kFlowCost);
  int* pool = status_.budgets().pool;
  if (pool == nullptr) return;
  *pool = std::clamp(units_ / kFlowCost, 0, *pool);
}

Completion TieGroupProof::completion_of(unsigned above, unsigned level, unsigned below) {
  Completion s;
  if (!check_.exact(above, level, below, status_.flow(), &s, nullptr)) {
    throw EngineError("A feasible flow became infeasible");
  }
  return s;
}

void TieGroupProof::self_check(const Completion& completion) {
  status_.verify_no(goal_, reach_, completion);
}

// A partition proved before its flow was checked: only a feasible one has a
// completion to check.
void TieGroupProof::self_check(unsigned above, unsigned level, unsigned below) {
  Completion s;
  if (check_.exact(above, level, below, status_.flow(), &s, nullptr)) self_check(s);
}

}  // namespace

void prove_tie_groups(Answer& out, TeamStatus& status, Goal goal, bool reach) {
  TieGroupProof proof(status, goal, reach);
  proof.run(out);
  proof.settle_pool();
}

}  // namespace gridstat
