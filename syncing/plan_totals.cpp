// What a plan adds up to: counts and bytes per kind, and the room it needs.
#include "syncing/syncing.h"

namespace syncing {

const char *action_word(ActionKind kind) {
    switch (kind) {
    case ActionKind::Mkdir: return "MKDIR";
    case ActionKind::Case: return "CASE";
    case ActionKind::Copy: return "COPY";
    case ActionKind::Update: return "UPDATE";
    case ActionKind::Delete: return "DELETE";
    case ActionKind::Skip: return "SKIP";
    }
    return "SKIP";
}

namespace {

uint64_t saturating_add(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// The bytes an action counts under: what it writes, or what it deletes.
uint64_t bytes_of(const Action &action) {
    switch (action.kind) {
    case ActionKind::Copy:
    case ActionKind::Update: return action.source.size;
    case ActionKind::Delete: return action.target.size;
    default: return 0;
    }
}

}  // namespace

// The slave's worst moment: every copy and update is written beside its
// target before the rename, so a file being written and the file it
// replaces exist at once.  With backups nothing is ever freed (what is
// replaced or deleted moves into the backup folder on the same volume);
// without them an update frees its old file once renamed over, but only
// after the new one is whole, so each update may need its new size before
// it frees the old.  Deletions come last and never help the writes.
PlanTotals plan_totals(const Plan &plan) {
    PlanTotals totals;
    uint64_t grows = 0, transient = 0;
    for (const Action &action : plan.actions) {
        KindTotal &kind = totals.kinds[static_cast<size_t>(action.kind) % 7];
        ++kind.count;
        kind.bytes = saturating_add(kind.bytes, bytes_of(action));
        if (action.kind != ActionKind::Copy && action.kind != ActionKind::Update) continue;
        totals.bytes_to_write = saturating_add(totals.bytes_to_write, action.source.size);
        if (action.kind == ActionKind::Copy || plan.options.backup) {
            grows = saturating_add(grows, action.source.size);
            continue;
        }
        // Without backups an update adds what it grows by for good, and
        // while it is written its old file stands beside the new one.
        const uint64_t now = action.source.size, before = action.target.size;
        if (now > before) grows = saturating_add(grows, now - before);
        const uint64_t beside = now < before ? now : before;
        if (beside > transient) transient = beside;
    }
    totals.bytes_needed = saturating_add(grows, transient);
    return totals;
}

KindTotal total_of(const PlanTotals &totals, ActionKind kind) {
    const size_t index = static_cast<size_t>(kind);
    return index < 7 ? totals.kinds[index] : KindTotal();
}

}  // namespace syncing
