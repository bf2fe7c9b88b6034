// Inside the scheduler: the pooled item and the pool. Only Scheduler.cpp, SchedulerTimeline.cpp and
// Tween.cpp include this.
//
//   Item        one tween, sequence or delayed call; lives in a fixed chunk so references stay valid
//               while callbacks create more items
//   Impl        the pool, the schedule order, the id and target indexes, the pass
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Scheduler.h"

namespace Engine {
namespace SchedulerDetail {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr Micros kInfinite = std::numeric_limits<Micros>::max();
// Longest duration or delay we accept (about 11 days), so that loops x duration cannot overflow.
constexpr Micros kMaxSpan = Micros{1'000'000} * 1'000'000;

// Seconds from game code to microseconds: negative and NaN become 0, huge values are capped.
Micros ToMicros(float seconds);

// Every tweened type packed into four floats, so one code path serves them all.
struct Value4 {
    float c[4] = {0, 0, 0, 0};
};

inline Value4 Pack(float v) {
    return {{v, 0, 0, 0}};
}
inline Value4 Pack(Vec2 v) {
    return {{v.x, v.y, 0, 0}};
}
inline Value4 Pack(Vec3 v) {
    return {{v.x, v.y, v.z, 0}};
}
inline Value4 Pack(Color v) {
    return {{v.r, v.g, v.b, v.a}};
}

enum class Kind : std::uint8_t { Tween, Sequence, Call };
enum class Mode : std::uint8_t { Normal, Punch, Shake };
// The user callbacks of an item, as bits of Item::running so that a callback is never replaced
// while it runs.
enum class Hook : std::uint8_t { Start = 1, Update = 2, Complete = 4, Kill = 8, Call = 16 };

using Setter = std::variant<std::monostate, std::function<void(float)>, std::function<void(Vec2)>,
                            std::function<void(Vec3)>, std::function<void(Color)>>;
using Getter = std::variant<std::monostate, std::function<float()>, std::function<Vec2()>,
                            std::function<Vec3()>, std::function<Color()>>;

struct SeqEntry {
    Micros at = 0;
    Micros span = 0;             // child: its delay plus all its loops
    std::uint32_t child = kNone; // kNone: a callback entry
    std::function<void()> callback;
};

// An item's layout puts what every pass reads in its first three cache lines: ItemKey and ItemHot
// (128 bytes), then the setter and on-update. Everything else comes after.

// Kept across the lives of a slot.
struct ItemKey {
    std::uint32_t generation = 1; // bumped when killed, so old handles stop resolving at once
    std::uint32_t slot = 0;
};

struct ItemHot {
    Kind kind = Kind::Tween;
    Mode mode = Mode::Normal;
    Ease ease = Scheduler::kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool live : 1 = false;        // set on creation, cleared by MarkDead
    bool owned : 1 = false;       // placed in a sequence, which drives it from then on
    bool frozen : 1 = false;      // seen by a pass or placed in a sequence: layout can no longer change
    bool playing : 1 = true;      // Pause clears it, Play sets it
    bool started : 1 = false;     // delay over (Restart clears it, to wait again)
    bool startedOnce : 1 = false; // on-start ran
    bool captured : 1 = false;    // start and end values known (at the first start, or by From())
    bool backwards : 1 = false;   // PlayBackwards sets it, PlayForward and Restart clear it
    bool completed : 1 = false;   // at its end (kept only when auto-kill is off)
    bool unscaled : 1 = false;    // time base
    bool autoKill : 1 = true;
    bool relative : 1 = false;
    bool cycleFresh : 1 = false; // sequences: callbacks at the cycle's start have not run yet
    bool customEase : 1 = false; // the curve (cold) replaces `ease`
    bool fadeOut : 1 = true;     // shake
    bool targetLinked : 1 = false;
    std::uint8_t components = 1;
    std::uint8_t running = 0; // Hook bits of the callbacks now running
    int loops = 1;            // < 0: for ever
    int vibrato = 10;
    Micros delay = 0;
    Micros delayElapsed = 0;
    Micros duration = 0;        // one loop; sequences: one cycle; delayed calls: the interval
    Micros position = 0;        // time since the start, all loops together
    Micros loopStart = 0;       // tweens: start of the loop holding `position` (a cache)
    std::int64_t loopIndex = 0; // tweens: that loop; delayed calls: runs collected so far
    double invDuration = 0;     // 1 / duration
    ObjectId target;
    Value4 start, end;
};

struct ItemHotFunctions {
    Setter setter;
    std::function<void()> onUpdate;
};

struct ItemCold {
    float elasticity = 1;
    float randomness = 90;
    Micros lastTweenAt = 0; // sequences: where Join places a tween
    std::uint32_t parent = kNone;
    std::uint32_t idKey = 0; // 0: no id
    std::uint32_t idPrev = kNone, idNext = kNone;
    std::uint32_t targetPrev = kNone, targetNext = kNone;
    std::uint64_t order = 0; // creation order, for FIFO among delayed calls due at the same instant
};

struct Item : ItemKey, ItemHot, ItemHotFunctions, ItemCold {
    Getter getter;
    std::shared_ptr<const EaseCurve> curve;
    std::function<void()> call, onStart, onComplete, onKill;
    std::vector<SeqEntry> entries; // sequences, sorted by time (stable)
    std::vector<Vec3> shakeKeys;   // shakes, drawn when the tween starts
};

static_assert(sizeof(ItemKey) + sizeof(ItemHot) <= 128, "keep the per-pass fields in two cache lines");

// A delayed call that came due in this pass.
struct Due {
    double fraction; // how far into the frame it came due, 0..1
    std::uint64_t order;
    std::int64_t occurrence;
    std::uint32_t slot;
    std::uint32_t generation;
    bool last;
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

} // namespace SchedulerDetail

struct Scheduler::Impl {
    using Item = SchedulerDetail::Item;
    using Kind = SchedulerDetail::Kind;
    using Mode = SchedulerDetail::Mode;
    using Hook = SchedulerDetail::Hook;
    using Value4 = SchedulerDetail::Value4;

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    struct IdList {
        std::string name;
        std::uint32_t head = SchedulerDetail::kNone, tail = SchedulerDetail::kNone, count = 0;
    };
    struct TargetList {
        std::uint32_t head = SchedulerDetail::kNone, tail = SchedulerDetail::kNone, count = 0;
    };

    std::vector<std::unique_ptr<Item[]>> chunks;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> order; // items outside sequences, in creation order; swept after passes
    std::vector<SchedulerDetail::Due> due;
    std::vector<std::uint32_t> toFree;
    // Snapshots for kills; one vector per nesting level, since a kill's callbacks may kill again.
    std::vector<std::unique_ptr<std::vector<TweenKey>>> scratch;
    std::size_t scratchDepth = 0;
    std::vector<IdList> ids = std::vector<IdList>(1); // index 0 is "no id"
    std::unordered_map<std::string, std::uint32_t, SchedulerDetail::StringHash, std::equal_to<>> idLookup;
    std::unordered_map<ObjectId, TargetList> targets;
    std::uint64_t nextOrder = 1;
    bool inPass = false;
    bool sweeping = false;
    bool resetting = false;
    bool dirty = false;
    int callbackDepth = 0;

    // Pool (Scheduler.cpp)
    Item& At(std::uint32_t slot) { return chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    const Item& At(std::uint32_t slot) const { return chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }
    Item* Resolve(TweenKey key);
    const Item* Resolve(TweenKey key) const;
    static bool Alive(const Item& it, std::uint32_t generation) {
        return it.live && it.generation == generation;
    }
    TweenKey Create(Kind kind);
    template <class T>
    TweenKey MakeTween(std::function<T()>&& getter, std::function<void(T)>&& setter, T end, float duration,
                       Mode mode);
    void Reserve(std::size_t items);
    void MarkDead(Item& it);
    void Sweep();
    void FreeSlot(std::uint32_t slot);
    void ResetAll();

    // Indexes (Scheduler.cpp)
    void SetId(Item& it, std::string_view id);
    void UnlinkId(Item& it);
    void SetTarget(Item& it, ObjectId target);
    void UnlinkTarget(Item& it);
    // The id and target indexes are intrusive lists threaded through the items by a pair of
    // links each; these append to and remove from either.
    using Link = std::uint32_t SchedulerDetail::Item::*;
    template <class List> void Append(List& list, Item& it, Link prev, Link next);
    template <class List> void Remove(List& list, Item& it, Link prev, Link next);

    // Callbacks (Scheduler.cpp)
    std::function<void()>& HookFunction(Item& it, Hook hook);
    void Run(Item& it, Hook hook, std::string_view where);
    void RunEntry(const std::function<void()>& callback);
    void SetHook(TweenKey key, Hook hook, std::function<void()> callback);

    // The pass (Scheduler.cpp)
    void Update(const Clock& clock);
    void CollectDue(Item& it, Micros dt);
    void FireDue();

    // Killing (Scheduler.cpp)
    std::vector<TweenKey>& AcquireScratch();
    void ReleaseScratch() { --scratchDepth; }
    bool KillItem(Item& it, bool complete);
    int KillKeys(std::vector<TweenKey>& keys, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillEverything(bool complete);
    int KillByTarget(ObjectId target, bool complete);
    void KillBroken(Item& it);
    void CompleteItem(Item& it, bool kill);
    bool RefuseOwned(const Item& it, std::string_view what) const;

    // Values and timelines (SchedulerTimeline.cpp)
    static Micros Total(const Item& it);
    Value4 ValueAt(Item& it, Micros position);
    bool ReadValue(Item& it, Value4& out);
    bool RenderTween(Item& it, Micros position, bool notify);
    bool Startup(Item& it);
    void BuildShake(Item& it);
    void AdvanceTimeline(Item& it, Micros dt);
    bool MoveTo(Item& it, Micros position);
    void Finish(Item& it);
    void SeqMove(Item& s, Micros from, Micros to);
    void SeqCycle(Item& s, Micros a, Micros b, bool fresh);
    void ChildSet(Item& child, Micros childPosition);
    void RewindChildren(Item& s);
    void ChildrenToEnd(Item& s);
    void ApplyFrom(Item& it, bool relative);

    // Building sequences (SchedulerTimeline.cpp)
    Item* EditableSequence(TweenKey key, std::string_view what);
    void SeqPlace(TweenKey seq, TweenKey child, int where, float atSeconds);
    void SeqCallback(TweenKey seq, bool append, float atSeconds, std::function<void()> callback);
    void SeqInterval(TweenKey seq, bool prepend, float seconds);
};

} // namespace Engine
