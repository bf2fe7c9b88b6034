// How items move in time: values of tweens (loops, eases, punch, shake), starting, finishing, and
// the movement of sequences through their cycles and children; also building sequences.
//
// Positions are microseconds since the item's start (after its delay), all loops together. A
// sequence moves cycle by cycle: inside a cycle its entries are visited in time order (reverse
// order when moving backwards); a callback runs when the movement crosses its time; a child is
// set to where the movement ends.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SchedulerImpl.h"

namespace Engine {

using namespace SchedulerDetail;

namespace {

// Number of swings of a punch or a shake: vibrato per second, at least one out and one back.
int Segments(const Item& it) {
    // Clamping happens in double before the cast, so a very long duration cannot overflow the int.
    // Vibrato 10 over 0.25 s gives 2.5, which truncates to 2 segments.
    double n = it.vibrato * MicrosToSeconds(it.duration);
    return static_cast<int>(std::clamp(n, 2.0, 10000.0));
}

// Offset at key i of the n + 1 keys of a punch; here end holds the punch vector, not an end value.
// The first and last keys are zero, which brings the value back to its start. With n = 4 and
// elasticity 0.5 the factors are 0, 1, -0.375, 0.5, 0.
Vec3 PunchKey(const Item& it, int i, int n) {
    if (i <= 0 || i >= n) return {};
    float strength = static_cast<float>(n - i + 1) / static_cast<float>(n);
    float k = (i % 2 == 1) ? strength : -strength * it.elasticity;
    return {it.end.c[0] * k, it.end.c[1] * k, it.end.c[2] * k};
}

Vec3 SwingOffset(const Item& it, float e) {
    e = std::clamp(e, 0.0f, 1.0f);
    int n = it.mode == Mode::Shake ? static_cast<int>(it.shakeKeys.size()) - 1 : Segments(it);
    if (n < 1) return {};
    float x = e * static_cast<float>(n);
    // At e = 1, x equals n; holding seg at n - 1 makes frac 1, so the result is the last key and
    // seg + 1 stays in range.
    int seg = std::min(static_cast<int>(x), n - 1);
    float frac = x - static_cast<float>(seg);
    Vec3 a, b;
    if (it.mode == Mode::Shake) {
        a = it.shakeKeys[seg];
        b = it.shakeKeys[seg + 1];
    } else {
        a = PunchKey(it, seg, n);
        b = PunchKey(it, seg + 1, n);
    }
    return Lerp(a, b, frac);
}

// The case numbers are the positions of the types in the Setter variant, so the two must change
// together. This runs game code: callers wrap it in Guarded and check afterwards that the item is
// still alive.
void WriteValue(Item& it, const Value4& v) {
    switch (it.setter.index()) {
    case 1:
        std::get<1>(it.setter)(v.c[0]);
        break;
    case 2:
        std::get<2>(it.setter)(Vec2{v.c[0], v.c[1]});
        break;
    case 3:
        std::get<3>(it.setter)(Vec3{v.c[0], v.c[1], v.c[2]});
        break;
    case 4:
        std::get<4>(it.setter)(Color{v.c[0], v.c[1], v.c[2], v.c[3]});
        break;
    default:
        break;
    }
}

} // namespace

// --------------------------------------------------------------------------------------- values

Micros Scheduler::Impl::Total(const Item& it) {
    // Tested before the loop count, so an endless item of zero length has total 0 and finishes
    // instead of running for ever. It also keeps zero out of the division below.
    if (it.duration <= 0) return 0;
    if (it.loops < 0) return kInfinite;
    // A product too large to represent is capped one below kInfinite, because kInfinite itself
    // means "never ends" to the callers.
    if (it.loops > (kInfinite - 1) / it.duration) return kInfinite - 1;
    return it.duration * it.loops;
}

// Turns a position into a value in three steps: find the loop and the phase f within it, ease f
// into e, then blend start and end or add a swing. With zero duration f stays 1, so the tween
// shows its end at once.
Scheduler::Impl::Value4 Scheduler::Impl::ValueAt(Item& it, Micros position) {
    std::int64_t loop = 0;
    float f = 1;
    const Micros d = it.duration;
    if (d > 0) {
        const Micros total = Total(it);
        // Plain division would put the exact end into a loop that does not exist, at phase 0. With
        // 2 loops of 1 s, position 2 s must read as loop 1 at phase 1.
        if (total != kInfinite && position >= total) {
            loop = it.loops - 1;
        } else {
            position = std::max<Micros>(position, 0);
            // The loop is cached: a frame rarely moves past more than the next boundary, and a
            // division per tween per frame shows in a full scene.
            const Micros into = position - it.loopStart;
            // With d = 100 and loopStart = 200, position 350 takes the cheap step to loop 3 at
            // 300, while 410 is two loops on and divides. A negative offset, from moving backwards
            // or rewinding, divides too.
            if (into < 0 || into >= 2 * d) {
                it.loopIndex = position / d;
                it.loopStart = it.loopIndex * d;
            } else if (into >= d) {
                ++it.loopIndex;
                it.loopStart += d;
            }
            loop = it.loopIndex;
            f = static_cast<float>(static_cast<double>(position - it.loopStart) * it.invDuration);
        }
    }
    // Odd loops mirror the phase before easing, so the way back retraces the same curve. A yoyo
    // with 2 loops therefore ends on its start value.
    if (it.loopType == LoopType::Yoyo && (loop & 1)) f = 1 - f;
    const float e = it.customEase ? it.curve->Evaluate(f) : EvaluateEase(it.ease, f);
    Value4 v = it.start;
    if (it.mode == Mode::Normal) {
        // Each incremental loop begins where the one before ended. From 10 to 15, loop 2 has
        // change 5 and steps 2, so it runs from 20 to 25.
        const float steps = it.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        for (int c = 0; c < it.components; ++c) {
            const float change = it.end.c[c] - it.start.c[c];
            const float a = it.start.c[c] + change * steps;
            const float b = steps == 0 ? it.end.c[c] : it.end.c[c] + change * steps;
            // Exact at both ends, so a finished tween sits on its end value.
            v.c[c] = e == 1 ? b : a + (b - a) * e;
        }
    } else {
        // Punches and shakes add their offset to the captured start value, so zero keys at both
        // ends mean the value returns exactly there.
        const Vec3 o = SwingOffset(it, e);
        v.c[0] += o.x;
        v.c[1] += o.y;
        v.c[2] += o.z;
    }
    return v;
}

// Returns false when the item is dead afterwards, either because the getter threw or because it
// killed its own tween. Callers must then stop working on the item.
bool Scheduler::Impl::ReadValue(Item& it, Value4& out) {
    const std::uint32_t generation = it.generation;
    ++callbackDepth;
    const bool ok = Guarded("tween getter", [&] {
        switch (it.getter.index()) {
        case 1:
            out = Pack(std::get<1>(it.getter)());
            break;
        case 2:
            out = Pack(std::get<2>(it.getter)());
            break;
        case 3:
            out = Pack(std::get<3>(it.getter)());
            break;
        case 4:
            out = Pack(std::get<4>(it.getter)());
            break;
        default:
            break;
        }
    });
    --callbackDepth;
    // Checked before the failure, so a getter that kills its tween and then throws does not get
    // the item killed a second time.
    if (!Alive(it, generation)) return false;
    if (!ok) {
        KillBroken(it);
        return false;
    }
    return true;
}

// Sets the position, writes the value and, if asked, runs on-update. False means the item died on
// the way. The position is stored first, so code called by the setter already sees the new one.
// Rewinds pass notify = false to move the value without on-update.
bool Scheduler::Impl::RenderTween(Item& it, Micros position, bool notify) {
    const std::uint32_t generation = it.generation;
    it.position = position;
    ++callbackDepth;
    const bool ok = Guarded("tween setter", [&] { WriteValue(it, ValueAt(it, position)); });
    --callbackDepth;
    if (!Alive(it, generation)) return false;
    if (!ok) {
        KillBroken(it);
        return false;
    }
    if (notify) Run(it, Hook::Update, "tween on-update");
    return Alive(it, generation);
}

void Scheduler::Impl::BuildShake(Item& it) {
    const int n = Segments(it);
    // n segments need n + 1 keys. The loop below fills 1 to n - 1 and leaves both outer keys zero,
    // so the shake starts and ends on the start value.
    it.shakeKeys.assign(static_cast<std::size_t>(n) + 1, Vec3{});
    Rng& rng = Random::Presentation();
    const Vec3 strength{it.end.c[0], it.end.c[1], it.end.c[2]};
    float angle = rng.Range(0.0f, 360.0f);
    for (int i = 1; i < n; ++i) {
        // Randomness 90 turns the direction by 90 to 270 degrees, so each offset points roughly
        // away from the last; 0 gives an exact reversal.
        if (i > 1) angle += 180 + rng.Range(-it.randomness, it.randomness);
        // With n = 10 the fade runs from 1.0 at key 1 down to 0.2 at key 9, and the final key is
        // zero anyway.
        const float decay = it.fadeOut ? static_cast<float>(n - i + 1) / static_cast<float>(n) : 1.0f;
        const float radians = angle * std::numbers::pi_v<float> / 180;
        it.shakeKeys[i] = {std::cos(radians) * strength.x * decay, std::sin(radians) * strength.y * decay,
                           rng.Range(-1.0f, 1.0f) * strength.z * decay};
    }
}

// Turns a fresh tween round: the value given as its end becomes the start, and the value read now
// becomes the end. The new start is written immediately, so it shows even while a delay is still
// running.
void Scheduler::Impl::ApplyFrom(Item& it, bool relative) {
    if (it.kind != Kind::Tween || it.mode != Mode::Normal) {
        Log::Error(
            "Tween::From: only value tweens can run from a value (not punches, shakes, delayed calls or "
            "sequences)");
        return;
    }
    // Captured is also set by this method, so a second call is refused rather than swapping the
    // ends back.
    if (it.captured || it.frozen) {
        Log::Error("Tween::From: the tween already ran or was already turned round; call From() right after "
                   "creating it");
        return;
    }
    Value4 current;
    if (!ReadValue(it, current)) return;
    // With a current value of 5 and a given value of 2, the tween runs from 2 to 5; if relative,
    // from 7 to 5.
    Value4 from = it.end;
    if (relative)
        for (int c = 0; c < it.components; ++c)
            from.c[c] += current.c[c];
    it.start = from;
    it.end = current;
    // Tells Startup that both ends are known, so it neither reads the getter again nor adds a
    // relative offset.
    it.captured = true;
    const std::uint32_t generation = it.generation;
    ++callbackDepth;
    const bool ok = Guarded("tween setter", [&] { WriteValue(it, it.start); });
    --callbackDepth;
    if (!ok && Alive(it, generation)) KillBroken(it);
}

// ---------------------------------------------------------------------------- start and finish

bool Scheduler::Impl::Startup(Item& it) {
    // Runs at the end of the delay and again after a restart. Getter and on-start are game code
    // that may kill the item, hence the false result.
    const std::uint32_t generation = it.generation;
    it.started = true;
    it.position = 0;
    // Lets the first move of a sequence also run callbacks placed at time 0, which the crossing
    // test alone would miss.
    it.cycleFresh = true;
    it.completed = false;
    if (it.kind == Kind::Tween && !it.captured) {
        Value4 current;
        if (!ReadValue(it, current)) return false;
        it.start = current;
        if (it.mode == Mode::Normal) {
            // A relative end is an offset until now: start 3 and end 2 become 3 and 5. Being
            // inside the captured test, the addition cannot repeat on a restart.
            if (it.relative)
                for (int c = 0; c < it.components; ++c)
                    it.end.c[c] += current.c[c];
        }
        it.captured = true;
    }
    if (it.startedOnce) return true; // a restart keeps its start value and its shake
    it.startedOnce = true;
    if (it.mode == Mode::Shake) BuildShake(it);
    Run(it, Hook::Start, "tween on-start");
    return Alive(it, generation);
}

void Scheduler::Impl::AdvanceTimeline(Item& it, Micros dt) {
    const std::uint32_t generation = it.generation;
    if (it.backwards) {
        // Before the start there is nothing to play back, and the delay does not count down while
        // the direction is backwards.
        if (!it.started) return;
        const Micros to = std::max<Micros>(0, it.position - dt);
        if (!MoveTo(it, to)) return;
        if (to == 0) it.playing = false; // rests at its start until played again
        return;
    }
    if (!it.started) {
        // With a delay of 100, 90 already waited and a frame of 30, the sum is 120 and the
        // remaining 20 moves the item in this same pass.
        it.delayElapsed += dt;
        if (it.delayElapsed < it.delay) return;
        dt = it.delayElapsed - it.delay; // the rest of the frame already counts
        it.delayElapsed = it.delay;
        if (!Startup(it)) return;
    }
    const Micros total = Total(it);
    // Stopping at the total lets the last render land exactly on the end. A zero-length item has
    // total 0, so it renders its end and finishes in its first pass.
    const Micros to = total == kInfinite ? it.position + dt : std::min(total, it.position + dt);
    if (!MoveTo(it, to) || !Alive(it, generation)) return;
    if (total != kInfinite && to >= total) Finish(it);
}

// The common step for both kinds. A tween stores its own position in RenderTween; a sequence has
// it updated cycle by cycle in SeqMove. False means a callback killed the item.
bool Scheduler::Impl::MoveTo(Item& it, Micros position) {
    if (it.kind == Kind::Tween) return RenderTween(it, position, true);
    const std::uint32_t generation = it.generation;
    SeqMove(it, it.position, position);
    if (!Alive(it, generation)) return false;
    Run(it, Hook::Update, "sequence on-update");
    return Alive(it, generation);
}

void Scheduler::Impl::Finish(Item& it) {
    it.completed = true;
    it.playing = false;
    // Read before any callback, so on-complete cannot change how this finish ends. A dying item is
    // marked dead first, so its old handles no longer resolve while on-complete runs.
    const bool dies = it.autoKill;
    if (dies) MarkDead(it);
    Run(it, Hook::Complete, "tween on-complete");
    if (dies) Run(it, Hook::Kill, "tween on-kill");
}

// ---------------------------------------------------------------------------------- sequences

void Scheduler::Impl::SeqMove(Item& s, Micros from, Micros to) {
    const std::uint32_t generation = s.generation;
    const Micros d = s.duration;
    if (d <= 0) {
        // A sequence of zero length does everything at once, on its first move.
        if (s.cycleFresh) {
            s.cycleFresh = false;
            SeqCycle(s, 0, 0, true);
        }
        if (Alive(s, generation)) s.position = 0;
        return;
    }
    // Far behind (a long hitch under an endless short loop): skip whole cycles, an even number
    // so that a yoyo keeps its direction.
    constexpr Micros kMaxCyclesPerMove = 1000;
    Micros pos = from;
    // Cuts the movement at cycle boundaries. With d = 100, moving from 250 to 420 visits 50 to
    // 100, then 0 to 100, then 0 to 20. A fresh cycle is entered even if the movement has zero
    // length, so callbacks at time 0 still run.
    if (to >= from) {
        while (Alive(s, generation) && (pos < to || s.cycleFresh)) {
            // With 5001 cycles to go this skips 4998 and plays the rest. Whole cycles keep the
            // place within the cycle; callbacks in the skipped ones do not run.
            if ((to - pos) / d > kMaxCyclesPerMove) pos += ((to - pos) / d - 2) / 2 * 2 * d;
            const Micros k = pos / d, cycleStart = k * d, local = pos - cycleStart, cycleEnd = cycleStart + d;
            const Micros target = std::min(to, cycleEnd);
            // An odd yoyo cycle is handed over mirrored: with d = 100, moving from 20 to 60
            // becomes 80 to 40, and SeqCycle then walks the entries in reverse.
            const bool reversed = s.loopType == LoopType::Yoyo && (k & 1);
            const bool fresh = s.cycleFresh;
            s.cycleFresh = false;
            if (!reversed)
                SeqCycle(s, local, target - cycleStart, fresh);
            else
                SeqCycle(s, d - local, d - (target - cycleStart), fresh);
            if (!Alive(s, generation)) return;
            pos = target;
            s.position = pos;
            const bool more = s.loops < 0 || k + 1 < s.loops;
            // After the last cycle the children stay at their end. A yoyo turns round without a
            // rewind or a fresh flag, so a callback exactly at the turn runs once, not twice.
            if (pos == cycleEnd && more && s.loopType != LoopType::Yoyo) {
                RewindChildren(s);
                s.cycleFresh = true;
            }
        }
    } else {
        while (Alive(s, generation) && pos > to) {
            // Moving back, a boundary belongs to the cycle before it: with d = 100, position 200
            // gives cycle 1 at local 100. Without the -1 it would give local 0 and no progress.
            const Micros k = (pos - 1) / d, cycleStart = k * d, local = pos - cycleStart;
            const Micros target = std::max(to, cycleStart);
            const bool reversed = s.loopType == LoopType::Yoyo && (k & 1);
            if (!reversed)
                SeqCycle(s, local, target - cycleStart, false);
            else
                SeqCycle(s, d - local, d - (target - cycleStart), false);
            if (!Alive(s, generation)) return;
            pos = target;
            s.position = pos;
            // The earlier cycle is about to be played from its end, so its children must first
            // stand there.
            if (pos == cycleStart && pos > 0 && s.loopType != LoopType::Yoyo) ChildrenToEnd(s);
        }
    }
}

void Scheduler::Impl::SeqCycle(Item& s, Micros a, Micros b, bool fresh) {
    // The layout is frozen once the sequence runs, so the entries do not move under this loop.
    const std::uint32_t generation = s.generation;
    const std::size_t n = s.entries.size();
    if (b >= a) {
        for (std::size_t i = 0; i < n; ++i) {
            const SeqEntry& e = s.entries[i];
            if (e.child == kNone) {
                // The forward window leaves out a and includes b, so a callback at 50 runs on the
                // move 20 to 50 and not again on 50 to 80. Fresh adds the lower edge.
                if ((e.at > a || (fresh && e.at == a)) && e.at <= b) RunEntry(e.callback);
            } else if (b >= e.at) {
                // A child placed at 100 with span 50 is set to 50 when the movement ends at 180.
                // Children already passed are visited too, so a large step cannot leave one short
                // of its end.
                ChildSet(At(e.child), std::min(b - e.at, e.span));
            }
            if (!Alive(s, generation)) return;
        }
    } else {
        for (std::size_t i = n; i-- > 0;) {
            const SeqEntry& e = s.entries[i];
            if (e.child == kNone) {
                if (e.at >= b && e.at < a) RunEntry(e.callback);
            } else if (a > e.at) {
                // Children the movement had not reached are left alone; those passed completely
                // are clamped to 0, back to their start.
                ChildSet(At(e.child), std::clamp(b - e.at, Micros{0}, e.span));
            }
            if (!Alive(s, generation)) return;
        }
    }
}

// Puts a child at a time measured from its placement; subtracting its delay gives its own
// position. The child starts on first arrival. Reaching its end does not kill it, unlike Finish,
// because later cycles or a backwards move need it again.
void Scheduler::Impl::ChildSet(Item& child, Micros childPosition) {
    if (!child.live) return;
    if (child.target && !ResolveObject(child.target)) {
        MarkDead(child); // its object is gone: this part drops out, the sequence goes on
        return;
    }
    const std::uint32_t generation = child.generation;
    const Micros position = childPosition - child.delay;
    if (position < 0) {
        // Back inside its own delay (the sequence plays backwards): it shows its start.
        if (child.started && child.position != 0) MoveTo(child, 0);
        if (Alive(child, generation)) child.completed = false;
        return;
    }
    bool first = false;
    if (!child.started) {
        if (!Startup(child)) return;
        first = true;
    }
    // A finished child is set to the same position on each later move, and this skips its setter
    // and on-update. A child that has just started must still render, even at position 0.
    if (!first && position == child.position) return;
    if (!MoveTo(child, position)) return;
    if (position >= Total(child)) {
        // The flag makes on-complete run once per arrival at the end; moving back below the end
        // clears it, so the next arrival counts again.
        if (!child.completed) {
            child.completed = true;
            Run(child, Hook::Complete, "tween on-complete");
        }
    } else {
        child.completed = false;
    }
}

// Prepares the next cycle by returning started children to their beginning. Setters run, but
// on-update and on-complete do not.
void Scheduler::Impl::RewindChildren(Item& s) {
    // Reverse order, so that of two parts on the same value the earliest one's start wins.
    const std::uint32_t generation = s.generation;
    for (std::size_t i = s.entries.size(); i-- > 0;) {
        const SeqEntry& e = s.entries[i];
        if (e.child == kNone) continue;
        Item& c = At(e.child);
        if (!c.live || !c.started) continue;
        // Nested sequences are rewound recursively and their position is set directly, so none of
        // their callbacks run; the fresh flag lets the next cycle run those at time 0.
        if (c.kind == Kind::Sequence) {
            RewindChildren(c);
            c.position = 0;
            c.cycleFresh = true;
        } else {
            RenderTween(c, 0, false);
        }
        c.completed = false;
        if (!Alive(s, generation)) return;
    }
}

// Counterpart of RewindChildren for backwards play. It goes in forward order, so of two parts on
// the same value the later one wins, and it starts children not yet started because they need a
// captured start value.
void Scheduler::Impl::ChildrenToEnd(Item& s) {
    const std::uint32_t generation = s.generation;
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const SeqEntry& e = s.entries[i];
        if (e.child == kNone) continue;
        Item& c = At(e.child);
        if (!c.live || (!c.started && !Startup(c))) continue;
        if (c.kind == Kind::Sequence) {
            ChildrenToEnd(c);
            c.position = Total(c);
            c.cycleFresh = false;
        } else {
            RenderTween(c, Total(c), false);
        }
        c.completed = true;
        if (!Alive(s, generation)) return;
    }
}

// ------------------------------------------------------------------------- building sequences

Scheduler::Impl::Item* Scheduler::Impl::EditableSequence(TweenKey key, std::string_view what) {
    Item* s = Resolve(key);
    // A dead handle is ignored without a log entry; the misuses below are logged.
    if (!s) return nullptr;
    if (s->kind != Kind::Sequence) {
        Log::Error(std::string(what) + ": the handle is not a sequence");
        return nullptr;
    }
    if (s->frozen || s->owned) {
        Log::Error(std::string(what) + ": the sequence already ran or sits inside another sequence; build a "
                                       "sequence completely in the frame that creates it");
        return nullptr;
    }
    return s;
}

namespace {
// upper_bound places the new entry after those at the same time, so parts sharing an instant keep
// the order in which they were added.
void InsertSorted(std::vector<SeqEntry>& entries, SeqEntry entry) {
    auto at = std::upper_bound(entries.begin(), entries.end(), entry.at,
                               [](Micros t, const SeqEntry& e) { return t < e.at; });
    entries.insert(at, std::move(entry));
}
} // namespace

// Where must be 0 (append), 1 (insert) or 2 (join), as it indexes the names directly. The child is
// checked completely before anything changes, so a refused call leaves both items' layout as it
// was.
void Scheduler::Impl::SeqPlace(TweenKey seq, TweenKey child, int where, float atSeconds) {
    static constexpr std::string_view kNames[] = {"Sequence::Append", "Sequence::Insert", "Sequence::Join"};
    const std::string_view what = kNames[where];
    Item* s = EditableSequence(seq, what);
    if (!s) return;
    Item* c = Resolve(child);
    if (!c) {
        Log::Error(std::string(what) + ": the tween is not alive (finished, killed or never made)");
        return;
    }
    // Longer rings cannot form either: a sequence already inside another is owned, and
    // EditableSequence refuses to add to it.
    if (c == s) {
        Log::Error(std::string(what) + ": a sequence cannot contain itself");
        return;
    }
    if (c->kind == Kind::Call) {
        Log::Error(std::string(what) + ": delayed calls cannot go into a sequence; use AppendCallback or "
                                       "InsertCallback");
        return;
    }
    if (c->owned || c->frozen || c->started) {
        Log::Error(std::string(what) + ": the tween already ran or sits in a sequence; place tweens in the "
                                       "frame that creates them");
        return;
    }
    if (c->loops < 0) {
        Log::Warning(std::string(what) + ": endless loops inside a sequence count as one loop");
        c->loops = 1;
    }
    // Appending a 2 s tween to a 3 s sequence places it at 3 s and makes the sequence 5 s long; a
    // Join after that also starts at 3 s.
    const Micros at = where == 0 ? s->duration : (where == 1 ? ToMicros(atSeconds) : s->lastTweenAt);
    const Micros span = std::min(c->delay + Total(*c), kMaxSpan);
    InsertSorted(s->entries, SeqEntry{at, span, c->slot, nullptr});
    // Leaving both indexes means kills and queries by id or target no longer find the child by
    // itself; the sequence drives it from here on.
    UnlinkId(*c);
    UnlinkTarget(*c);
    c->owned = true;
    c->frozen = true;
    c->parent = s->slot;
    dirty = true; // the sweep takes it out of the schedule order
    s->duration = std::max(s->duration, at + span);
    s->lastTweenAt = at;
}

// A callback takes no time, but one placed past the end extends the sequence: inserted at 4 s into
// a 2 s sequence, it makes the length 4 s. Join is unaffected, since lastTweenAt stays.
void Scheduler::Impl::SeqCallback(TweenKey seq, bool append, float atSeconds,
                                  std::function<void()> callback) {
    Item* s = EditableSequence(seq, append ? "Sequence::AppendCallback" : "Sequence::InsertCallback");
    if (!s) return;
    if (!callback) {
        Log::Error("Sequence: an empty callback was not placed");
        return;
    }
    const Micros at = append ? s->duration : ToMicros(atSeconds);
    InsertSorted(s->entries, SeqEntry{at, 0, kNone, std::move(callback)});
    s->duration = std::max(s->duration, at);
}

void Scheduler::Impl::SeqInterval(TweenKey seq, bool prepend, float seconds) {
    Item* s = EditableSequence(seq, prepend ? "Sequence::PrependInterval" : "Sequence::AppendInterval");
    if (!s) return;
    const Micros d = ToMicros(seconds);
    // Prepending 1 s moves entries at 0 and 2 s to 1 and 3 s, and the Join point moves with them.
    // Equal shifts keep the entries sorted. Appending just lengthens the sequence.
    if (prepend) {
        for (SeqEntry& e : s->entries)
            e.at += d;
        s->lastTweenAt += d;
    }
    s->duration = std::min(s->duration + d, kMaxSpan);
}

} // namespace Engine
