// Persistent objects and components: ownership, names, tags and the loading state.
#pragma once

#include <vector>

#include "platform/base/base.h"

class TComponent;

// The graphics layer roots its copyable objects (fonts, pictures) in TPersistent; components
// share that root.
#include "platform/gdi/persistent.h"

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning };
using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
 public:
  // The owner, when given, frees this component with itself.
  explicit TComponent(TComponent* AOwner);
  AnsiString ClassName() const override { return "TComponent"; }
  // Frees every owned component (last inserted first), then leaves its own owner.
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError for an index out of range.
  TComponent* Components(int Index) const;
  // Position of this component in its owner's list, -1 without an owner.
  int ComponentIndex() const;

  const AnsiString& Name() const { return name_; }
  // Raises EComponentError when the name is not a valid identifier or another component of
  // the same owner already has it (names compare without regard to case).
  virtual void SetName(const AnsiString& NewName);

  int Tag() const { return tag_; }
  void SetTag(int Value) { tag_ = Value; }

  TComponentState ComponentState() const { return state_; }

  // The owned component with this name (case-insensitive), or nullptr.
  TComponent* FindComponent(const AnsiString& AName) const;

  // Takes AComponent from its present owner (if any) into this one.
  void InsertComponent(TComponent* AComponent);
  // Lets go of AComponent without freeing it; it then has no owner.
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component.
  void DestroyComponents();

  // Building from a layout: the reader calls SetLoading() (csLoading and csReading on),
  // sets the component's properties, then EndLoading(), which clears both flags and calls
  // Loaded(). While csLoading is on, setters store values without side effects that depend
  // on other properties (alignment, events).
  void SetLoading();
  void EndLoading();
  // Marks a component as seen by a designer (not used by the program itself).
  void SetDesigning(bool Value);

  // Fires once the component's properties are all read.
  virtual void Loaded();
  // Runs before the destructor, while the object is still whole (a form fires OnDestroy
  // here). The owner calls it before it deletes what it owns; Free() calls it and deletes.
  virtual void BeforeDestruction() {}
  void Free();

  // Told to every component of the owner when a component is inserted into or removed from
  // it, or is being destroyed; a component that keeps pointers to others clears them here.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Asks AComponent to be told when this component is freed, even across owners.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  void SetComponentState(TComponentState State) { state_ = State; }
  // Destruction begins: sets csDestroying (and tells the descendants). Safe to call twice.
  virtual void Destroying();

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  // Owned components whose Notification can do something (their class overrides it, or they
  // own components or hold free-notification links) are kept apart, in component order, so
  // that telling a change costs what the listeners cost, not what the owner holds. A new
  // component is sorted in when the next change is told, once its constructor has run.
  void SortPending(const TComponent* Skip);
  void AddListener(TComponent* AComponent);
  void BecomeListener();

  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> listeners_;
  std::vector<TComponent*> pending_;
  unsigned long order_ = 0;       // place in the owner's list, for sorting listeners
  unsigned long next_order_ = 0;  // the next place this owner hands out
  bool listening_ = false;
  std::vector<TComponent*> free_notifies_;
  AnsiString name_;
  int tag_ = 0;
  TComponentState state_;
};

QUILTARA_EXCEPTION(EComponentError, Exception);
