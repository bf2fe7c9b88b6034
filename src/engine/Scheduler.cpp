// The scheduler's pool, its indexes, the per-frame pass and killing. Values and sequences are in
// SchedulerTimeline.cpp, the handles in Tween.cpp.
//
//   pool          Create, Resolve, MarkDead, Sweep, FreeSlot, Reset
//   indexes       ids (interned once, intrusive lists) and targets
//   callbacks     Run and friends: every user function goes through Guarded here
//   the pass      Update, delayed calls collected and fired in due order
//   killing       by id, by target, all; complete or not
//   public API    Scheduler's members
#include "engine/SchedulerImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace Engine {

using namespace SchedulerDetail;

Micros SchedulerDetail::ToMicros(float seconds) {
    // Written as a negated test so that NaN, like zero and negative times, gives 0. The upper
    // bound is checked while the value is still a double, because casting infinity or a huge value
    // to an integer is undefined. Adding 0.5 rounds to the nearest microsecond: 0.25 s becomes
    // 250000.
    if (!(seconds > 0)) return 0;
    double us = static_cast<double>(seconds) * 1e6;
    if (us >= static_cast<double>(kMaxSpan)) return kMaxSpan;
    return static_cast<Micros>(us + 0.5);
}

// ---------------------------------------------------------------------------------------- pool

Scheduler::Impl::Item* Scheduler::Impl::Resolve(TweenKey key) {
    // The range test comes before At, and it also rejects keys from before a reset, which puts
    // slotCount back to 0.
    if (key.slot >= slotCount) return nullptr;
    Item& it = At(key.slot);
    return Alive(it, key.generation) ? &it : nullptr;
}

const Scheduler::Impl::Item* Scheduler::Impl::Resolve(TweenKey key) const {
    if (key.slot >= slotCount) return nullptr;
    const Item& it = At(key.slot);
    return Alive(it, key.generation) ? &it : nullptr;
}

// Reuses the most recently freed slot, or takes a new one and adds a chunk when the last is full.
// Chunks are separate arrays that do not move when another is added, so an Item reference held
// across a callback stays valid while the callback schedules more. A refused creation returns an
// empty key, which callers recognise by generation 0.
TweenKey Scheduler::Impl::Create(Kind kind) {
    if (resetting) {
        Log::Error(
            "Scheduler: nothing can be scheduled while Reset runs (from a destructor of captured state)");
        return {};
    }
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (slotCount == chunks.size() * kChunkSize) chunks.push_back(std::make_unique<Item[]>(kChunkSize));
        slot = slotCount++;
    }
    Item& it = At(slot);
    it.slot = slot;
    it.kind = kind;
    it.live = true;
    // Delayed calls start out on unscaled time, tweens and sequences on scaled time.
    it.unscaled = kind == Kind::Call;
    it.order = nextOrder++;
    order.push_back(slot);
    return {slot, it.generation};
}

// Storage grows in whole chunks, so the capacity may exceed the number asked for.
void Scheduler::Impl::Reserve(std::size_t items) {
    while (chunks.size() * kChunkSize < items)
        chunks.push_back(std::make_unique<Item[]>(kChunkSize));
    order.reserve(items);
    due.reserve(items);
    toFree.reserve(items);
    freeSlots.reserve(items);
}

// Ends an item without freeing it. The new generation makes existing keys stale, and unlinking
// takes it out of id and target queries at once, but its callbacks stay in place until Sweep so
// the caller can still run on-complete and on-kill. Children of a sequence die with it. A second
// call on the same item does nothing.
void Scheduler::Impl::MarkDead(Item& it) {
    if (!it.live) return;
    it.live = false;
    it.playing = false;
    // Generation 0 is reserved for the empty key, so the counter skips it when it wraps.
    if (++it.generation == 0) it.generation = 1;
    UnlinkId(it);
    UnlinkTarget(it);
    dirty = true;
    if (it.kind == Kind::Sequence)
        for (const SeqEntry& e : it.entries)
            if (e.child != kNone) MarkDead(At(e.child));
}

void Scheduler::Impl::Sweep() {
    // Freeing waits until no pass, callback or other sweep is under way, since those still hold
    // references to items or are executing functions stored in them.
    if (!dirty || inPass || callbackDepth > 0 || sweeping) return;
    // Cleared before the work starts, so a kill made by a destructor during this sweep is kept for
    // the next one.
    dirty = false;
    sweeping = true;
    std::size_t w = 0;
    for (std::size_t r = 0; r < order.size(); ++r) {
        std::uint32_t slot = order[r];
        const Item& it = At(slot);
        if (it.live && !it.owned) {
            // Survivors are packed towards the front in their old order: slots 3, 5, 7 with 5 dead
            // become 3, 7, and 5 goes to toFree. Owned items also drop out of this list, but their
            // slots are not freed here.
            order[w++] = slot;
        } else if (!it.owned) {
            toFree.push_back(slot); // owned items go with their sequence
        }
    }
    order.resize(w);
    // FreeSlot may add a sequence's children; clearing may run destructors of captured state,
    // which may schedule or kill (marks only: dirty is set again for the next sweep).
    for (std::size_t i = 0; i < toFree.size(); ++i)
        FreeSlot(toFree[i]);
    toFree.clear();
    sweeping = false;
}

// Empties a slot for reuse. The children are queued first because clearing the entries would lose
// their slot numbers. The slot joins the free list last, so a destructor that schedules something
// while the captured state is cleared cannot be given this half-emptied slot.
void Scheduler::Impl::FreeSlot(std::uint32_t slot) {
    Item& it = At(slot);
    if (it.kind == Kind::Sequence)
        for (const SeqEntry& e : it.entries)
            if (e.child != kNone) toFree.push_back(e.child);
    // Counted as a callback because destructors of captured state are user code: while it is
    // raised, Update and ResetAll refuse their normal work.
    ++callbackDepth;
    Guarded("scheduler cleanup", [&] {
        it.call = nullptr;
        it.onStart = nullptr;
        it.onUpdate = nullptr;
        it.onComplete = nullptr;
        it.onKill = nullptr;
        it.setter = std::monostate{};
        it.getter = std::monostate{};
        it.curve.reset();
        it.entries.clear(); // keeps its capacity for the next sequence in this slot
        it.shakeKeys.clear();
    });
    --callbackDepth;
    static_cast<ItemHot&>(it) = ItemHot{};
    static_cast<ItemCold&>(it) = ItemCold{};
    freeSlots.push_back(slot);
}

void Scheduler::Impl::ResetAll() {
    // Clearing the pool here would destroy a function that is still executing, so a nested reset
    // only kills, without completing anything.
    if (inPass || callbackDepth > 0 || sweeping) {
        Log::Error("Scheduler::Reset called from inside a scheduler callback; everything is killed instead "
                   "(call Reset only between frames)");
        KillEverything(false);
        return;
    }
    // Marking everything dead first moves the generations on, so no old key can match an item
    // created later in the same slot.
    for (std::uint32_t s = 0; s < slotCount; ++s)
        MarkDead(At(s));
    // With resetting set, Create refuses, so slotCount cannot grow under the loop; sweeping keeps
    // Update and Sweep out.
    sweeping = resetting = true;
    for (std::uint32_t s = 0; s < slotCount; ++s)
        FreeSlot(s);
    sweeping = resetting = false;
    // Slots keep their generations, so handles from before the reset stay inert.
    slotCount = 0;
    freeSlots.clear();
    order.clear();
    due.clear();
    toFree.clear();
    // Entry 0 is a placeholder, because idKey 0 means that an item has no id.
    ids.assign(1, IdList{});
    idLookup.clear();
    targets.clear();
    nextOrder = 1;
    dirty = false;
}

// ------------------------------------------------------------------------------------- indexes

template <class List> void Scheduler::Impl::Append(List& list, Item& it, Link prev, Link next) {
    // Links the item in at the tail, so walking a list from its head gives the order of linking.
    // The link fields are passed as member pointers, which lets the same code serve the id lists
    // and the target lists.
    it.*prev = list.tail;
    it.*next = kNone;
    if (list.tail != kNone)
        At(list.tail).*next = it.slot;
    else
        list.head = it.slot;
    list.tail = it.slot;
    ++list.count;
}

// Joins the two neighbours, or moves head or tail when the item was at an end. The item's own
// links are left as they were; the unlink functions reset them afterwards.
template <class List> void Scheduler::Impl::Remove(List& list, Item& it, Link prev, Link next) {
    if (it.*prev != kNone)
        At(it.*prev).*next = it.*next;
    else
        list.head = it.*next;
    if (it.*next != kNone)
        At(it.*next).*prev = it.*prev;
    else
        list.tail = it.*prev;
    --list.count;
}

// Moves an item to another id; an empty id just takes it off its list. Each distinct name is
// stored once and its index in ids becomes the key. The entry stays when its list empties, so
// using the name again finds the same key.
void Scheduler::Impl::SetId(Item& it, std::string_view id) {
    UnlinkId(it);
    if (id.empty()) return;
    std::uint32_t key;
    if (auto found = idLookup.find(id); found != idLookup.end()) {
        key = found->second;
    } else {
        key = static_cast<std::uint32_t>(ids.size());
        ids.push_back(IdList{std::string(id)});
        idLookup.emplace(std::string(id), key);
    }
    it.idKey = key;
    if (it.owned) return; // kept for reading only: kills by id reach the sequence, not its parts
    Append(ids[key], it, &Item::idPrev, &Item::idNext);
}

void Scheduler::Impl::UnlinkId(Item& it) {
    if (it.idKey == 0) return;
    IdList& list = ids[it.idKey];
    // An owned item can carry an id without being on the list. A listed item has a predecessor or
    // is the head, so this test tells the two apart and keeps the count right.
    if (it.idPrev != kNone || list.head == it.slot) Remove(list, it, &Item::idPrev, &Item::idNext);
    it.idPrev = it.idNext = kNone;
    it.idKey = 0;
}

void Scheduler::Impl::SetTarget(Item& it, ObjectId target) {
    // Must run before the target changes, because unlinking looks up the list by the old target.
    UnlinkTarget(it);
    it.target = target;
    if (!target || it.owned) return;
    Append(targets[target], it, &Item::targetPrev, &Item::targetNext);
    it.targetLinked = true;
}

void Scheduler::Impl::UnlinkTarget(Item& it) {
    if (!it.targetLinked) return;
    auto found = targets.find(it.target);
    if (found != targets.end()) {
        Remove(found->second, it, &Item::targetPrev, &Item::targetNext);
        // Empty lists are erased, so the map does not grow with every object that was ever a
        // target.
        if (found->second.count == 0) targets.erase(found);
    }
    it.targetPrev = it.targetNext = kNone;
    it.targetLinked = false;
}

// ----------------------------------------------------------------------------------- callbacks

std::function<void()>& Scheduler::Impl::HookFunction(Item& it, Hook hook) {
    switch (hook) {
    case Hook::Start:
        return it.onStart;
    case Hook::Update:
        return it.onUpdate;
    case Hook::Complete:
        return it.onComplete;
    case Hook::Kill:
        return it.onKill;
    case Hook::Call:
        break;
    }
    return it.call;
}

// Runs one user function of an item. The raised depth keeps Sweep from freeing the item meanwhile,
// and the bit in running lets SetHook refuse to overwrite a function that is executing. If the
// same hook is entered again from inside itself, only the outermost run clears the bit.
void Scheduler::Impl::Run(Item& it, Hook hook, std::string_view where) {
    std::function<void()>& f = HookFunction(it, hook);
    if (!f) return;
    auto bit = static_cast<std::uint8_t>(hook);
    bool outer = (it.running & bit) == 0;
    it.running |= bit;
    ++callbackDepth;
    Guarded(where, f);
    --callbackDepth;
    if (outer) it.running &= static_cast<std::uint8_t>(~bit);
}

// Entry callbacks are not item hooks, so they raise the depth but set no running bit.
void Scheduler::Impl::RunEntry(const std::function<void()>& callback) {
    if (!callback) return;
    ++callbackDepth;
    Guarded("sequence callback", callback);
    --callbackDepth;
}

void Scheduler::Impl::SetHook(TweenKey key, Hook hook, std::function<void()> callback) {
    Item* it = Resolve(key);
    // A stale key is ignored silently, and the callback passed in is dropped.
    if (!it) return;
    if (it->running & static_cast<std::uint8_t>(hook)) {
        Log::Error("Tween callback: a callback cannot replace itself while it runs; set it before the tween "
                   "starts or from another callback");
        return;
    }
    HookFunction(*it, hook) = std::move(callback);
}

// ------------------------------------------------------------------------------------ the pass

void Scheduler::Impl::Update(const Clock& clock) {
    // A nested pass would clear and refill the due list while the outer one is still walking it.
    if (inPass || callbackDepth > 0 || sweeping) {
        Log::Error("Scheduler::Update called from inside a scheduler callback; ignored (the frame loop calls "
                   "it once per frame)");
        return;
    }
    inPass = true;
    const Micros scaledDelta = clock.TweenScaledDelta();
    const Micros unscaledDelta = clock.TweenUnscaledDelta();
    due.clear();
    // Items created during the pass are appended behind `count` and wait for the next pass.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The slot is read from order by index on every round, because callbacks may append to the
        // list and move its storage.
        Item& it = At(order[i]);
        if (!it.live || it.owned) continue;
        it.frozen = true;
        if (!it.playing) continue;
        if (it.target && !ResolveObject(it.target)) {
            MarkDead(it); // its object is gone: dropped without any callback
            continue;
        }
        // Each item follows its own clock, so scaled and unscaled items can advance by different
        // amounts in one pass.
        const Micros dt = it.unscaled ? unscaledDelta : scaledDelta;
        // Timelines advance right here, while delayed calls are only collected. The calls
        // therefore fire after the loop has gone through the timelines.
        if (it.kind == Kind::Call)
            CollectDue(it, dt);
        else
            AdvanceTimeline(it, dt);
    }
    FireDue();
    // Has to be cleared before Sweep, which returns at once during a pass.
    inPass = false;
    Sweep();
}

// Lists each run of a call that falls within this step, without running it. With no delay, an
// interval of 100000 and a first step of 250000, runs are due at 100000 and 200000, giving
// fractions 0.4 and 0.8; the one at 300000 is left for the next pass.
void Scheduler::Impl::CollectDue(Item& it, Micros dt) {
    // A repeating call with a tiny interval is capped per pass; the rest comes due next pass.
    constexpr int kMaxRunsPerPass = 1024;
    const Micros before = it.position;
    const Micros after = before + dt;
    it.position = after;
    it.started = true;
    for (int runs = 0; runs < kMaxRunsPerPass && (it.loops < 0 || it.loopIndex < it.loops); ++runs) {
        // Due times are computed from the delay and the run's index, not from the previous run, so
        // frame lengths cause no drift.
        const Micros at = it.delay + (it.duration > 0 ? (it.loopIndex + 1) * it.duration : 0);
        if (at > after) break;
        const bool last = it.loops >= 0 && it.loopIndex + 1 >= it.loops;
        // A run left over from a capped pass is due before this step began; the clamp gives it
        // fraction 0, so it sorts to the front.
        const double fraction = dt > 0 ? static_cast<double>(std::max<Micros>(at - before, 0)) / dt : 0.0;
        due.push_back({fraction, it.order, it.loopIndex, it.slot, it.generation, last});
        ++it.loopIndex;
        // With interval 0 the due time never moves on, so without this break an endless call would
        // fill the cap on every pass.
        if (it.duration <= 0) break; // an interval of 0 runs once per pass
    }
}

void Scheduler::Impl::FireDue() {
    if (due.empty()) return;
    // Fractions of the frame are comparable between calls on different clocks. Intervals of 0.1 s
    // and 0.15 s in a frame of 0.25 s fire at 0.4, 0.6 and 0.8, whichever was created first. Equal
    // fractions fall back to creation order, then to the run's index.
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        if (a.order != b.order) return a.order < b.order;
        return a.occurrence < b.occurrence;
    });
    for (std::size_t i = 0; i < due.size(); ++i) {
        // Copied because a callback may call Reserve, which can move the list's storage.
        const Due d = due[i];
        Item* found = Resolve({d.slot, d.generation});
        if (!found) continue; // killed earlier in this pass
        Item& it = *found;
        if (it.target && !ResolveObject(it.target)) {
            MarkDead(it);
            continue;
        }
        // The last run is marked finished before its callback, so a kill by id or target made from
        // inside it no longer finds an auto-killed call. The function itself stays intact, because
        // sweeping waits for the end of the pass.
        if (d.last) {
            it.completed = true;
            it.playing = false;
            if (it.autoKill) MarkDead(it);
        }
        Run(it, Hook::Call, "delayed call");
        if (d.last) {
            Run(it, Hook::Complete, "delayed call on-complete");
            if (!it.live) Run(it, Hook::Kill, "delayed call on-kill");
        }
    }
    due.clear();
}

// ------------------------------------------------------------------------------------- killing

std::vector<TweenKey>& Scheduler::Impl::AcquireScratch() {
    // Hands out one key list per nesting level, because a callback run by one kill may start
    // another. The lists are held by pointer, so adding a level does not move one in use. Each
    // call needs a matching ReleaseScratch, and a list keeps its capacity for the next kill.
    if (scratchDepth == scratch.size()) scratch.push_back(std::make_unique<std::vector<TweenKey>>());
    std::vector<TweenKey>& keys = *scratch[scratchDepth++];
    keys.clear();
    return keys;
}

// True means the caller must stop: a part of a sequence is not controlled on its own.
bool Scheduler::Impl::RefuseOwned(const Item& it, std::string_view what) const {
    if (!it.owned) return false;
    Log::Error(std::string(what) + ": this tween belongs to a sequence; control the sequence instead");
    return true;
}

void Scheduler::Impl::KillBroken(Item& it) {
    MarkDead(it);
    Run(it, Hook::Kill, "tween on-kill");
}

// The result says whether the item was still live when asked, which is what KillKeys counts.
bool Scheduler::Impl::KillItem(Item& it, bool complete) {
    if (!it.live) return false;
    if (complete) {
        CompleteItem(it, true);
    } else {
        MarkDead(it);
        Run(it, Hook::Kill, "tween on-kill");
    }
    return true;
}

int Scheduler::Impl::KillKeys(std::vector<TweenKey>& keys, bool complete) {
    // The snapshot keeps the kill to what existed when it was asked for; callbacks may kill or
    // schedule more (a sibling killed meanwhile no longer resolves and is not counted).
    int killed = 0;
    // Each key is resolved just before its turn, since an earlier kill's callback may have ended
    // this item or put it into a sequence.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (Item* it = Resolve(keys[i]); it && !it->owned && KillItem(*it, complete)) ++killed;
    return killed;
}

int Scheduler::Impl::KillById(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    auto found = idLookup.find(id);
    if (found == idLookup.end() || ids[found->second].count == 0) return 0;
    // Keys are copied out before the first kill, because every kill unlinks an item from the list
    // being walked.
    std::vector<TweenKey>& keys = AcquireScratch();
    for (std::uint32_t s = ids[found->second].head; s != kNone; s = At(s).idNext)
        keys.push_back({s, At(s).generation});
    int killed = KillKeys(keys, complete);
    ReleaseScratch();
    return killed;
}

int Scheduler::Impl::KillEverything(bool complete) {
    std::vector<TweenKey>& keys = AcquireScratch();
    // The order list can still hold dead items waiting for a sweep, hence the live test. Parts of
    // sequences are skipped, as they end with their owner.
    for (std::uint32_t s : order)
        if (const Item& it = At(s); it.live && !it.owned) keys.push_back({s, it.generation});
    int killed = KillKeys(keys, complete);
    ReleaseScratch();
    return killed;
}

int Scheduler::Impl::KillByTarget(ObjectId target, bool complete) {
    auto found = targets.find(target);
    if (!target || found == targets.end()) return 0;
    // The list has to be copied first: killing its last item erases the map entry that found
    // points to.
    std::vector<TweenKey>& keys = AcquireScratch();
    for (std::uint32_t s = found->second.head; s != kNone; s = At(s).targetNext)
        keys.push_back({s, At(s).generation});
    int killed = KillKeys(keys, complete);
    ReleaseScratch();
    return killed;
}

// Brings an item to its end and runs the closing callbacks, then kills it if asked to or if
// auto-kill is on. A timeline is started if it has not been, moved to its end and only then marked
// completed. The item is marked dead before its closing callbacks, so a kill made from inside them
// does not reach it again.
void Scheduler::Impl::CompleteItem(Item& it, bool kill) {
    const std::uint32_t generation = it.generation;
    if (it.completed) { // already at its end (auto-kill off)
        if (kill) {
            MarkDead(it);
            Run(it, Hook::Kill, "tween on-kill");
        }
        return;
    }
    const bool dies = kill || it.autoKill;
    // Completing a delayed call runs its function once, however many repeats were left: a call
    // with 2 of 5 runs done runs one more time, not three.
    if (it.kind == Kind::Call) {
        it.completed = true;
        it.playing = false;
        if (dies) MarkDead(it);
        Run(it, Hook::Call, "delayed call");
        Run(it, Hook::Complete, "delayed call on-complete");
        if (dies) Run(it, Hook::Kill, "delayed call on-kill");
        return;
    }
    if (!it.started && !Startup(it)) return;
    // For example, an endless loop of 1000000 at position 2500000 has two full loops behind it, so
    // loops becomes 3 and the end is that of the third loop.
    if (Total(it) == kInfinite) {
        // An endless loop completes at the end of the loop in progress: it becomes that many loops.
        const Micros loopsDone = it.position / it.duration + 1;
        it.loops = static_cast<int>(std::min<Micros>(loopsDone, std::numeric_limits<int>::max()));
    }
    const Micros end = Total(it);
    it.backwards = false;
    // Moving can run user code that kills the item. The generation taken at the top reveals that,
    // and the closing callbacks are then skipped.
    if (!MoveTo(it, end) || !Alive(it, generation)) return;
    it.completed = true;
    it.playing = false;
    if (dies) MarkDead(it);
    Run(it, Hook::Complete, "tween on-complete");
    if (dies) Run(it, Hook::Kill, "tween on-kill");
}

// ---------------------------------------------------------------------------------- public API

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
Scheduler::~Scheduler() = default;

namespace {
// How many floats a value type packs into; the general case is 0 and each supported type has its
// own specialisation.
template <class T> constexpr std::uint8_t kComponents = 0;
template <> constexpr std::uint8_t kComponents<float> = 1;
template <> constexpr std::uint8_t kComponents<Vec2> = 2;
template <> constexpr std::uint8_t kComponents<Vec3> = 3;
template <> constexpr std::uint8_t kComponents<Color> = 4;

} // namespace

template <class T>
TweenKey Scheduler::Impl::MakeTween(std::function<T()>&& getter, std::function<void(T)>&& setter, T end,
                                    float duration, Mode mode) {
    // Checked before Create, so a refused tween takes no slot.
    if (!getter || !setter) {
        Log::Error("Tweens(): a tween needs both a getter and a setter; none was made");
        return {};
    }
    TweenKey key = Create(Kind::Tween);
    if (key.generation == 0) return {};
    Item& it = At(key.slot);
    it.mode = mode;
    it.components = kComponents<T>;
    // For Punch and Shake this holds the punch vector or the strength, not a destination.
    it.end = Pack(end);
    it.duration = ToMicros(duration);
    // A zero duration gets 0 here, which avoids dividing by zero.
    it.invDuration = it.duration > 0 ? 1.0 / static_cast<double>(it.duration) : 0.0;
    it.getter = std::move(getter);
    it.setter = std::move(setter);
    return key;
}

Tween Scheduler::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration) {
    return Tween(impl_->MakeTween(std::move(getter), std::move(setter), endValue, duration, Mode::Normal));
}
Tween Scheduler::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 endValue,
                    float duration) {
    return Tween(impl_->MakeTween(std::move(getter), std::move(setter), endValue, duration, Mode::Normal));
}
Tween Scheduler::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 endValue,
                    float duration) {
    return Tween(impl_->MakeTween(std::move(getter), std::move(setter), endValue, duration, Mode::Normal));
}
Tween Scheduler::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration) {
    return Tween(impl_->MakeTween(std::move(getter), std::move(setter), endValue, duration, Mode::Normal));
}

Tween Scheduler::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
                       float duration, int vibrato, float elasticity) {
    TweenKey key = impl_->MakeTween(std::move(getter), std::move(setter), punch, duration, Mode::Punch);
    // Resolves to null when MakeTween refused, and the returned handle then holds an empty key.
    if (Item* it = impl_->Resolve(key)) {
        it->vibrato = std::max(vibrato, 1);
        // Tested for finiteness first because std::clamp lets NaN through.
        it->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f;
    }
    return Tween(key);
}

Tween Scheduler::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    TweenKey key = impl_->MakeTween(std::move(getter), std::move(setter), strength, duration, Mode::Shake);
    if (Item* it = impl_->Resolve(key)) {
        it->vibrato = std::max(vibrato, 1);
        // Limited to 0 to 180; NaN and infinities become 90.
        it->randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
        it->fadeOut = fadeOut;
    }
    return Tween(key);
}

Tween Scheduler::DelayedCall(float seconds, std::function<void()> callback, std::string_view id) {
    // A single run comes due after one interval, so the delay is passed as the interval: 2 s makes
    // the call due at 2000000.
    return RepeatCall(seconds, 1, std::move(callback), id);
}

// The first run comes one interval after scheduling, not at once. A count of 0 is taken as 1, and
// a negative count means endless, stored as -1. An interval of 0 runs once per pass.
Tween Scheduler::RepeatCall(float interval, int count, std::function<void()> callback, std::string_view id) {
    if (!callback) {
        Log::Error("Tweens(): a delayed call needs a callback; none was made");
        return {};
    }
    TweenKey key = impl_->Create(Kind::Call);
    if (key.generation == 0) return {};
    Item& it = impl_->At(key.slot);
    it.duration = ToMicros(interval);
    it.loops = count == 0 ? 1 : (count < 0 ? -1 : count);
    it.call = std::move(callback);
    impl_->SetId(it, id);
    return Tween(key);
}

Sequence Scheduler::CreateSequence() {
    return Sequence(impl_->Create(Kind::Sequence));
}

void Scheduler::Update(const Clock& clock) {
    impl_->Update(clock);
}
// The result counts whole tweens, calls and sequences; the parts of a sequence are not counted.
int Scheduler::Kill(std::string_view id, bool complete) {
    return impl_->KillById(id, complete);
}
int Scheduler::KillAll(bool complete) {
    return impl_->KillEverything(complete);
}
int Scheduler::KillTarget(ObjectId target, bool complete) {
    return impl_->KillByTarget(target, complete);
}

bool Scheduler::IsTweening(std::string_view id) const {
    if (id.empty()) return false;
    // Looks the name up without adding it. Names stay known after their last tween ends, so the
    // count decides, not the presence of the entry.
    auto found = impl_->idLookup.find(id);
    return found != impl_->idLookup.end() && impl_->ids[found->second].count > 0;
}

// A finished tween with auto-kill off still counts, because it stays linked until it is killed.
bool Scheduler::IsTweening(ObjectId target) const {
    auto found = impl_->targets.find(target);
    return found != impl_->targets.end() && found->second.count > 0;
}

// Walks the whole order list on each call, skipping dead items that await a sweep and parts of
// sequences.
std::size_t Scheduler::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t s : impl_->order)
        if (const Item& it = impl_->At(s); it.live && !it.owned) ++n;
    return n;
}

void Scheduler::Reserve(std::size_t items) {
    impl_->Reserve(items);
}
void Scheduler::Reset() {
    impl_->ResetAll();
}

Scheduler& Tweens() {
    // Built on the first call and shared by all callers; unlike the scene state, it is destroyed
    // at program exit.
    static Scheduler scheduler;
    return scheduler;
}

} // namespace Engine
