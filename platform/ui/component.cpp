/*
 * Keeps the tree of owners and components, deletes what an owner holds, and spreads news of
 * insertions and removals. Each owner keeps its components in insertion order, plus a shorter list
 * of listeners, those with a reason to be told. New components wait in a pending list until a
 * later notification sorts them. FreeNotification links pairs outside the tree, recorded on both
 * sides so that either can go first.
 */
#include "platform/ui/component.h"

#include <algorithm>
#include <iterator>

namespace {

// Accepts ASCII names such as "Button1" or "_x"; "1st" and the empty string fail.
bool IsValidIdent(const AnsiString& s) {
  if (s.empty()) return false;
  auto alpha = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!alpha(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Whether Component's class gives Notification a body of its own. GCC can name the function a
// virtual call would reach; elsewhere every component counts as one that listens.
bool OverridesNotification(TComponent* Component) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Fn = void (*)(TComponent*, TComponent*, TOperation);
  static TComponent plain(nullptr);
  static const Fn base = reinterpret_cast<Fn>(plain.*(&TComponent::Notification));
  // Compares the function the object would really run with that of a plain TComponent. The answer
  // holds only once the object is fully constructed, since until then its virtual calls reach a
  // base class.
  return reinterpret_cast<Fn>(Component->*(&TComponent::Notification)) != base;
#pragma GCC diagnostic pop
#else
  (void)Component;
  return true;
#endif
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // Runs before any derived constructor body, so whoever is told of the insertion must treat the
  // newcomer as a bare TComponent.
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  // Those that asked to be told learn first, while this object is still whole.
  auto notifies = std::move(free_notifies_);
  // Walks a list moved out of the object, so a callback that edits links cannot disturb the loop.
  // The back link is erased before each call.
  for (TComponent* c : notifies) {
    auto& back = c->free_notifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
    c->Notification(this, opRemove);
  }
  DestroyComponents();
  // Skipped when the owner itself is deleting this component, because Remove has already cleared
  // owner_.
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return components_[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (owner_ == nullptr) return -1;
  auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  // Found by searching, so an index shifts down when an earlier component leaves.
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetName(const AnsiString& NewName) {
  if (NewName == name_) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format("''%s'' is not a valid component name", NewName.c_str()));
  if (!NewName.empty() && owner_ != nullptr) {
    TComponent* other = owner_->FindComponent(NewName);
    // The lookup ignores case, so "edit1" may be renamed "Edit1": the match is the component
    // itself. Both checks come before the assignment, and a refused name leaves the old one in
    // place.
    if (other != nullptr && other != this)
      throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
  }
  name_ = NewName;
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
  // Several components may be nameless, so an empty name finds none of them.
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ == this) return;
  if (!AComponent->name_.empty()) {
    // Checked before the old owner lets go, so a name clash leaves the component where it was.
    TComponent* other = FindComponent(AComponent->name_);
    if (other != nullptr)
      throw EComponentError(
          Format("A component named %s already exists", AComponent->name_.c_str()));
  }
  if (AComponent->owner_ != nullptr) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->owner_ != this) return;
  // Listeners are told while the component is still in the list and still has its owner.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::DestroyComponents() {
  // Last inserted first, so later components that refer to earlier ones go before them.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // Detaching first means the component's destructor finds no owner to report to: its siblings
    // get no opRemove unless linked by FreeNotification. The list is read afresh each round, as a
    // destructor may remove others.
    Remove(c);
    c->BeforeDestruction();
    delete c;
  }
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
  // Numbers only grow within an owner, so a component sorted in late still takes its insertion
  // place among the listeners.
  AComponent->order_ = next_order_++;
  AComponent->listening_ = false;
  pending_.push_back(AComponent);
  BecomeListener();  // an owner tells its components, so its own owner must tell it
}

void TComponent::SortPending(const TComponent* Skip) {
  // The component being inserted may still be under construction: it waits for the next change.
  bool skipped = false;
  for (TComponent* c : pending_) {
    if (c == Skip) {
      skipped = true;
      continue;
    }
    // A component that overrides nothing, owns nothing and has no links is left out.
    // BecomeListener brings it in if it later gains a component or a link.
    if (!c->listening_ &&
        (OverridesNotification(c) || !c->components_.empty() || !c->free_notifies_.empty()))
      AddListener(c);
  }
  pending_.clear();
  // Inserting A and then B leaves A waiting the first time; the second insertion sorts A and
  // leaves B waiting.
  if (skipped) pending_.push_back(const_cast<TComponent*>(Skip));
}

void TComponent::AddListener(TComponent* AComponent) {
  if (AComponent->listening_) return;
  AComponent->listening_ = true;
  // With listeners numbered 0, 2 and 5, number 3 goes in between 2 and 5.
  auto at = std::upper_bound(
      listeners_.begin(), listeners_.end(), AComponent,
      [](const TComponent* a, const TComponent* b) { return a->order_ < b->order_; });
  listeners_.insert(at, AComponent);
}

void TComponent::BecomeListener() {
  if (owner_ == nullptr || listening_) return;
  // Still waiting to be sorted: it is sorted in by what it holds then.
  if (std::find(owner_->pending_.rbegin(), owner_->pending_.rend(), this) !=
      owner_->pending_.rend())
    return;
  // One level is enough: the owner asked to be told by its own owner when it took this component
  // in.
  owner_->AddListener(this);
}

void TComponent::Remove(TComponent* AComponent) {
  // Searched from the back: components usually go last first, which makes this constant.
  auto it = std::find(components_.rbegin(), components_.rend(), AComponent);
  // Stepping the reverse iterator once before base() gives the forward position of the same
  // element; base() alone would point one past it.
  if (it != components_.rend()) components_.erase(std::next(it).base());
  if (AComponent->listening_) {
    auto l = std::find(listeners_.rbegin(), listeners_.rend(), AComponent);
    if (l != listeners_.rend()) listeners_.erase(std::next(l).base());
    AComponent->listening_ = false;
  }
  // The pending list must forget the component too, or the next SortPending would read a deleted
  // object.
  auto p = std::find(pending_.rbegin(), pending_.rend(), AComponent);
  if (p != pending_.rend()) pending_.erase(std::next(p).base());
  AComponent->owner_ = nullptr;
}

void TComponent::SetLoading() {
  state_.Include(csLoading).Include(csReading);
}

void TComponent::EndLoading() {
  state_.Exclude(csReading).Exclude(csLoading);
  // Called after both flags are cleared, so an override sees a component that is no longer
  // loading.
  Loaded();
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    state_.Include(csDesigning);
  else
    state_.Exclude(csDesigning);
}

void TComponent::Loaded() {}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent != nullptr) {
    // Drops the link to a component that is going, so this object's destructor will not call it
    // later.
    free_notifies_.erase(std::remove(free_notifies_.begin(), free_notifies_.end(), AComponent),
                         free_notifies_.end());
  }
  SortPending(Operation == opInsert ? AComponent : nullptr);
  // Goes by index and rereads the size, because a listener may add or remove components during its
  // call. An override must call this version, or the news stops before the components it owns.
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i] != AComponent) listeners_[i]->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // Each side is searched first, so asking twice still gives one notification.
  if (std::find(free_notifies_.begin(), free_notifies_.end(), AComponent) == free_notifies_.end())
    free_notifies_.push_back(AComponent);
  if (std::find(AComponent->free_notifies_.begin(), AComponent->free_notifies_.end(), this) ==
      AComponent->free_notifies_.end())
    AComponent->free_notifies_.push_back(this);
  BecomeListener();
  AComponent->BecomeListener();
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  free_notifies_.erase(std::remove(free_notifies_.begin(), free_notifies_.end(), AComponent),
                       free_notifies_.end());
  auto& back = AComponent->free_notifies_;
  // Both halves of the link go. Listener status stays as it is, since other reasons for it may
  // remain.
  back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Destroying() {
  // Only sets a flag, so a derived destructor can call it early and the base destructor can repeat
  // it.
  state_.Include(csDestroying);
}

void TComponent::Free() {
  // Called while the derived class is still whole, which is no longer so inside the base
  // destructor. The pointer is dead after this method.
  BeforeDestruction();
  delete this;
}
