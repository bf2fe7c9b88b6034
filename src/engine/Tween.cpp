// The handles: every call resolves the slot and generation first and does nothing when the item is
// gone. Controls on a tween inside a sequence are refused with a line in the log.
#include <algorithm>

#include "engine/Log.h"
#include "engine/SchedulerImpl.h"

namespace Engine {

using namespace SchedulerDetail;

// The setters return the derived handle type, so a chain can go on to calls that only Tween or
// Sequence has.
template <class Self> Self& TweenHandle<Self>::SetId(std::string_view id) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_)) s.SetId(*it, id);
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetTarget(ObjectId target) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_)) s.SetTarget(*it, target);
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetDelay(float seconds) {
    Scheduler::Impl& s = *Tweens().impl_;
    // The null test must come first because RefuseOwned takes a reference. A refused call leaves
    // the old delay in place.
    if (Item* it = s.Resolve(key_); it && !s.RefuseOwned(*it, "SetDelay")) it->delay = ToMicros(seconds);
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_); it && !s.RefuseOwned(*it, "SetLoops")) {
        // Zero loops becomes one, and anything below -1 becomes -1, which Duration treats as
        // endless: -5 is stored as -1, while 3 stays 3.
        it->loops = loops == 0 ? 1 : std::max(loops, -1);
        it->loopType = type;
    }
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetTimeBase(TimeBase base) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_)) it->unscaled = base == TimeBase::Unscaled;
    return self();
}

template <class Self> Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_)) it->autoKill = autoKill;
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnStart(std::function<void()> callback) {
    Tweens().impl_->SetHook(key_, Hook::Start, std::move(callback));
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnUpdate(std::function<void()> callback) {
    Tweens().impl_->SetHook(key_, Hook::Update, std::move(callback));
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnComplete(std::function<void()> callback) {
    Tweens().impl_->SetHook(key_, Hook::Complete, std::move(callback));
    return self();
}

template <class Self> Self& TweenHandle<Self>::OnKill(std::function<void()> callback) {
    Tweens().impl_->SetHook(key_, Hook::Kill, std::move(callback));
    return self();
}

template <class Self> void TweenHandle<Self>::Pause() const {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_); it && !s.RefuseOwned(*it, "Pause")) it->playing = false;
}

template <class Self> void TweenHandle<Self>::Play() const {
    Scheduler::Impl& s = *Tweens().impl_;
    // A completed item stays stopped here; Restart and PlayBackwards clear the completed flag
    // first and so can set it going again.
    if (Item* it = s.Resolve(key_); it && !s.RefuseOwned(*it, "Play") && !it->completed) it->playing = true;
}

// Resets the flags and the delay for every kind of item, then rewinds by kind. An item that has
// not started skips the rewind.
template <class Self> void TweenHandle<Self>::Restart() const {
    Scheduler::Impl& s = *Tweens().impl_;
    Item* it = s.Resolve(key_);
    if (!it || s.RefuseOwned(*it, "Restart")) return;
    it->completed = false;
    it->backwards = false;
    it->playing = true;
    it->delayElapsed = 0;
    // A delayed call has nothing to render, so clearing its position and loop count is enough.
    if (it->kind == Kind::Call) {
        it->position = 0;
        it->loopIndex = 0;
        return;
    }
    if (it->started) {
        // Back to the start at once; the delay then runs again.
        if (it->kind == Kind::Tween) {
            // Rendering position 0 puts the start value back now instead of on the next frame.
            // When it returns false, the item must not be written to any more, so the restart ends
            // here.
            if (!s.RenderTween(*it, 0, false)) return;
        } else {
            // The generation is noted before the children are rewound, because the item may be
            // gone afterwards and its slot may hold another one. Without the comparison, the two
            // writes below could land on that other item.
            const std::uint32_t generation = it->generation;
            s.RewindChildren(*it);
            if (!Scheduler::Impl::Alive(*it, generation)) return;
        }
        it->position = 0;
        // Cleared only after the rewind, which depends on it. A second Restart before the item
        // starts again therefore skips the rewind.
        it->started = false;
    }
}

template <class Self> void TweenHandle<Self>::PlayBackwards() const {
    Scheduler::Impl& s = *Tweens().impl_;
    Item* it = s.Resolve(key_);
    // Delayed calls have no backward direction, so for them this returns without changing
    // anything.
    if (!it || s.RefuseOwned(*it, "PlayBackwards") || it->kind == Kind::Call) return;
    it->backwards = true;
    // Clearing this lets a finished item run back from its end. The position is left alone, so an
    // item turned around midway continues from where it is.
    it->completed = false;
    it->playing = true;
}

template <class Self> void TweenHandle<Self>::PlayForward() const {
    Scheduler::Impl& s = *Tweens().impl_;
    Item* it = s.Resolve(key_);
    if (!it || s.RefuseOwned(*it, "PlayForward")) return;
    it->backwards = false;
    // A completed item only has its direction changed; it does not start moving again.
    if (!it->completed) it->playing = true;
}

template <class Self> void TweenHandle<Self>::Complete() const {
    Scheduler::Impl& s = *Tweens().impl_;
    Item* it = s.Resolve(key_);
    if (!it || s.RefuseOwned(*it, "Complete")) return;
    s.CompleteItem(*it, false);
}

template <class Self> void TweenHandle<Self>::Kill(bool complete) const {
    Scheduler::Impl& s = *Tweens().impl_;
    Item* it = s.Resolve(key_);
    if (!it || s.RefuseOwned(*it, "Kill")) return;
    s.KillItem(*it, complete);
}

template <class Self> bool TweenHandle<Self>::IsActive() const {
    // Paused and completed items still count as active as long as their key resolves.
    return Tweens().impl_->Resolve(key_) != nullptr;
}

template <class Self> bool TweenHandle<Self>::IsPlaying() const {
    const Item* it = Tweens().impl_->Resolve(key_);
    return it && it->playing && !it->completed;
}

template <class Self> bool TweenHandle<Self>::IsComplete() const {
    const Item* it = Tweens().impl_->Resolve(key_);
    return it && it->completed;
}

template <class Self> bool TweenHandle<Self>::IsBackwards() const {
    const Item* it = Tweens().impl_->Resolve(key_);
    return it && it->backwards;
}

// Gives 0 for an item that is gone and -1 for endless loops, so callers must check for a negative
// result before adding durations up. Without includeLoops, an endless item still reports the
// length of a single loop.
template <class Self> float TweenHandle<Self>::Duration(bool includeLoops) const {
    const Item* it = Tweens().impl_->Resolve(key_);
    if (!it) return 0;
    if (!includeLoops) return static_cast<float>(MicrosToSeconds(it->duration));
    if (it->loops < 0) return -1;
    // A delayed call's total is its interval times its loops: 0.5 seconds with 4 loops gives 2
    // seconds. Tweens and sequences leave the sum to Total.
    const Micros total = it->kind == Kind::Call ? it->duration * it->loops : Scheduler::Impl::Total(*it);
    return static_cast<float>(MicrosToSeconds(total));
}

template <class Self> float TweenHandle<Self>::Elapsed() const {
    const Item* it = Tweens().impl_->Resolve(key_);
    // An item that is gone gives 0, the same as one at its start; IsActive tells the two apart.
    return it ? static_cast<float>(MicrosToSeconds(it->position)) : 0;
}

// The member templates are defined in this source file, so other files can link to them only
// through these explicit instantiations. Another handle type would need its own line here.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// ------------------------------------------------------------------------------------- Tween

Tween& Tween::SetEase(Ease ease) {
    if (Item* it = Tweens().impl_->Resolve(key_)) {
        it->ease = ease;
        // The flag and the curve are cleared together, so a curve set earlier no longer applies
        // and this item's share in its ownership is released.
        it->customEase = false;
        it->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const EaseCurve> curve) {
    Item* it = Tweens().impl_->Resolve(key_);
    if (!it) return *this;
    if (!curve) {
        Log::Error("Tween::SetEase: empty curve; the tween keeps its ease");
        return *this;
    }
    it->curve = std::move(curve);
    // The named ease stays stored; this flag is what marks the curve as the one in use.
    it->customEase = true;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    Item* it = Tweens().impl_->Resolve(key_);
    if (!it) return *this;
    // The relative flag can change only until the start value is captured; after that the call is
    // logged and the flag keeps its value.
    if (it->captured) {
        Log::Error(
            "Tween::SetRelative: the tween already has its start value; set it right after creating it");
        return *this;
    }
    it->relative = relative;
    return *this;
}

Tween& Tween::From(bool relative) {
    Scheduler::Impl& s = *Tweens().impl_;
    if (Item* it = s.Resolve(key_)) s.ApplyFrom(*it, relative);
    return *this;
}

// ---------------------------------------------------------------------------------- Sequence

Sequence& Sequence::Append(const Tween& tween) {
    // The third argument selects the placement: 0 appends, 1 inserts at the given time and 2
    // joins. Only insertion passes a real time; the others pass 0.
    Tweens().impl_->SeqPlace(key_, tween.Key(), 0, 0);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    Tweens().impl_->SeqPlace(key_, tween.Key(), 1, atSeconds);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Tweens().impl_->SeqPlace(key_, tween.Key(), 2, 0);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // True means append here, and the time is passed as 0. The flag of SeqInterval below is the
    // other way round: true there means prepend.
    Tweens().impl_->SeqCallback(key_, true, 0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    Tweens().impl_->SeqCallback(key_, false, atSeconds, std::move(callback));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Tweens().impl_->SeqInterval(key_, false, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Tweens().impl_->SeqInterval(key_, true, seconds);
    return *this;
}

} // namespace Engine
